// The number of fdatasync and fsync calls the process made so far
// (sync_counter.cc), for benchmarks that report syncs per operation.
#ifndef SORVANTA_BENCH_POS_SYNC_COUNTER_H_
#define SORVANTA_BENCH_POS_SYNC_COUNTER_H_

#include <cstdint>

namespace benchsync {

struct SyncCount {
  int64_t fdatasyncs = 0;
  int64_t fsyncs = 0;
};

SyncCount syncCount();

}  // namespace benchsync

#endif  // SORVANTA_BENCH_POS_SYNC_COUNTER_H_
