// The one line a command writes on standard error when it does not run, "dotdrill: <message>",
// with the exit status it returns; and the text of a path or name made safe to show on one line.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

namespace dotdrill {

// `text` with its control characters written out (a newline as \n, a tab as \t, others as
// \xHH), so that a path holding them stays on its line and shows what it holds.
std::string Printable(std::string_view text);

// Writes "dotdrill: <message>" as one line on `err` (control characters written out) and returns
// the usage exit status: the request was wrong or is refused.
int Usage(std::ostream& err, std::string_view message);
// The same line, returning the failure exit status: the output, the printer or the
// environment failed.
int Failure(std::ostream& err, std::string_view message);

}  // namespace dotdrill
