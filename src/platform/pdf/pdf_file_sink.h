// Where a run's PDF file goes: the file staged for `path` when the sink is made (so that a file
// that cannot be made is known before the first page), written whole when the run's one PDF is
// finished; a run that printed nothing leaves no file. The staging (staged_files.h) puts it in
// place with the run's other files.
#pragma once

#include <memory>
#include <string>

#include "platform/pdf/pdf_canvas.h"
#include "platform/staged_files.h"

namespace dotdrill::pdf {

// `staging` must outlive the sink.
std::unique_ptr<PdfSink> MakePdfFileSink(const std::string& path, StagedFiles& staging);

}  // namespace dotdrill::pdf
