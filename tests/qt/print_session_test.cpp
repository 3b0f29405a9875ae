// The jobs of a run through one print session, with a sender of the test's own in place of the
// print service: they go in the order handed over and are answered in that order; at most
// kWaiting wait behind the one being sent; after one is not taken none is sent; a service that
// does not answer is given up on, and nothing that waited is sent after it; and a session that
// ends sends what it was handed first, but waits for a service that does not answer no longer
// than a job's bound. The real service is tested by
// tests/scripts/print_service_test.sh.
#include <gtest/gtest.h>

#include <QByteArray>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/qt/print_service.h"

namespace dotdrill::qt {
namespace {

using namespace std::chrono_literals;

// What the sender was given, and a gate that holds it before a chosen job until opened.
struct Service {
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<std::string> titles;  // of the jobs sent, in order
  std::vector<QByteArray> documents;
  int hold_before = 0;  // the job (1 on) the sender waits at until the gate opens; 0: none
  bool open = false;
  int refuse = 0;  // the job (1 on) the service refuses; 0: none

  void Open() {
    const std::lock_guard lock(mutex);
    open = true;
    changed.notify_all();
  }
  std::size_t Sent() {
    const std::lock_guard lock(mutex);
    return titles.size();
  }
  // Waits (at most 10 s) until `n` jobs have reached the sender.
  bool WaitForSent(std::size_t n) {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, 10s, [&] { return titles.size() >= n; });
  }
};

// A sender to `service` that gives job n the id 100 + n. `alive` lives as long as the sender.
PrintSession::Sender SenderTo(const std::shared_ptr<Service>& service, std::shared_ptr<int> alive = nullptr) {
  return [service, alive](const QByteArray& pdf, const JobOptions& job) {
    std::unique_lock lock(service->mutex);
    service->titles.push_back(job.title);
    service->documents.push_back(pdf);
    const int n = static_cast<int>(service->titles.size());
    service->changed.notify_all();
    if (n == service->hold_before) service->changed.wait(lock, [&] { return service->open; });
    if (n == service->refuse) return SubmittedJob{0, DeviceError{DeviceFault::JobRefused, "room3", "Quota limit reached"}};
    return SubmittedJob{100 + n, std::nullopt};
  };
}

JobOptions Titled(int n) {
  JobOptions job;
  job.title = "sheet " + std::to_string(n);
  return job;
}

QByteArray Document(int n) { return QByteArray("%PDF-1.4 document ") + QByteArray::number(n); }

TEST(PrintSession, SendsTheJobsInTheOrderHandedOverAndAnswersEachInThatOrder) {
  auto service = std::make_shared<Service>();
  PrintSession session("room3", SenderTo(service));
  EXPECT_EQ(session.Await(), std::nullopt) << "no job handed over";
  std::vector<int> ids;
  for (int n = 1; n <= 12; ++n) {
    while (const std::optional<SubmittedJob> answer = session.Poll()) ids.push_back(answer->id);
    session.Post(Document(n), Titled(n));
  }
  while (const std::optional<SubmittedJob> answer = session.Await()) {
    EXPECT_FALSE(answer->error);
    ids.push_back(answer->id);
  }
  std::vector<int> expected;
  for (int n = 1; n <= 12; ++n) expected.push_back(100 + n);
  EXPECT_EQ(ids, expected);
  ASSERT_EQ(service->Sent(), 12u);
  for (int n = 1; n <= 12; ++n) {
    EXPECT_EQ(service->titles[n - 1], Titled(n).title);
    EXPECT_EQ(service->documents[n - 1], Document(n));
  }
}

TEST(PrintSession, SendsNothingAfterAJobThatWasNotTaken) {
  auto service = std::make_shared<Service>();
  service->refuse = 3;
  PrintSession session("room3", SenderTo(service));
  for (int n = 1; n <= 8; ++n) session.Post(Document(n), Titled(n));
  std::vector<std::optional<DeviceError>> errors;
  while (const std::optional<SubmittedJob> answer = session.Await()) errors.push_back(answer->error);
  ASSERT_EQ(errors.size(), 8u);
  EXPECT_FALSE(errors[0]);
  EXPECT_FALSE(errors[1]);
  const DeviceError refused{DeviceFault::JobRefused, "room3", "Quota limit reached"};
  for (std::size_t i = 2; i < errors.size(); ++i) EXPECT_EQ(errors[i], refused) << "job " << i + 1;
  EXPECT_EQ(service->Sent(), 3u) << "the jobs after the refused one were sent";
}

TEST(PrintSession, HoldsTheCallerOnceAsManyJobsWaitAsMay) {
  auto service = std::make_shared<Service>();
  service->hold_before = 1;
  PrintSession session("room3", SenderTo(service));
  const int may_be_handed = static_cast<int>(PrintSession::kWaiting) + 1;  // the one sent and those waiting
  std::atomic<int> handed{0};
  std::thread caller([&] {
    for (int n = 1; n <= may_be_handed + 1; ++n) {
      session.Post(Document(n), Titled(n));
      ++handed;
    }
  });
  ASSERT_TRUE(service->WaitForSent(1));
  for (int i = 0; i < 200 && handed < may_be_handed; ++i) std::this_thread::sleep_for(10ms);
  EXPECT_EQ(handed, may_be_handed);
  // One more may be handed over only once the job being sent is answered.
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(handed, may_be_handed) << "more jobs waited than may";
  service->Open();
  caller.join();
  EXPECT_EQ(handed, may_be_handed + 1);
  int answered = 0;
  while (const std::optional<SubmittedJob> answer = session.Await()) answered += answer->id > 0;
  EXPECT_EQ(answered, may_be_handed + 1);
}

TEST(PrintSession, GivesUpOnAServiceThatDoesNotAnswerAndSendsNothingThatWaited) {
  auto service = std::make_shared<Service>();
  service->hold_before = 1;
  auto alive = std::make_shared<int>(0);
  std::weak_ptr<int> sender_alive = alive;
  {
    PrintSession session("room3", SenderTo(service, std::move(alive)));
    for (int n = 1; n <= 3; ++n) session.Post(Document(n), Titled(n));
    ASSERT_TRUE(service->WaitForSent(1));
    const std::optional<SubmittedJob> first = session.Await();
    ASSERT_TRUE(first);
    ASSERT_TRUE(first->error);
    EXPECT_EQ(first->error->fault, DeviceFault::ServiceNotRunning);
    // A job handed over after that is not taken either.
    session.Post(Document(4), Titled(4));
    int not_taken = 0;
    while (const std::optional<SubmittedJob> answer = session.Await())
      not_taken += answer->error && answer->error->fault == DeviceFault::ServiceNotRunning;
    EXPECT_EQ(not_taken, 3);
  }
  // The service answers at last: its thread ends without sending the jobs that waited.
  service->Open();
  for (int i = 0; i < 1000 && !sender_alive.expired(); ++i) std::this_thread::sleep_for(10ms);
  ASSERT_TRUE(sender_alive.expired()) << "the session's thread did not end";
  EXPECT_EQ(service->Sent(), 1u);
}

TEST(PrintSession, EndsWithoutWaitingLongerThanAJobsBoundForAServiceThatDoesNotAnswer) {
  auto service = std::make_shared<Service>();
  service->hold_before = 1;
  {
    PrintSession session("room3", SenderTo(service));
    session.Post(Document(1), Titled(1));
    session.Post(Document(2), Titled(2));
    ASSERT_TRUE(service->WaitForSent(1));
  }  // would wait for the first job for ever
  service->Open();
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(service->Sent(), 1u) << "the job that waited was sent after the session ended";
}

TEST(PrintSession, EndsOnlyOnceEveryJobHandedOverIsSent) {
  auto service = std::make_shared<Service>();
  {
    PrintSession session("room3", SenderTo(service));
    for (int n = 1; n <= 5; ++n) session.Post(Document(n), Titled(n));
  }
  EXPECT_EQ(service->Sent(), 5u);
}

}  // namespace
}  // namespace dotdrill::qt
