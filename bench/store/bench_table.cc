#include "bench_table.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <thread>

namespace storebench {

double Latencies::quantileMicros(double q) {
  if (samples_.empty()) return 0;
  const size_t index = std::min(samples_.size() - 1, static_cast<size_t>(q * static_cast<double>(samples_.size())));
  std::nth_element(samples_.begin(), samples_.begin() + static_cast<std::ptrdiff_t>(index), samples_.end());
  return samples_[index] / 1000.0;
}

double Latencies::maxMicros() {
  if (samples_.empty()) return 0;
  return *std::max_element(samples_.begin(), samples_.end()) / 1000.0;
}

std::string Latencies::summary() {
  const double p50 = quantileMicros(0.5);
  const double p99 = quantileMicros(0.99);
  auto micros = [](double us) {
    return us >= 1000 ? formatNumber(us / 1000, 2) + " ms" : formatNumber(us, us < 10 ? 2 : 0) + " µs";
  };
  return "p50 " + micros(p50) + ", p99 " + micros(p99) + ", max " + micros(maxMicros());
}

std::string formatNumber(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

std::string formatCount(double value) {
  if (value < 100) return formatNumber(value, value < 10 ? 2 : 1);
  std::string digits = formatNumber(std::round(value), 0);
  std::string out;
  const int n = static_cast<int>(digits.size());
  for (int i = 0; i < n; ++i) {
    if (i != 0 && (n - i) % 3 == 0) out += ',';
    out += digits[static_cast<size_t>(i)];
  }
  return out;
}

void Table::row(const std::string& label, const std::string& unit) {
  if (find(label) == nullptr) rows_.push_back(Row{label, unit, {}});
}

Table::Row* Table::find(const std::string& label) {
  for (Row& r : rows_) {
    if (r.label == label) return &r;
  }
  return nullptr;
}

const Table::Row* Table::find(const std::string& label) const {
  return const_cast<Table*>(this)->find(label);
}

void Table::set(const std::string& label, Engine engine, Figure figure) {
  Row* r = find(label);
  if (r == nullptr) {
    row(label, "");
    r = find(label);
  }
  r->figures[static_cast<int>(engine)] = std::move(figure);
}

std::optional<Figure> Table::get(const std::string& label, Engine engine) const {
  const Row* r = find(label);
  if (r == nullptr) return std::nullopt;
  return r->figures[static_cast<int>(engine)];
}

std::string Table::markdown() const {
  auto cell = [](const std::optional<Figure>& f, const std::string& unit) -> std::string {
    if (!f) return "–";
    if (f->throughput < 0) return f->detail;  // a figure with no throughput
    std::string text = formatCount(f->throughput) + " " + unit;
    if (!f->detail.empty()) text += " (" + f->detail + ")";
    return text;
  };
  auto ratio = [](const std::optional<Figure>& ours, const std::optional<Figure>& anchor) -> std::string {
    if (!ours || !anchor || anchor->throughput <= 0) return "–";
    return formatNumber(ours->throughput / anchor->throughput, 2) + "×";
  };
  std::string out =
      "| Row | Box store | SQLite | LevelDB | Box / SQLite | Box / LevelDB |\n"
      "|---|---|---|---|---|---|\n";
  for (const Row& r : rows_) {
    const auto& box = r.figures[static_cast<int>(Engine::kBox)];
    const auto& sqlite = r.figures[static_cast<int>(Engine::kSqlite)];
    const auto& leveldb = r.figures[static_cast<int>(Engine::kLevelDb)];
    if (!box && !sqlite && !leveldb) continue;
    out += "| " + r.label + " | " + cell(box, r.unit) + " | " + cell(sqlite, r.unit) + " | " +
           cell(leveldb, r.unit) + " | " + ratio(box, sqlite) + " | " + ratio(box, leveldb) + " |\n";
  }
  return out;
}

std::string describeMachine(const std::string& folder) {
  std::string cpu = "unknown";
  std::ifstream info("/proc/cpuinfo");
  for (std::string line; std::getline(info, line);) {
    if (line.rfind("model name", 0) == 0) {
      cpu = line.substr(line.find(':') + 2);
      break;
    }
  }
  std::string device = "?", type = "?", mountPoint;
  std::ifstream mounts("/proc/mounts");
  for (std::string dev, point, fsType, rest; mounts >> dev >> point >> fsType && std::getline(mounts, rest);) {
    if (folder.rfind(point, 0) == 0 && point.size() >= mountPoint.size()) {
      mountPoint = point;
      device = dev;
      type = fsType;
    }
  }
  return "nproc " + std::to_string(std::thread::hardware_concurrency()) + ", CPU " + cpu +
         ", stores in " + folder + " on " + device + " (" + type + ")";
}

}  // namespace storebench
