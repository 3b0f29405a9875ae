// Linked into every executable of a sanitizer build (the program and the tests): the options
// the sanitizers start with, so that a test run reports the same findings however it is
// started (ctest, a script, by hand). ASAN_OPTIONS, LSAN_OPTIONS and UBSAN_OPTIONS still
// override them.

// Leaks of allocations that the system's libraries keep until the process ends (Qt's plugins,
// fontconfig, the CUPS client) are listed in the suppressions file; any other leak fails. A
// suppressed leak is not listed either: the program's standard error stays its own.
extern "C" const char* __lsan_default_options() {
  return "print_suppressions=0:suppressions=" DOTDRILL_LSAN_SUPPRESSIONS;
}

// Undefined behaviour stops the process at the first finding, with its stack.
extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }
