// Counts the process's fdatasync and fsync calls: these definitions take
// the place of the C library's for the whole program (the box store linked
// in, and SQLite through the program's exported symbols), then make the
// system call themselves.
#include "sync_counter.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>

namespace {
std::atomic<int64_t> fdatasyncs{0};
std::atomic<int64_t> fsyncs{0};
}  // namespace

extern "C" int fdatasync(int fd) {
  ++fdatasyncs;
  return static_cast<int>(::syscall(SYS_fdatasync, fd));
}

extern "C" int fsync(int fd) {
  ++fsyncs;
  return static_cast<int>(::syscall(SYS_fsync, fd));
}

namespace benchsync {

SyncCount syncCount() { return {fdatasyncs.load(), fsyncs.load()}; }

}  // namespace benchsync
