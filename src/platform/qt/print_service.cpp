#include "platform/qt/print_service.h"

#include <cups/cups.h>
#include <dlfcn.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <cmath>
#include <cstdlib>
#include <cerrno>
#include <cstring>
#include <string>

namespace dotdrill::qt {
namespace {

constexpr int kServiceConnectMilliseconds = 3000;
// How long one request waits for the service's answer, or for room to send, before it is given
// up on: a scheduler that was stopped still has its connections accepted by the kernel, and
// libcups on its own waits again and again. A local service answers within milliseconds; a run
// that fails may ask twice (the job, then the queue), which stays within five seconds.
constexpr double kServiceAnswerSeconds = 2.0;
// How long a caller waits for one call or one job on a thread of its own: the bound of one
// request and a little more.
constexpr auto kJobBound = std::chrono::milliseconds(static_cast<int>(kServiceAnswerSeconds * 1000) + 500);

// libcups is opened when the print service is first asked something, not linked: a run that
// writes a PDF file or PNG pages never talks to the service, and then neither loads libcups nor
// the libraries it stands on (TLS, Kerberos, Avahi), a tenth of the command line's start-up.
#define DOTDRILL_CUPS_FUNCTIONS(X)                                                                \
  X(cupsAddOption) X(cupsCheckDestSupported) X(cupsCopyDestInfo) X(cupsEncodeOptions2)           \
  X(cupsEncryption) X(cupsFreeDestInfo) X(cupsFreeDests) X(cupsFreeOptions) X(cupsGetResponse)    \
  X(cupsSendRequest) X(cupsUser) X(cupsWriteRequestData)                                          \
  X(cupsGetNamedDest) X(cupsGetOption) X(cupsLastError) X(cupsLastErrorString)                   \
  X(cupsServer) X(httpAddrFreeList) X(httpAddrGetList) X(httpAddrLength) X(httpSeparateURI)      \
  X(httpClose) X(httpConnect2) X(httpSetTimeout) X(ippPort) X(ippNewRequest) X(ippAddString)     \
  X(ippAddInteger) X(ippAddStrings) X(ippLength) X(cupsDoRequest) X(ippFindAttribute)            \
  X(ippFirstAttribute) X(ippNextAttribute) X(ippGetName) X(ippGetInteger) X(ippGetString)         \
  X(ippDelete)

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
// is not there. Every request on the connection waits at most kServiceAnswerSeconds for the
// service; one given up on marks the connection, and the request's fault is then the service's.
class Connection {
 public:
  explicit Connection(const std::string& queue) : queue_(queue) {
    http_ = Cups().httpConnect2(Cups().cupsServer(), Cups().ippPort(), nullptr, AF_UNSPEC, Cups().cupsEncryption(), 1,
                                kServiceConnectMilliseconds, nullptr);
    if (!http_) {
      unreachable_ = DeviceError{DeviceFault::ServiceNotRunning, queue,
                                 std::string("cannot reach ") + Cups().cupsServer() + ": " + WhyUnreachable()};
      return;
    }
    Cups().httpSetTimeout(http_, kServiceAnswerSeconds, &Connection::GiveUp, this);
  }
  ~Connection() {
    if (http_) Cups().httpClose(http_);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  http_t* Http() const { return http_; }
  // Why there is no connection; unset when there is one.
  const std::optional<DeviceError>& Unreachable() const { return unreachable_; }
  // Whether a request was given up on for want of an answer.
  bool TimedOut() const { return timed_out_; }
  DeviceError NoAnswer() const;

 private:
  static int GiveUp(http_t*, void* self) {
    static_cast<Connection*>(self)->timed_out_ = true;
    return 0;  // stop waiting
  }

  std::string queue_;
  http_t* http_ = nullptr;
  std::optional<DeviceError> unreachable_;
  bool timed_out_ = false;
};

}  // namespace

namespace {

std::string StateMessage(http_t* http, const cups_dest_t* dest);

std::optional<DeviceError> AskQueue(const std::string& queue) {
  if (!Cups().error.empty()) return WithoutCups(queue);
  // Without the service libcups answers "no such printer"; ask whether it is there first.
  const Connection connection(queue);
  if (!connection.Http()) return connection.Unreachable();
  cups_dest_t* dest = Cups().cupsGetNamedDest(connection.Http(), queue.c_str(), nullptr);
  if (!dest) {
    if (connection.TimedOut()) return connection.NoAnswer();
    DeviceError error = LastError(queue);
    // The service's own words go with it ("The printer or class does not exist.").
    if (error.fault != DeviceFault::ServiceNotRunning) error.fault = DeviceFault::NoSuchPrinter;
    return error;
  }
  const char* accepting = Cups().cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
  std::optional<DeviceError> error;
  if (accepting && std::strcmp(accepting, "false") == 0) {
    const std::string message = StateMessage(connection.Http(), dest);
    error = DeviceError{DeviceFault::JobRefused, queue,
                        !message.empty() ? message : "the queue does not accept jobs (cupsreject)"};
  }
  Cups().cupsFreeDests(1, dest);
  return error;
}

std::optional<DeviceError> AskService() {
  // Without libcups there is no service to print to, only files.
  if (!Cups().error.empty()) return std::nullopt;
  const Connection connection(Cups().cupsServer());
  if (connection.Http()) return std::nullopt;
  // A local socket and no server program: nothing to print to but files.
  const std::string server = Cups().cupsServer();
  const bool local = !server.empty() && server.front() == '/';
  if (local && ::access("/usr/sbin/cupsd", X_OK) != 0) return std::nullopt;
  return connection.Unreachable();
}

// The queue's state message (the reason given to cupsdisable -r or cupsreject -r), asked of the
// service itself: the destination's options do not carry it. Empty when there is none.
std::string StateMessage(http_t* http, const cups_dest_t* dest) {
  const char* uri = Cups().cupsGetOption("printer-uri-supported", dest->num_options, dest->options);
  if (!uri) return {};
  ipp_t* request = Cups().ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
  Cups().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
  Cups().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                      "printer-state-message");
  ipp_t* response = Cups().cupsDoRequest(http, request, "/");  // frees the request
  std::string message;
  if (ipp_attribute_t* a = Cups().ippFindAttribute(response, "printer-state-message", IPP_TAG_TEXT))
    if (const char* text = Cups().ippGetString(a, 0, nullptr)) message = text;
  Cups().ippDelete(response);
  return message;
}

DeviceError NoAnswer(const std::string& queue);
DeviceError Connection::NoAnswer() const { return dotdrill::qt::NoAnswer(queue_); }

}  // namespace

std::optional<std::string> PwgMediaName(double width_mm, double height_mm) {
  struct Media {
    double width, height;  // portrait, in millimetres
    const char* name;
  };
  // Our B sizes are JIS.
  static constexpr Media kMedia[] = {
      {210, 297, "iso_a4_210x297mm"},   {182, 257, "jis_b5_182x257mm"},      {257, 364, "jis_b4_257x364mm"},
      {297, 420, "iso_a3_297x420mm"},   {215.9, 279.4, "na_letter_8.5x11in"},
  };
  const double narrow = std::min(width_mm, height_mm);
  const double wide = std::max(width_mm, height_mm);
  for (const Media& m : kMedia)
    if (std::abs(narrow - m.width) < 1.0 && std::abs(wide - m.height) < 1.0) return std::string(m.name);
  return std::nullopt;
}

std::vector<std::pair<std::string, std::string>> JobChoices(const std::vector<std::string>& options) {
  static const char* const kNotForOneSheet[] = {
      "number-up", "number-up-layout", "page-set", "page-ranges", "outputorder", "OutputOrder", "Collate",
      "multiple-document-handling", "copies", "media", "PageSize", "PageRegion", "sides", "Duplex", "job-name",
  };
  std::vector<std::pair<std::string, std::string>> chosen;
  for (std::size_t i = 0; i + 1 < options.size(); i += 2) {
    const std::string& name = options[i];
    if (name.empty() || std::find(std::begin(kNotForOneSheet), std::end(kNotForOneSheet), name) != std::end(kNotForOneSheet))
      continue;
    chosen.emplace_back(name, options[i + 1]);
  }
  return chosen;
}

namespace {

// Where a queue takes its requests: its URI, and the resource on the service that requests to it
// are posted to ("/printers/room3").
struct QueueAddress {
  std::string uri;
  std::string resource;
};

// The address of `queue` as the service gave it with `dest` (after cupsCopyDestInfo, which adds it
// for a printer the service has not made a queue of yet), or the service's usual one for a queue
// of that name when it gave none or there is no `dest`.
QueueAddress AddressOf(const std::string& queue, const cups_dest_t* dest) {
  QueueAddress address;
  if (const char* uri = dest ? Cups().cupsGetOption("printer-uri-supported", dest->num_options, dest->options) : nullptr) {
    char scheme[32], user[256], host[256], resource[1024];
    int port = 0;
    if (Cups().httpSeparateURI(HTTP_URI_CODING_ALL, uri, scheme, sizeof scheme, user, sizeof user, host, sizeof host,
                               &port, resource, sizeof resource) >= HTTP_URI_STATUS_OK)
      return QueueAddress{uri, resource};
  }
  address.resource = "/printers/" + queue;
  address.uri = "ipp://localhost" + address.resource;
  return address;
}

// After a request failed in a way a service that stops would fail it: the service's fault when,
// a moment later (a scheduler that is shutting down still takes connections for a while), it can
// no longer be reached; nothing when it can.
std::optional<DeviceError> ServiceGone(const std::string& queue) {
  std::this_thread::sleep_for(std::chrono::milliseconds(250));
  const Connection again(queue);
  if (!again.Http()) return again.Unreachable();
  return std::nullopt;
}

// The job, sent to the queue at `to` as one Print-Job request that carries the PDF `pdf` from
// memory: the request's attributes, then the document in pieces, each write bounded by the
// connection's timeout, then the service's answer. One request, where Create-Job and
// Send-Document would be two, halves the service's own work for each job; and the job exists only
// once its whole document has arrived, so a request that fails part-way leaves no empty job behind
// to cancel. Returns the job's id, or 0 with libcups's last error telling why.
int SendJob(http_t* http, const QueueAddress& to, const QByteArray& pdf, const std::string& title, int count,
            cups_option_t* options) {
  ipp_t* request = Cups().ippNewRequest(IPP_OP_PRINT_JOB);
  Cups().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, to.uri.c_str());
  Cups().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, Cups().cupsUser());
  Cups().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, title.c_str());
  Cups().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "document-name", nullptr, title.c_str());
  // The document's format is among the options: for a request that carries a document libcups
  // adds one of its own ("application/octet-stream") unless the options name it.
  Cups().cupsEncodeOptions2(request, count, options, IPP_TAG_OPERATION);
  Cups().cupsEncodeOptions2(request, count, options, IPP_TAG_JOB);
  // The length is known, so the document goes as it is rather than in chunks.
  const std::size_t length = Cups().ippLength(request) + static_cast<std::size_t>(pdf.size());
  bool sent = Cups().cupsSendRequest(http, request, to.resource.c_str(), length) == HTTP_STATUS_CONTINUE;
  constexpr qsizetype kPiece = 64 * 1024;
  for (qsizetype at = 0; sent && at < pdf.size(); at += kPiece)
    sent = Cups().cupsWriteRequestData(http, pdf.constData() + at,
                                       static_cast<std::size_t>(std::min(kPiece, pdf.size() - at))) == HTTP_STATUS_CONTINUE;
  int id = 0;
  if (sent) {
    ipp_t* response = Cups().cupsGetResponse(http, to.resource.c_str());  // sets libcups's last error
    if (Cups().cupsLastError() <= IPP_STATUS_OK_CONFLICTING)
      if (ipp_attribute_t* a = Cups().ippFindAttribute(response, "job-id", IPP_TAG_INTEGER))
        id = Cups().ippGetInteger(a, 0);
    Cups().ippDelete(response);
  }
  Cups().ippDelete(request);
  return id;
}

}  // namespace

namespace {

// What every job of a run on one queue shares: the connection, the destination and the copy of
// what it supports, made by the first job and kept, so that a job costs its own request only
// (one Print-Job) and not two more Get-Printer-Attributes and a connection.
// Lives on the session's thread: libcups keeps its last error, and its settings, per thread.
struct Destination {
  explicit Destination(std::string name) : queue(std::move(name)) {}
  ~Destination() {
    if (info) Cups().cupsFreeDestInfo(info);
    if (dest) Cups().cupsFreeDests(1, dest);
  }
  Destination(const Destination&) = delete;
  Destination& operator=(const Destination&) = delete;

  // Connects and looks the queue up, once; nothing when the destination is ready, otherwise why
  // no job can go to it.
  std::optional<DeviceError> Open() {
    if (dest) return std::nullopt;
    if (!Cups().error.empty()) return WithoutCups(queue);
    if (!connection) connection = std::make_unique<Connection>(queue);
    if (!connection->Http()) return connection->Unreachable();
    dest = Cups().cupsGetNamedDest(connection->Http(), queue.c_str(), nullptr);
    if (!dest) {
      if (connection->TimedOut()) return connection->NoAnswer();
      DeviceError error = LastError(queue);
      if (error.fault != DeviceFault::ServiceNotRunning) error.fault = DeviceFault::NoSuchPrinter;
      // A scheduler that is shutting down answers for no printer at all.
      if (std::optional<DeviceError> gone = ServiceGone(queue)) return *gone;
      return error;
    }
    info = Cups().cupsCopyDestInfo(connection->Http(), dest);
    address = AddressOf(queue, dest);
    return std::nullopt;
  }

  std::string queue;
  std::unique_ptr<Connection> connection;
  cups_dest_t* dest = nullptr;
  cups_dinfo_t* info = nullptr;  // what the queue supports; may be missing, then nothing is checked
  QueueAddress address;
};

SubmittedJob Submit(Destination& to, const QByteArray& pdf, const JobOptions& job) {
  if (std::optional<DeviceError> error = to.Open()) return {0, *error};
  const std::string& queue = to.queue;
  http_t* http = to.connection->Http();
  cups_dest_t* dest = to.dest;
  cups_dinfo_t* info = to.info;
  // The paper goes with the job whether or not the queue lists it by that name: a queue made
  // from a printer's description finds its own paper of that size (its "B5" may be listed as
  // ISO), and one that has none ignores the choice rather than refusing the job. The sides go
  // only where the queue can print them.
  cups_option_t* options = nullptr;
  int count = Cups().cupsAddOption("document-format", CUPS_FORMAT_PDF, 0, &options);
  if (job.copies > 1) count = Cups().cupsAddOption(CUPS_COPIES, std::to_string(job.copies).c_str(), count, &options);
  if (!job.media.empty()) count = Cups().cupsAddOption(CUPS_MEDIA, job.media.c_str(), count, &options);
  if (!job.sides.empty() && info && Cups().cupsCheckDestSupported(http, dest, info, CUPS_SIDES, job.sides.c_str()))
    count = Cups().cupsAddOption(CUPS_SIDES, job.sides.c_str(), count, &options);
  if (!job.color_mode.empty() && info &&
      Cups().cupsCheckDestSupported(http, dest, info, CUPS_PRINT_COLOR_MODE, job.color_mode.c_str()))
    count = Cups().cupsAddOption(CUPS_PRINT_COLOR_MODE, job.color_mode.c_str(), count, &options);
  for (const auto& [name, value] : job.chosen) count = Cups().cupsAddOption(name.c_str(), value.c_str(), count, &options);
  const int id = SendJob(http, to.address, pdf, job.title, count, options);
  Cups().cupsFreeOptions(count, options);
  const ipp_status_t status = Cups().cupsLastError();
  DeviceError error = LastError(queue);
  if (id > 0) return {id, std::nullopt};
  if (to.connection->TimedOut()) return {0, to.connection->NoAnswer()};
  // A service that went away during the request leaves libcups's own error ("Invalid argument",
  // "Broken pipe") or none at all (a job without an id and "successful-ok"), which is no answer
  // of the printer: when the service can no longer be reached, that is the fault.
  if (status < IPP_STATUS_ERROR_BAD_REQUEST || status == IPP_STATUS_ERROR_INTERNAL ||
      status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE || error.reason.find("Connection reset") != std::string::npos) {
    if (std::optional<DeviceError> gone = ServiceGone(queue)) return {0, *gone};
  }
  return {0, error};
}

// Calls `each` with the id and state of every job on the queue at `to` from the first of `jobs` on,
// in any state: a job the service aborted is no longer among the active ones. Only the two
// attributes are asked for, which the service answers from what it holds in memory; any more
// and it reads every job of its history back from its files (cupsGetJobs2 asks for eleven).
void ForEachJobState(http_t* http, const QueueAddress& to, const std::vector<int>& jobs,
                     const std::function<void(int id, int state)>& each) {
  static const char* const kAttributes[] = {"job-id", "job-state"};
  ipp_t* request = Cups().ippNewRequest(IPP_OP_GET_JOBS);
  Cups().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, to.uri.c_str());
  Cups().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, Cups().cupsUser());
  Cups().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "all");
  Cups().ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "first-job-id",
                       *std::min_element(jobs.begin(), jobs.end()));
  Cups().ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                       static_cast<int>(std::size(kAttributes)), nullptr, kAttributes);
  ipp_t* response = Cups().cupsDoRequest(http, request, to.resource.c_str());  // frees the request
  // Each job is a group of its own attributes; its id and state come in either order.
  int id = 0, state = 0;
  for (ipp_attribute_t* a = Cups().ippFirstAttribute(response);; a = Cups().ippNextAttribute(response)) {
    const char* name = a ? Cups().ippGetName(a) : nullptr;
    if (!name) {  // the end of a job's group, or of the response
      if (id > 0 && state > 0) each(id, state);
      id = state = 0;
      if (!a) break;
      continue;
    }
    if (std::strcmp(name, "job-id") == 0) id = Cups().ippGetInteger(a, 0);
    if (std::strcmp(name, "job-state") == 0) state = Cups().ippGetInteger(a, 0);
  }
  Cups().ippDelete(response);
}

std::optional<JobsWaiting> AskWhyJobsWait(const std::string& queue, const std::vector<int>& jobs) {
  if (!Cups().error.empty()) return std::nullopt;
  const Connection connection(queue);
  if (!connection.Http()) return std::nullopt;
  std::optional<JobsWaiting> why;
  const int of = static_cast<int>(jobs.size());
  std::string message;
  QueueAddress address = AddressOf(queue, nullptr);
  if (cups_dest_t* dest = Cups().cupsGetNamedDest(connection.Http(), queue.c_str(), nullptr)) {
    const char* state = Cups().cupsGetOption("printer-state", dest->num_options, dest->options);
    message = StateMessage(connection.Http(), dest);
    address = AddressOf(queue, dest);
    if (state && std::atoi(state) == IPP_PSTATE_STOPPED) why = JobsWaiting{JobsWaiting::Why::PrinterStopped, of, of, message};
    Cups().cupsFreeDests(1, dest);
  }
  if (why || jobs.empty()) return why;
  int held = 0, stopped = 0;
  ForEachJobState(connection.Http(), address, jobs, [&](int id, int state) {
    if (std::find(jobs.begin(), jobs.end(), id) == jobs.end()) return;
    if (state == IPP_JSTATE_HELD) ++held;
    if (state == IPP_JSTATE_STOPPED || state == IPP_JSTATE_ABORTED) ++stopped;
  });
  if (stopped > 0) return JobsWaiting{JobsWaiting::Why::JobsStopped, stopped, of, message};
  if (held > 0) return JobsWaiting{JobsWaiting::Why::JobsHeld, held, of, message};
  return std::nullopt;
}

// Runs `call` on a thread of its own and waits for its answer at most the bound of one request
// and a little more: libcups waits again and again on some of its own connections (the default
// printer's lookup inside cupsGetNamedDest), whatever the timeout of ours. A call given up on
// finishes on its own and its answer is dropped; it shares nothing with the caller.
template <typename Result>
std::optional<Result> WithinBound(std::function<Result()> call) {
  auto task = std::make_shared<std::packaged_task<Result()>>(std::move(call));
  std::future<Result> answer = task->get_future();
  std::thread([task] { (*task)(); }).detach();
  if (answer.wait_for(kJobBound) != std::future_status::ready) return std::nullopt;
  return answer.get();
}

DeviceError NoAnswer(const std::string& queue) {
  return DeviceError{DeviceFault::ServiceNotRunning, queue,
                     "it does not answer within " +
                         std::to_string(static_cast<int>(kServiceAnswerSeconds)) + " s"};
}

}  // namespace

std::optional<DeviceError> CheckPrintQueue(const std::string& queue) {
  return WithinBound<std::optional<DeviceError>>([queue] { return AskQueue(queue); }).value_or(NoAnswer(queue));
}

std::optional<DeviceError> CheckPrintService() {
  const std::string server = Cups().error.empty() ? Cups().cupsServer() : "";
  return WithinBound<std::optional<DeviceError>>([] { return AskService(); }).value_or(NoAnswer(server));
}

// One job of a session: what the caller handed over, and what the session's thread made of it.
// Shared by the two: a job given up on may still be in the thread's hands.
struct PrintSession::Job {
  QByteArray pdf;
  JobOptions options;
  std::chrono::steady_clock::time_point posted;
  std::optional<std::chrono::steady_clock::time_point> begun;  // when the thread began sending it
  std::optional<SubmittedJob> answer;
};

// The session's thread and the jobs waiting their turn. The thread holds the sender; a session
// that gave up waiting leaves the thread to finish its job on its own, and to close.
struct PrintSession::Worker {
  std::mutex mutex;  // guards everything below and every job's begun and answer
  std::condition_variable wake;      // a job to send, or the session closing
  std::condition_variable answered;  // a job answered
  std::deque<std::shared_ptr<Job>> waiting;  // handed over, not yet begun, oldest first
  std::optional<DeviceError> stopped;        // why the jobs after one that was not taken are not sent
  bool closing = false;
  Sender send;  // handed to the thread when it starts, and let go of there

  static void Run(const std::shared_ptr<Worker>& self) {
    std::unique_lock lock(self->mutex);
    const Sender send = std::move(self->send);
    for (;;) {
      self->wake.wait(lock, [&] { return self->closing || !self->waiting.empty(); });
      if (self->waiting.empty()) return;
      const std::shared_ptr<Job> job = std::move(self->waiting.front());
      self->waiting.pop_front();
      if (self->stopped) {
        job->answer = SubmittedJob{0, *self->stopped};
      } else {
        job->begun = std::chrono::steady_clock::now();
        lock.unlock();
        SubmittedJob answer = send(job->pdf, job->options);
        lock.lock();
        if (answer.error) self->stopped = answer.error;
        job->answer = std::move(answer);
      }
      self->answered.notify_all();
    }
  }
};

PrintSession::PrintSession(std::string queue, Sender send) : queue_(std::move(queue)), worker_(std::make_shared<Worker>()) {
  worker_->send = std::move(send);
}

// The destination is made on the caller's thread but used only on the session's, where libcups
// keeps its last error, and let go of there.
PrintSession::PrintSession(std::string queue)
    : PrintSession(queue, [to = std::make_shared<Destination>(queue)](const QByteArray& pdf, const JobOptions& job) {
        return dotdrill::qt::Submit(*to, pdf, job);
      }) {}

PrintSession::~PrintSession() {
  // Every job handed over is answered, or given up on, before the thread is let go.
  while (Await()) {
  }
  {
    const std::lock_guard lock(worker_->mutex);
    worker_->closing = true;
  }
  worker_->wake.notify_one();
  if (thread_.joinable()) {
    // A thread still held by a service that does not answer is left to end on its own.
    if (given_up_) thread_.detach(); else thread_.join();
  }
}

void PrintSession::Post(const QByteArray& pdf, const JobOptions& job) {
  auto posted = std::make_shared<Job>(Job{pdf, job, std::chrono::steady_clock::now(), std::nullopt, std::nullopt});
  // With as many jobs as may wait already waiting, the one the service is taking is answered
  // first, so that a service that takes nothing more holds the run up no longer than one job.
  std::size_t unanswered = 0;
  const Job* oldest = nullptr;
  {
    const std::lock_guard lock(worker_->mutex);
    for (const std::shared_ptr<Job>& j : unanswered_)
      if (!j->answer && unanswered++ == 0) oldest = j.get();
  }
  if (oldest && unanswered > kWaiting) WaitFor(*oldest);
  unanswered_.push_back(posted);
  if (given_up_) return;  // answered as not taken by Await
  if (!thread_.joinable()) thread_ = std::thread(&Worker::Run, worker_);
  {
    const std::lock_guard lock(worker_->mutex);
    worker_->waiting.push_back(std::move(posted));
  }
  worker_->wake.notify_one();
}

bool PrintSession::WaitFor(const Job& job) {
  std::unique_lock lock(worker_->mutex);
  for (;;) {
    if (job.answer) return true;
    if (given_up_) return false;
    // The job's beginning moves its deadline on while it waits.
    const auto deadline = job.begun.value_or(job.posted) + kJobBound;
    if (std::chrono::steady_clock::now() >= deadline) {
      // Nothing more goes to a service that does not answer: the jobs waiting are dropped.
      given_up_ = true;
      worker_->waiting.clear();
      return false;
    }
    worker_->answered.wait_until(lock, deadline);
  }
}

std::optional<SubmittedJob> PrintSession::Await() {
  if (unanswered_.empty()) return std::nullopt;
  const std::shared_ptr<Job> job = std::move(unanswered_.front());
  unanswered_.pop_front();
  if (!WaitFor(*job)) return SubmittedJob{0, NoAnswer(queue_)};
  const std::lock_guard lock(worker_->mutex);
  return job->answer;
}

std::optional<SubmittedJob> PrintSession::Poll() {
  if (unanswered_.empty()) return std::nullopt;
  {
    const std::lock_guard lock(worker_->mutex);
    if (!unanswered_.front()->answer && !given_up_) return std::nullopt;
  }
  return Await();
}

std::optional<JobsWaiting> JobsWaitIn(const std::string& queue, const std::vector<int>& jobs) {
  return WithinBound<std::optional<JobsWaiting>>([queue, jobs] { return AskWhyJobsWait(queue, jobs); })
      .value_or(std::nullopt);
}

std::optional<std::string> WhyJobsWait(const std::string& queue, const std::vector<int>& jobs) {
  const std::optional<JobsWaiting> why = JobsWaitIn(queue, jobs);
  if (!why) return std::nullopt;
  switch (why->why) {
    case JobsWaiting::Why::PrinterStopped:
      return "the printer is stopped" + (why->message.empty() ? std::string() : " (" + why->message + ")");
    case JobsWaiting::Why::JobsHeld:
      if (why->jobs == why->of) return std::string("the jobs are held");
      return std::to_string(why->jobs) + (why->jobs == 1 ? " of the jobs is held" : " of the jobs are held");
    case JobsWaiting::Why::JobsStopped:
      return "the print service stopped " + std::to_string(why->jobs) + " of the jobs, which did not print" +
             (why->message.empty() ? std::string() : " (" + why->message + ")");
  }
  return std::nullopt;
}

}  // namespace dotdrill::qt
