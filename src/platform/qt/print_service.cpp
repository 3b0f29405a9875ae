#include "platform/qt/print_service.h"

#include <cups/cups.h>
#include <dlfcn.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cerrno>
#include <cstring>
#include <string>

namespace dotdrill::qt {
namespace {

constexpr int kServiceConnectMilliseconds = 3000;

// libcups is opened when the print service is first asked something, not linked: a run that
// writes a PDF file or PNG pages never talks to the service, and then neither loads libcups nor
// the libraries it stands on (TLS, Kerberos, Avahi), a tenth of the command line's start-up.
#define DOTDRILL_CUPS_FUNCTIONS(X)                                                                \
  X(cupsAddOption) X(cupsEncryption) X(cupsFreeDests) X(cupsFreeJobs) X(cupsFreeOptions)         \
  X(cupsGetJobs2) X(cupsGetNamedDest) X(cupsGetOption) X(cupsLastError) X(cupsLastErrorString)   \
  X(cupsPrintFile2) X(cupsServer) X(httpAddrFreeList) X(httpAddrGetList) X(httpAddrLength)       \
  X(httpClose) X(httpConnect2) X(ippPort)

struct CupsLibrary {
#define DOTDRILL_CUPS_POINTER(name) decltype(&::name) name = nullptr;
  DOTDRILL_CUPS_FUNCTIONS(DOTDRILL_CUPS_POINTER)
#undef DOTDRILL_CUPS_POINTER
  std::string error;  // why libcups cannot be used; empty when every function was found
};

// Opens libcups for the rest of the process and finds the functions the service is asked with.
CupsLibrary OpenCups() {
  CupsLibrary cups;
  void* library = ::dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    const char* why = ::dlerror();
    cups.error = why ? why : "libcups.so.2 cannot be loaded";
    return cups;
  }
#define DOTDRILL_CUPS_FIND(name)                                                   \
  cups.name = reinterpret_cast<decltype(&::name)>(::dlsym(library, #name));        \
  if (!cups.name && cups.error.empty()) cups.error = "libcups.so.2 has no " #name;
  DOTDRILL_CUPS_FUNCTIONS(DOTDRILL_CUPS_FIND)
#undef DOTDRILL_CUPS_FIND
  return cups;
}
#undef DOTDRILL_CUPS_FUNCTIONS

// The library, opened once; thread-safe (the window asks the service from a thread of its own).
const CupsLibrary& Cups() {
  static const CupsLibrary cups = OpenCups();
  return cups;
}

// The service cannot be asked anything without libcups.
DeviceError WithoutCups(const std::string& queue) {
  return DeviceError{DeviceFault::ServiceNotRunning, queue, Cups().error};
}

// The service's last error, by what it means for the user.
DeviceError LastError(const std::string& queue) {
  const ipp_status_t status = Cups().cupsLastError();
  const char* text = Cups().cupsLastErrorString();
  std::string reason = text ? text : "";
  DeviceFault fault = DeviceFault::JobRefused;
  switch (status) {
    case IPP_STATUS_ERROR_NOT_FOUND: fault = DeviceFault::NoSuchPrinter; break;
    case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE: fault = DeviceFault::ServiceNotRunning; break;
    default: break;
  }
  return DeviceError{fault, queue, std::move(reason)};
}

// The system's reason why nothing answers at the service's address, such as "Connection
// refused", or "No such file or directory" for a local socket that is gone: libcups reports
// every failed connection as "Host is down". Each address is tried once, for at most the same
// few seconds.
std::string WhyUnreachable() {
  const std::string port = std::to_string(Cups().ippPort());
  http_addrlist_t* list = Cups().httpAddrGetList(Cups().cupsServer(), AF_UNSPEC, port.c_str());
  if (!list) return "no address for it";
  int reason = 0;
  for (http_addrlist_t* a = list; a; a = a->next) {
    const int fd = ::socket(a->addr.addr.sa_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
      reason = errno;
      continue;
    }
    const timeval limit{kServiceConnectMilliseconds / 1000, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    const bool connected = ::connect(fd, &a->addr.addr, socklen_t(Cups().httpAddrLength(&a->addr))) == 0;
    reason = connected ? 0 : errno;
    ::close(fd);
    if (connected) break;
  }
  Cups().httpAddrFreeList(list);
  if (reason == EINPROGRESS || reason == EAGAIN) return "no answer";
  return reason ? std::strerror(reason) : "no answer";
}

// A connection to the print service, or the error saying it cannot be reached, with the
// system's reason. A local service answers at once, so a few seconds without an answer mean it
// is not there.
http_t* Connect(const std::string& queue, std::optional<DeviceError>& unreachable) {
  http_t* http = Cups().httpConnect2(Cups().cupsServer(), Cups().ippPort(), nullptr, AF_UNSPEC, Cups().cupsEncryption(), 1,
                              kServiceConnectMilliseconds, nullptr);
  if (!http)
    unreachable = DeviceError{DeviceFault::ServiceNotRunning, queue,
                              std::string("cannot reach ") + Cups().cupsServer() + ": " + WhyUnreachable()};
  return http;
}

}  // namespace

std::optional<DeviceError> CheckPrintQueue(const std::string& queue) {
  if (!Cups().error.empty()) return WithoutCups(queue);
  // Without the service libcups answers "no such printer"; ask whether it is there first.
  std::optional<DeviceError> unreachable;
  http_t* http = Connect(queue, unreachable);
  if (!http) return unreachable;
  cups_dest_t* dest = Cups().cupsGetNamedDest(http, queue.c_str(), nullptr);
  Cups().httpClose(http);
  if (!dest) {
    DeviceError error = LastError(queue);
    // The service's own words go with it ("The printer or class does not exist.").
    if (error.fault != DeviceFault::ServiceNotRunning) error.fault = DeviceFault::NoSuchPrinter;
    return error;
  }
  const char* accepting = Cups().cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
  const char* message = Cups().cupsGetOption("printer-state-message", dest->num_options, dest->options);
  std::optional<DeviceError> error;
  if (accepting && std::strcmp(accepting, "false") == 0)
    error = DeviceError{DeviceFault::JobRefused, queue,
                        message && *message ? message : "the queue does not accept jobs (cupsreject)"};
  Cups().cupsFreeDests(1, dest);
  return error;
}

std::optional<DeviceError> CheckPrintService() {
  // Without libcups there is no service to print to, only files.
  if (!Cups().error.empty()) return std::nullopt;
  std::optional<DeviceError> unreachable;
  http_t* http = Connect(Cups().cupsServer(), unreachable);
  if (http) {
    Cups().httpClose(http);
    return std::nullopt;
  }
  // A local socket and no server program: nothing to print to but files.
  const std::string server = Cups().cupsServer();
  const bool local = !server.empty() && server.front() == '/';
  if (local && ::access("/usr/sbin/cupsd", X_OK) != 0) return std::nullopt;
  return unreachable;
}

SubmittedJob SubmitPdfJob(const std::string& queue, const std::string& path, const std::string& title,
                          int copies) {
  if (!Cups().error.empty()) return {0, WithoutCups(queue)};
  std::optional<DeviceError> unreachable;
  http_t* http = Connect(queue, unreachable);
  if (!http) return {0, unreachable};
  cups_option_t* options = nullptr;
  int count = Cups().cupsAddOption("document-format", "application/pdf", 0, &options);
  if (copies > 1) count = Cups().cupsAddOption("copies", std::to_string(copies).c_str(), count, &options);
  const int id = Cups().cupsPrintFile2(http, queue.c_str(), path.c_str(), title.c_str(), count, options);
  Cups().cupsFreeOptions(count, options);
  const ipp_status_t status = Cups().cupsLastError();
  DeviceError error = LastError(queue);
  Cups().httpClose(http);
  if (id > 0) return {id, std::nullopt};
  // A service that went away during the request leaves libcups's own error ("Invalid argument",
  // "Broken pipe") or none at all (a job without an id and "successful-ok"), which is no answer
  // of the printer: when the service can no longer be reached, that is the fault.
  if (status < IPP_STATUS_ERROR_BAD_REQUEST || status == IPP_STATUS_ERROR_INTERNAL ||
      status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE) {
    if (http_t* again = Connect(queue, unreachable)) {
      Cups().httpClose(again);
    } else {
      return {0, unreachable};
    }
  }
  return {0, error};
}

std::optional<std::string> WhyJobsWait(const std::string& queue, const std::vector<int>& jobs) {
  if (!Cups().error.empty()) return std::nullopt;
  std::optional<std::string> why;
  if (cups_dest_t* dest = Cups().cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.c_str(), nullptr)) {
    const char* state = Cups().cupsGetOption("printer-state", dest->num_options, dest->options);
    const char* message = Cups().cupsGetOption("printer-state-message", dest->num_options, dest->options);
    if (state && std::atoi(state) == IPP_PSTATE_STOPPED) {
      why = "the printer is stopped";
      if (message && *message) *why += std::string(" (") + message + ")";
    }
    Cups().cupsFreeDests(1, dest);
  }
  if (why || jobs.empty()) return why;
  cups_job_t* listed = nullptr;
  const int count = Cups().cupsGetJobs2(CUPS_HTTP_DEFAULT, &listed, queue.c_str(), 0, CUPS_WHICHJOBS_ACTIVE);
  int held = 0;
  for (int i = 0; i < count; ++i)
    if (listed[i].state == IPP_JSTATE_HELD && std::find(jobs.begin(), jobs.end(), listed[i].id) != jobs.end()) ++held;
  Cups().cupsFreeJobs(count, listed);
  if (held == int(jobs.size())) return std::string("the jobs are held");
  if (held > 0) return std::to_string(held) + (held == 1 ? " of the jobs is held" : " of the jobs are held");
  return std::nullopt;
}

}  // namespace dotdrill::qt
