// The number of files the process may have open (RLIMIT_NOFILE), checked before anything else
// runs: Qt, fontconfig, libcups and the outputs each open a few, and when they run short each
// fails in its own words on standard error (fontconfig's "Cannot load default config file", a
// GLib abort), or a print service that is running is taken for one that is not.
#pragma once

#include <optional>
#include <string>

namespace dotdrill {

// What the program needs at the least, with room for the window's dialogs and the print service.
inline constexpr long kDescriptorsNeeded = 64;

// Raises a soft limit below kDescriptorsNeeded as far as the hard limit allows (to
// kDescriptorsNeeded at least, when it can). The line to end the run with when the limit stays
// too low; nothing when there is room.
std::optional<std::string> MakeRoomForDescriptors();

}  // namespace dotdrill
