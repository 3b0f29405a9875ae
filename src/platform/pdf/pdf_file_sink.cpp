/*
 * Stages a file for the path as soon as the sink is built, then writes the finished PDF into it
 * and closes it. Whether a PDF was written is the state the later calls turn on: it decides if the
 * staged file stays or is taken back, and if its path is reported.
 */
#include "platform/pdf/pdf_file_sink.h"

#include <cerrno>
#include <optional>
#include <utility>

#include "platform/descriptor_stream.h"

namespace dotdrill::pdf {
namespace {

class PdfFileSink final : public PdfSink {
 public:
  PdfFileSink(const std::string& path, StagedFiles& staging) : path_(path), staging_(staging) {
    StagedFiles::Staged staged = staging_.Stage(path_);
    if (staged.error)
      setup_error_ = staged.error;
    else
      file_ = DescriptorWriter(staged.fd);
  }
  ~PdfFileSink() override { file_.Close(); }

  std::optional<DeviceError> SetupError() const override { return setup_error_; }

  bool Take(std::string pdf, DeviceError& error) override {
    const bool wrote = file_.Write(pdf.data(), pdf.size());
    // The errno is read after the close, so whatever the writer has recorded by then counts; EIO
    // stands in when a write failed without one.
    file_.Close();
    if (!wrote || file_.Errno() != 0) {
      error = ErrorFromErrno(DeviceFault::CannotWrite, path_, file_.Errno() ? file_.Errno() : EIO);
      return false;
    }
    written_ = true;
    return true;
  }

  bool Finish(DeviceError&) override {
    if (!written_) {  // nothing printed: no file
      file_.Close();
      staging_.Unstage(path_);
    }
    return true;
  }

  std::vector<std::string> Files() const override {
    if (!written_) return {};
    return {path_};
  }

 private:
  std::string path_;
  StagedFiles& staging_;
  DescriptorWriter file_;
  std::optional<DeviceError> setup_error_;
  bool written_ = false;
};

}  // namespace

std::unique_ptr<PdfSink> MakePdfFileSink(const std::string& path, StagedFiles& staging) {
  return std::make_unique<PdfFileSink>(path, staging);
}

}  // namespace dotdrill::pdf
