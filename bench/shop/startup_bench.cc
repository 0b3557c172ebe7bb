// Opening every box of a shop's data folder, as the application does at its
// start, on shops of 100,000 and 500,000 sales (bench/shop), in a fresh
// process each time:
//
// - warm: with the box files in the page cache (a PC that starts the
//   application again), the two shop sizes in the same run, so that the
//   500,000-sale open is given as a ratio to the 100,000-sale one;
// - cold: with the box files' pages dropped from the page cache first
//   (posix_fadvise DONTNEED), beside the time to read the same files from
//   front to back in 4 MB reads after dropping them the same way, in
//   alternating rounds.
//
// The child process opens each box file of the folder through the box store
// (Vorn::openBox, the data layer's own open) and reports the seconds and its
// peak memory (VmHWM). The shops are written under $STORE_BENCH_DIR (default
// /var/tmp) and removed at the end; SHOP_SALES="100000,500000" picks the
// sizes, and SHOP_DOCUMENTS="<documents>,<documents>" uses shops already
// written by make_shop_data (one per size, in the same order) instead.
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
std::map<int64_t, double> g_peakMb;

std::vector<int64_t> sizes() {
  std::vector<int64_t> out;
  const char* text = std::getenv("SHOP_SALES");
  std::stringstream in(text && *text ? text : "100000,500000");
  for (std::string part; std::getline(in, part, ',');) out.push_back(std::stoll(part));
  return out;
}

std::vector<std::string> boxFiles(const std::string& folder) {
  std::vector<std::string> files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().extension() == ".vorn") files.push_back(entry.path().string());
  }
  std::sort(files.begin(), files.end());
  return files;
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
  for (const std::string& file : boxFiles(shop.database)) {
    shop.megabytes += static_cast<double>(fs::file_size(file)) / 1e6;
  }
  return shop;
}

// Reads every box file from front to back; gives the seconds it took.
double readFiles(const std::string& folder) {
  std::vector<char> buffer(size_t{4} << 20);
  const auto start = Clock::now();
  for (const std::string& file : boxFiles(folder)) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw std::runtime_error("open " + file);
    while (::read(fd, buffer.data(), buffer.size()) > 0) {
    }
    ::close(fd);
  }
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Drops the box files' pages from the page cache (they are clean, and no
// process maps them now).
void dropFromCache(const std::string& folder) {
  for (const std::string& file : boxFiles(folder)) {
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
// the peak memory.
int openChild(const std::string& folder) {
  const auto start = Clock::now();
  vorn::Vorn engine;
  engine.init(folder);
  for (const std::string& file : boxFiles(folder)) engine.openBox(fs::path(file).stem().string());
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  std::printf("%.6f %ld\n", seconds, peakRssKb());
  std::fflush(stdout);
  ::_exit(0);  // the boxes go with the process, as the application's do
}

// Opens every box of folder in a fresh process; gives the seconds.
double openInChild(const std::string& folder, int64_t sales) {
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
  g_peakMb[sales] = std::max(g_peakMb[sales], static_cast<double>(rssKb) / 1024);
  return seconds;
}

void BM_OpenWarm(benchmark::State& state) {
  const int64_t sales = state.range(0);
  const Shop& shop = shopOf(sales);
  for (auto _ : state) {
    readFiles(shop.database);
    const double seconds = openInChild(shop.database, sales);
    state.SetIterationTime(seconds);
    g_seconds["open warm"][sales].push_back(seconds);
  }
}

void BM_OpenColdBesideSequentialRead(benchmark::State& state) {
  const int64_t sales = state.range(0);
  const Shop& shop = shopOf(sales);
  for (auto _ : state) {
    dropFromCache(shop.database);
    const double read = readFiles(shop.database);
    dropFromCache(shop.database);
    const double seconds = openInChild(shop.database, sales);
    state.SetIterationTime(seconds);
    g_seconds["open cold"][sales].push_back(seconds);
    g_seconds["read cold"][sales].push_back(read);
  }
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

void printTable() {
  const std::vector<int64_t> all = sizes();
  std::printf(
      "\n| Sales | Box files | Open warm (median) | Open cold (median) "
      "| Files read cold, front to back | Cold open / read | Peak RSS of the open |\n"
      "|---|---|---|---|---|---|---|\n");
  for (int64_t sales : all) {
    const double warm = median(g_seconds["open warm"][sales]);
    const double cold = median(g_seconds["open cold"][sales]);
    const double read = median(g_seconds["read cold"][sales]);
    std::printf("| %lld | %.0f MB | %.1f ms | %.1f ms | %.1f ms | %.2f× | %.0f MB |\n",
                static_cast<long long>(sales), g_shops[sales].megabytes, warm * 1e3, cold * 1e3,
                read * 1e3, read > 0 ? cold / read : 0.0, g_peakMb[sales]);
  }
  if (all.size() >= 2) {
    const double small = median(g_seconds["open warm"][all.front()]);
    const double large = median(g_seconds["open warm"][all.back()]);
    std::printf("\nWarm open at %lld sales / at %lld sales: %.2f×\n",
                static_cast<long long>(all.back()), static_cast<long long>(all.front()),
                small > 0 ? large / small : 0.0);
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
  for (int round = 0; round < 5; ++round) {
    for (int64_t n : sizes()) {
      benchmark::RegisterBenchmark("open_warm", BM_OpenWarm)
          ->Arg(n)
          ->Iterations(1)
          ->UseManualTime()
          ->Unit(benchmark::kMillisecond);
    }
  }
  for (int round = 0; round < 3; ++round) {
    for (int64_t n : sizes()) {
      benchmark::RegisterBenchmark("open_cold_beside_sequential_read",
                                   BM_OpenColdBesideSequentialRead)
          ->Arg(n)
          ->Iterations(1)
          ->UseManualTime()
          ->Unit(benchmark::kMillisecond);
    }
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  printTable();
  std::error_code ignored;
  fs::remove_all(g_base, ignored);
  return 0;
}
