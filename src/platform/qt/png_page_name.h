// The names of the PNG pages a run writes into its directory: page-001.png, page-002.png, ...
// (three digits at least, more past 999). The canvas names its pages with it, and the command
// line and the canvas both recognise a page of a run by it.
#pragma once

#include <string>
#include <string_view>

namespace dotdrill::qt {

// The name of the `number`th page (from 1).
std::string PngPageName(int number);

// Whether `name` (a file name, no directory) is the name of some page.
bool IsPngPageName(std::string_view name);

}  // namespace dotdrill::qt
