// The store benchmark's results: one row per measurement, one figure per
// engine, printed at the end as one Markdown table with the ratio of the
// box store to each anchor, followed by the targets and whether they hold.
#ifndef SORVANTA_BENCH_STORE_BENCH_TABLE_H_
#define SORVANTA_BENCH_STORE_BENCH_TABLE_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kv_engines.h"

namespace storebench {

// One engine's figure in a row: a throughput (higher is better) and what
// else is worth saying.
struct Figure {
  double throughput = 0;
  std::string detail;
};

// Per-operation latencies in nanoseconds, for percentiles.
class Latencies {
 public:
  void reserve(size_t n) { samples_.reserve(n); }
  void add(int64_t nanos) { samples_.push_back(static_cast<float>(nanos)); }
  size_t count() const { return samples_.size(); }
  // The q-quantile (0 to 1) in microseconds.
  double quantileMicros(double q);
  double maxMicros();
  // "p50 1.2 µs, p99 3.4 µs".
  std::string summary();

 private:
  std::vector<float> samples_;
};

class Table {
 public:
  // Declares a row (in order of first mention); unit names the throughput.
  void row(const std::string& label, const std::string& unit);
  void set(const std::string& label, Engine engine, Figure figure);
  // The figure of engine in the row, when measured.
  std::optional<Figure> get(const std::string& label, Engine engine) const;
  // The Markdown table.
  std::string markdown() const;

 private:
  struct Row {
    std::string label;
    std::string unit;
    std::optional<Figure> figures[3];
  };
  Row* find(const std::string& label);
  const Row* find(const std::string& label) const;
  std::vector<Row> rows_;
};

// nproc, the CPU model and the device and file system that hold folder.
std::string describeMachine(const std::string& folder);

// "12,345" and "1.23" style numbers.
std::string formatCount(double value);
std::string formatNumber(double value, int decimals);

}  // namespace storebench

#endif  // SORVANTA_BENCH_STORE_BENCH_TABLE_H_
