// Opening every box of a shop's data folder, as the application does at its
// start, on shops of 100,000 and 500,000 sales (bench/shop), in a fresh
// process each time:
//
// - warm: with the box files in the page cache (a PC that starts the
//   application again), the two shop sizes taking turns in the same run,
//   so that the 500,000-sale open is given as a ratio to the 100,000-sale
//   one;
// - cold: with the box files' pages (and the key snapshots') dropped from
//   the page cache first (posix_fadvise DONTNEED), beside the time to read
//   the same box files from front to back in 4 MB reads after dropping them
//   the same way, in alternating rounds.
//
// Each is measured with the key snapshots that the last close left beside
// the box files ("<name>.keys", as after any normal exit of the
// application) and without them (the first start after they were lost: the
// open walks every frame of every box file, and keeps the keys again).
//
// The child process opens each box file of the folder through the box store
// (Vorn::openBox, the data layer's own open) and reports the seconds and its
// peak memory (VmHWM); then it closes the boxes, untimed. The shops are
// written under $STORE_BENCH_DIR (default /var/tmp) and removed at the end;
// SHOP_SALES="100000,500000" picks the sizes, and
// SHOP_DOCUMENTS="<documents>,<documents>" uses shops already written by
// make_shop_data (one per size, in the same order) instead.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "shop_data.h"
#include "store/vorn.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Shop {
  std::string database;  // the box files' folder
  double megabytes = 0;  // of every box file
};
std::map<int64_t, Shop> g_shops;
std::string g_base;
std::vector<std::string> g_given;

// Seconds of each measurement, by row and sales.
std::map<std::string, std::map<int64_t, std::vector<double>>> g_seconds;
std::map<std::string, std::map<int64_t, double>> g_peakMb;

std::vector<int64_t> sizes() {
  std::vector<int64_t> out;
  const char* text = std::getenv("SHOP_SALES");
  std::stringstream in(text && *text ? text : "100000,500000");
  for (std::string part; std::getline(in, part, ',');) out.push_back(std::stoll(part));
  return out;
}

// The files of folder with the extension, sorted.
std::vector<std::string> filesOf(const std::string& folder, const char* extension = ".vorn") {
  std::vector<std::string> files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().extension() == extension) files.push_back(entry.path().string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

void removeSnapshots(const std::string& folder) {
  for (const std::string& file : filesOf(folder, ".keys")) fs::remove(file);
}

const Shop& shopOf(int64_t sales) {
  Shop& shop = g_shops[sales];
  if (!shop.database.empty()) return shop;
  const std::vector<int64_t> all = sizes();
  const size_t at = static_cast<size_t>(std::find(all.begin(), all.end(), sales) - all.begin());
  if (at < g_given.size()) {
    shop.database = g_given[at] + "/Sorvanta/database/vorn";
  } else {
    shopdata::ShopOptions options;
    options.sales = sales;
    shop.database =
        shopdata::writeShop(g_base + "/shop-" + std::to_string(sales), options).databaseFolder;
  }
  for (const std::string& file : filesOf(shop.database)) {
    shop.megabytes += static_cast<double>(fs::file_size(file)) / 1e6;
  }
  return shop;
}

// Reads every box file from front to back; gives the seconds it took.
double readFiles(const std::string& folder) {
  std::vector<char> buffer(size_t{4} << 20);
  const auto start = Clock::now();
  for (const std::string& file : filesOf(folder)) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw std::runtime_error("open " + file);
    while (::read(fd, buffer.data(), buffer.size()) > 0) {
    }
    ::close(fd);
  }
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Drops the box files' and the snapshots' pages from the page cache (they
// are clean, and no process maps them now).
void dropFromCache(const std::string& folder) {
  std::vector<std::string> files = filesOf(folder);
  for (const std::string& file : filesOf(folder, ".keys")) files.push_back(file);
  for (const std::string& file : files) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw std::runtime_error("open " + file);
    ::fdatasync(fd);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
  }
}

long peakRssKb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  }
  return 0;
}

// The child's side: opens every box of the folder, prints the seconds and
// the peak memory, and closes the boxes as the application does at exit.
int openChild(const std::string& folder) {
  const auto start = Clock::now();
  vorn::Vorn engine;
  engine.init(folder);
  for (const std::string& file : filesOf(folder)) engine.openBox(fs::path(file).stem().string());
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  std::printf("%.6f %ld\n", seconds, peakRssKb());
  std::fflush(stdout);
  engine.close();
  return 0;
}

// Opens every box of folder in a fresh process; gives the seconds.
double openInChild(const std::string& folder, const std::string& row, int64_t sales) {
  int out[2];
  if (::pipe(out) != 0) throw std::runtime_error("pipe");
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(out[1], STDOUT_FILENO);
    ::close(out[0]);
    ::execl("/proc/self/exe", "startup_bench", "--open-child", folder.c_str(),
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(out[1]);
  char text[128] = {};
  size_t got = 0;
  for (ssize_t r; (r = ::read(out[0], text + got, sizeof text - 1 - got)) > 0;)
    got += static_cast<size_t>(r);
  ::close(out[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  double seconds = 0;
  long rssKb = 0;
  if (std::sscanf(text, "%lf %ld", &seconds, &rssKb) != 2)
    throw std::runtime_error("open child failed");
  double& peak = g_peakMb[row][sales];
  peak = std::max(peak, static_cast<double>(rssKb) / 1024);
  return seconds;
}

// One open per iteration; range(1) says whether the key snapshots are there
// (left by the previous open's close) or removed first, range(2) whether
// the files are dropped from the page cache first, and then also read from
// front to back beside it.
void BM_Open(benchmark::State& state) {
  const int64_t sales = state.range(0);
  const bool snapshots = state.range(1) != 0;
  const bool cold = state.range(2) != 0;
  const Shop& shop = shopOf(sales);
  const std::string row = std::string(cold ? "cold" : "warm") + (snapshots ? "" : ", no snapshot");
  for (auto _ : state) {
    if (snapshots) {
      if (filesOf(shop.database, ".keys").empty()) openInChild(shop.database, "prepare", sales);
    } else {
      removeSnapshots(shop.database);
    }
    if (cold) {
      dropFromCache(shop.database);
      g_seconds[row + " read"][sales].push_back(readFiles(shop.database));
      dropFromCache(shop.database);
    } else {
      readFiles(shop.database);
    }
    const double seconds = openInChild(shop.database, row, sales);
    state.SetIterationTime(seconds);
    g_seconds[row][sales].push_back(seconds);
  }
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

void printTable() {
  const std::vector<int64_t> all = sizes();
  std::printf(
      "\n| Open every box | Sales | Box files | Open (median) | Files read cold, front to back "
      "(median) | Open / read | Peak RSS of the open |\n|---|---|---|---|---|---|---|\n");
  for (const char* row : {"warm", "warm, no snapshot", "cold", "cold, no snapshot"}) {
    for (int64_t sales : all) {
      const double open = median(g_seconds[row][sales]);
      const double read = median(g_seconds[std::string(row) + " read"][sales]);
      const std::string readText = read > 0 ? std::to_string(static_cast<int>(read * 1e3)) + " ms" : "–";
      char ratio[32] = "–";
      if (read > 0) std::snprintf(ratio, sizeof ratio, "%.2f×", open / read);
      std::printf("| %s | %lld | %.0f MB | %.1f ms | %s | %s | %.0f MB |\n", row,
                  static_cast<long long>(sales), g_shops[sales].megabytes, open * 1e3,
                  readText.c_str(), ratio, g_peakMb[row][sales]);
    }
  }
  if (all.size() >= 2) {
    for (const char* row : {"warm", "warm, no snapshot"}) {
      const double small = median(g_seconds[row][all.front()]);
      const double large = median(g_seconds[row][all.back()]);
      std::printf("\nOpen %s at %lld sales / at %lld sales: %.2f×", row,
                  static_cast<long long>(all.back()), static_cast<long long>(all.front()),
                  small > 0 ? large / small : 0.0);
    }
    std::printf("\n");
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--open-child") return openChild(argv[2]);
  benchmark::Initialize(&argc, argv);
  const char* given = std::getenv("SHOP_DOCUMENTS");
  std::stringstream in(given ? given : "");
  for (std::string part; std::getline(in, part, ',');) g_given.push_back(part);
  const char* base = std::getenv("STORE_BENCH_DIR");
  std::string pattern = std::string(base && *base ? base : "/var/tmp") + "/startup-bench-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) {
    std::perror("mkdtemp");
    return 1;
  }
  g_base = pattern;
  // The sizes take turns, so that both meet the same machine.
  const struct {
    int rounds;
    int snapshots;
    int cold;
  } rows[] = {{5, 1, 0}, {3, 0, 0}, {3, 1, 1}, {3, 0, 1}};
  for (const auto& row : rows) {
    for (int round = 0; round < row.rounds; ++round) {
      for (int64_t n : sizes()) {
        benchmark::RegisterBenchmark("open_every_box", BM_Open)
            ->Args({n, row.snapshots, row.cold})
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
      }
    }
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  printTable();
  std::error_code ignored;
  fs::remove_all(g_base, ignored);
  return 0;
}
