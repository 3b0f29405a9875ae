#include "platform/qt/print_service.h"

#include <cups/cups.h>

#include <cstring>

namespace dotdrill::qt {
namespace {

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

}  // namespace

std::optional<DeviceError> CheckPrintQueue(const std::string& queue) {
  // Without the service libcups answers "no such printer"; ask whether it is there first.
  http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 10000, nullptr);
  if (!http) return DeviceError{DeviceFault::ServiceNotRunning, queue, std::string("cannot reach ") + cupsServer()};
  cups_dest_t* dest = cupsGetNamedDest(http, queue.c_str(), nullptr);
  httpClose(http);
  if (!dest) {
    DeviceError error = LastError(queue);
    if (error.fault != DeviceFault::ServiceNotRunning) error = DeviceError{DeviceFault::NoSuchPrinter, queue, {}};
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

SubmittedJob SubmitPdfJob(const std::string& queue, const std::string& path, const std::string& title) {
  cups_option_t* options = nullptr;
  int count = cupsAddOption("document-format", "application/pdf", 0, &options);
  const int id = cupsPrintFile2(CUPS_HTTP_DEFAULT, queue.c_str(), path.c_str(), title.c_str(), count, options);
  cupsFreeOptions(count, options);
  if (id > 0) return {id, std::nullopt};
  return {0, LastError(queue)};
}

}  // namespace dotdrill::qt
