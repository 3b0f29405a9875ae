#include "platform/qt/print_service.h"

#include <cups/cups.h>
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

// The service's last error, by what it means for the user.
DeviceError LastError(const std::string& queue) {
  const ipp_status_t status = cupsLastError();
  const char* text = cupsLastErrorString();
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
  const std::string port = std::to_string(ippPort());
  http_addrlist_t* list = httpAddrGetList(cupsServer(), AF_UNSPEC, port.c_str());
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
    const bool connected = ::connect(fd, &a->addr.addr, socklen_t(httpAddrLength(&a->addr))) == 0;
    reason = connected ? 0 : errno;
    ::close(fd);
    if (connected) break;
  }
  httpAddrFreeList(list);
  if (reason == EINPROGRESS || reason == EAGAIN) return "no answer";
  return reason ? std::strerror(reason) : "no answer";
}

// A connection to the print service, or the error saying it cannot be reached, with the
// system's reason. A local service answers at once, so a few seconds without an answer mean it
// is not there.
http_t* Connect(const std::string& queue, std::optional<DeviceError>& unreachable) {
  http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                              kServiceConnectMilliseconds, nullptr);
  if (!http)
    unreachable = DeviceError{DeviceFault::ServiceNotRunning, queue,
                              std::string("cannot reach ") + cupsServer() + ": " + WhyUnreachable()};
  return http;
}

}  // namespace

std::optional<DeviceError> CheckPrintQueue(const std::string& queue) {
  // Without the service libcups answers "no such printer"; ask whether it is there first.
  std::optional<DeviceError> unreachable;
  http_t* http = Connect(queue, unreachable);
  if (!http) return unreachable;
  cups_dest_t* dest = cupsGetNamedDest(http, queue.c_str(), nullptr);
  httpClose(http);
  if (!dest) {
    DeviceError error = LastError(queue);
    // The service's own words go with it ("The printer or class does not exist.").
    if (error.fault != DeviceFault::ServiceNotRunning) error.fault = DeviceFault::NoSuchPrinter;
    return error;
  }
  const char* accepting = cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
  const char* message = cupsGetOption("printer-state-message", dest->num_options, dest->options);
  std::optional<DeviceError> error;
  if (accepting && std::strcmp(accepting, "false") == 0)
    error = DeviceError{DeviceFault::JobRefused, queue,
                        message && *message ? message : "the queue does not accept jobs (cupsreject)"};
  cupsFreeDests(1, dest);
  return error;
}

std::optional<DeviceError> CheckPrintService() {
  std::optional<DeviceError> unreachable;
  http_t* http = Connect(cupsServer(), unreachable);
  if (http) {
    httpClose(http);
    return std::nullopt;
  }
  // A local socket and no server program: nothing to print to but files.
  const std::string server = cupsServer();
  const bool local = !server.empty() && server.front() == '/';
  if (local && ::access("/usr/sbin/cupsd", X_OK) != 0) return std::nullopt;
  return unreachable;
}

SubmittedJob SubmitPdfJob(const std::string& queue, const std::string& path, const std::string& title,
                          int copies) {
  std::optional<DeviceError> unreachable;
  http_t* http = Connect(queue, unreachable);
  if (!http) return {0, unreachable};
  cups_option_t* options = nullptr;
  int count = cupsAddOption("document-format", "application/pdf", 0, &options);
  if (copies > 1) count = cupsAddOption("copies", std::to_string(copies).c_str(), count, &options);
  const int id = cupsPrintFile2(http, queue.c_str(), path.c_str(), title.c_str(), count, options);
  cupsFreeOptions(count, options);
  const ipp_status_t status = cupsLastError();
  DeviceError error = LastError(queue);
  httpClose(http);
  if (id > 0) return {id, std::nullopt};
  // A service that went away during the request leaves libcups's own error ("Invalid argument",
  // "Broken pipe") or none at all (a job without an id and "successful-ok"), which is no answer
  // of the printer: when the service can no longer be reached, that is the fault.
  if (status < IPP_STATUS_ERROR_BAD_REQUEST || status == IPP_STATUS_ERROR_INTERNAL ||
      status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE) {
    if (http_t* again = Connect(queue, unreachable)) {
      httpClose(again);
    } else {
      return {0, unreachable};
    }
  }
  return {0, error};
}

std::optional<std::string> WhyJobsWait(const std::string& queue, const std::vector<int>& jobs) {
  std::optional<std::string> why;
  if (cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.c_str(), nullptr)) {
    const char* state = cupsGetOption("printer-state", dest->num_options, dest->options);
    const char* message = cupsGetOption("printer-state-message", dest->num_options, dest->options);
    if (state && std::atoi(state) == IPP_PSTATE_STOPPED) {
      why = "the printer is stopped";
      if (message && *message) *why += std::string(" (") + message + ")";
    }
    cupsFreeDests(1, dest);
  }
  if (why || jobs.empty()) return why;
  cups_job_t* listed = nullptr;
  const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &listed, queue.c_str(), 0, CUPS_WHICHJOBS_ACTIVE);
  int held = 0;
  for (int i = 0; i < count; ++i)
    if (listed[i].state == IPP_JSTATE_HELD && std::find(jobs.begin(), jobs.end(), listed[i].id) != jobs.end()) ++held;
  cupsFreeJobs(count, listed);
  if (held == int(jobs.size())) return std::string("the jobs are held");
  if (held > 0) return std::to_string(held) + (held == 1 ? " of the jobs is held" : " of the jobs are held");
  return std::nullopt;
}

}  // namespace dotdrill::qt
