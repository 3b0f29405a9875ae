// The system's print service (CUPS), spoken to directly through libcups so that every job's
// acceptance is known: whether a queue exists and takes jobs, and the submission of one PDF
// document, streamed from memory, as one job with its paper, sides and title, which returns the job's id or the service's
// reason for refusing it. Blocking calls, each bounded in time: a service that does not answer
// within a few seconds is ServiceNotRunning. Each check opens a connection of its own; the jobs
// of a run share one (PrintSession).
#pragma once

#include <QByteArray>

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/device_error.h"
#include "platform/jobs_waiting.h"

namespace dotdrill::qt {

// Nothing when the queue exists and accepts jobs; otherwise NoSuchPrinter, JobRefused (a queue
// that rejects jobs) or ServiceNotRunning, with the service's reason. Gives up on a service that
// does not answer within 3 seconds.
std::optional<DeviceError> CheckPrintQueue(const std::string& queue);

// Whether jobs could go to a print service at all, for a machine that lists no printer: nothing
// when the service answers, or when this machine has no print service (no CUPS server configured
// and no cupsd installed), so that printing falls back to a file; ServiceNotRunning, with the
// system's reason, when it is there but does not answer within the few seconds a queue's check
// waits.
std::optional<DeviceError> CheckPrintService();

struct SubmittedJob {
  int id = 0;  // the service's job id, when accepted
  std::optional<DeviceError> error;
};

// The PWG name of the paper of `width_mm` x `height_mm` in either orientation
// ("iso_a4_210x297mm"; the B sizes are JIS), or nothing for a size without one here.
std::optional<std::string> PwgMediaName(double width_mm, double height_mm);

// What goes with a job besides its document.
struct JobOptions {
  std::string title = "dotdrill";
  int copies = 1;     // the printer makes the copies
  std::string media;  // PWG name of the paper; empty: the queue's default
  std::string sides;  // "one-sided", "two-sided-long-edge", ...; empty: the queue's default
  std::string color_mode;  // "color" or "monochrome"; empty: the queue's default
  // The printer setup's further choices, as the print service names them (its job options and
  // the queue's own, such as the tray): each goes with the job as an attribute of its name.
  std::vector<std::pair<std::string, std::string>> chosen;
};

// Of the options the printer setup chose for the print service (name, value, name, value, ...),
// those a job of one sheet carries: the ones that lay several pages out or order them (pages per
// sheet, the page set, reversed order, collating) mean nothing for it, and the paper, sides and
// copies go as JobOptions' own.
std::vector<std::pair<std::string, std::string>> JobChoices(const std::vector<std::string>& options);

// The jobs of one run on one queue: the connection, the queue's lookup and the copy of what it
// supports are made once, by the first job, and serve every job after it, on one thread of the
// session's own. Each job is one request (Print-Job), its document streamed from memory; they go
// one after another, since the service reads a connection's next request only once it has
// answered the last. Each job waits for the service at most a few seconds; a job given up on ends
// the session, and every job after it is the service's fault. Not thread-safe: one caller.
class PrintSession {
 public:
  // How many jobs may wait their turn behind the one the service is taking: enough that the
  // service seldom waits for a document that took a little longer to make, few enough that
  // little is made for nothing when it stops taking jobs.
  static constexpr std::size_t kWaiting = 3;
  // What sends one job and says how it was taken, called on the session's thread, one job at a
  // time. The session's own sends to the print service; a test may give its own.
  using Sender = std::function<SubmittedJob(const QByteArray& pdf, const JobOptions& job)>;

  explicit PrintSession(std::string queue);
  PrintSession(std::string queue, Sender send);
  ~PrintSession();
  PrintSession(const PrintSession&) = delete;
  PrintSession& operator=(const PrintSession&) = delete;

  // Hands the PDF `pdf` to the session's thread as one job and returns at once, so that the next
  // documents can be made while the service takes this one; with kWaiting jobs already waiting,
  // it first waits for the service's answer to the one it is taking (at most that job's bound).
  // Jobs go in the order handed over; once one is not taken, none after it is sent, and each is
  // answered with the same reason. The sides and the colour mode go with the job only when the
  // queue supports them, the media and the chosen options always.
  void Post(const QByteArray& pdf, const JobOptions& job);
  // The answer to the oldest job handed over and not yet answered here: its id or why it was not
  // taken, waiting at most the job's bound from when it was begun (or handed over, while the one
  // before it was still being sent). Nothing when no job is waiting for its answer.
  std::optional<SubmittedJob> Await();
  // The same, without waiting: nothing also while the oldest job's answer has not come.
  std::optional<SubmittedJob> Poll();

 private:
  struct Job;
  struct Worker;  // what the session's thread is given; outlives a session that gave up on it

  // Waits for `job`'s answer within its bound: false, giving the session up, when it does not
  // come (or the session was given up already).
  bool WaitFor(const Job& job);

  std::string queue_;
  std::shared_ptr<Worker> worker_;
  std::thread thread_;  // started by the first job
  std::deque<std::shared_ptr<Job>> unanswered_;  // handed over, answer not yet taken, oldest first
  bool given_up_ = false;  // a job's answer did not come within its bound
};

// Why accepted jobs of `jobs` wait in `queue` instead of printing, or were stopped by the service;
// nothing when they go on to the printer, or when the service cannot say.
std::optional<JobsWaiting> JobsWaitIn(const std::string& queue, const std::vector<int>& jobs);

// The same in words, for the command line. Why accepted jobs wait in `queue` instead of printing: "the printer is stopped" when the queue
// is stopped (cupsdisable; printer-state 5), "the jobs are held" when some of `jobs` are held
// (job-hold-until), with the queue's state message where it has one; nothing when they go on
// to the printer, or when the service cannot say.
std::optional<std::string> WhyJobsWait(const std::string& queue, const std::vector<int>& jobs);

}  // namespace dotdrill::qt
