// The kill harness of the crash tests: a writer process is killed at a
// random moment while it writes, and reports every write that returned by
// its index over a pipe, so the checker knows which writes the box must
// hold after the kill.
#ifndef SORVANTA_TESTS_STORE_KILL_HARNESS_H_
#define SORVANTA_TESTS_STORE_KILL_HARNESS_H_

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include "store/box.h"
#include "store_test_support.h"

namespace vorn::testing {

// What a box holds, by key.
using BoxState = std::map<std::string, Value>;

inline BoxState stateOf(const Box& box) {
  BoxState state;
  for (size_t i = 0; i < box.length(); ++i) {
    state[box.keyAt(static_cast<int64_t>(i)).asString()] = box.getAt(static_cast<int64_t>(i));
  }
  return state;
}

// A folder for a run of kills: in memory when possible, where a killed
// process leaves the same files behind and syncing costs nothing, so more
// kills land inside writes.
inline std::unique_ptr<TempDir> crashFolder() {
  return std::make_unique<TempDir>(::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "");
}

struct KillPlan {
  // Wait for the first acknowledged write before the delay; otherwise the
  // kill may come while the writer is still opening (and recovering) the box.
  bool afterFirstWrite = true;
  // The kill comes up to this long after the start (or the first write).
  std::chrono::microseconds maxDelay{10000};
};

// Runs writer(ackFd) in a child process, which writes the uint32_t index of
// each write that returned to ackFd and never returns itself (it _exits on
// any failure). Kills it as plan says and gives the index of the last
// acknowledged write, -1 for none; no value (with a test failure recorded)
// when the process could not be started or stopped by itself.
inline std::optional<int64_t> runWriterAndKill(const std::function<void(int ackFd)>& writer,
                                               std::mt19937& rng, KillPlan plan) {
  int acks[2];
  if (::pipe(acks) != 0) {
    ADD_FAILURE() << "pipe failed";
    return std::nullopt;
  }
  const pid_t child = ::fork();
  if (child < 0) {
    ADD_FAILURE() << "fork failed";
    return std::nullopt;
  }
  if (child == 0) {
    ::close(acks[0]);
    writer(acks[1]);
    ::_exit(5);  // a writer is not meant to return
  }
  ::close(acks[1]);
  int64_t acked = -1;
  uint32_t ack;
  if (plan.afterFirstWrite) {
    pollfd first{acks[0], POLLIN, 0};
    if (::poll(&first, 1, 5000) == 1 && ::read(acks[0], &ack, sizeof ack) == sizeof ack) acked = ack;
  }
  const auto delay = static_cast<uint32_t>(plan.maxDelay.count());
  std::this_thread::sleep_for(std::chrono::microseconds(delay == 0 ? 0 : rng() % delay));
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  // Every ack in the pipe is a write that had returned.
  while (::read(acks[0], &ack, sizeof ack) == sizeof ack) acked = ack;
  ::close(acks[0]);
  if (!WIFSIGNALED(status)) {
    ADD_FAILURE() << "the writer stopped by itself: " << status;
    return std::nullopt;
  }
  return acked;
}

}  // namespace vorn::testing

#endif  // SORVANTA_TESTS_STORE_KILL_HARNESS_H_
