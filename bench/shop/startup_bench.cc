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
// peak memory (VmHWM), then reads one sale by its key (the middle one) and
// reports that read's seconds apart: the first use of the box "sales", which
// fills its keys in when the open left that to it; then it closes the
// boxes, untimed.
//
// Beside it, with SQLite present: the same sales in a SQLite database
// (sales(k TEXT PRIMARY KEY, v BLOB), the values as the box store encodes
// them, written once per size, untimed), opened in a fresh process and the
// same sale read by its key, warm and cold (the database file dropped from
// the page cache the same way), in the same rounds. The shops are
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
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "shop_data.h"
#include "store/vorn.h"

#ifdef SORVANTA_BENCH_SQLITE
#include <sqlite3.h>
#endif

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Shop {
  std::string database;  // the box files' folder
  double megabytes = 0;  // of every box file
  std::string saleKey;   // the middle sale's key
  std::string sqlite;    // the same sales in SQLite, once made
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
  vorn::Vorn engine;
  engine.init(shop.database);
  const auto box = engine.openBox("sales");
  shop.saleKey = box->keyAt(static_cast<int64_t>(box->length() / 2)).asString();
  engine.close();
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

void dropFileFromCache(const std::string& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw std::runtime_error("open " + file);
  ::fdatasync(fd);
  ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
  ::close(fd);
}

// Drops the box files' and the snapshots' pages from the page cache (they
// are clean, and no process maps them now).
void dropFromCache(const std::string& folder) {
  std::vector<std::string> files = filesOf(folder);
  for (const std::string& file : filesOf(folder, ".keys")) files.push_back(file);
  for (const std::string& file : files) dropFileFromCache(file);
}

long peakRssKb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  }
  return 0;
}

// The child's side: opens every box of the folder, prints the seconds and
// the peak memory, then the seconds of the first read of the sale under
// key, and closes the boxes as the application does at exit.
int openChild(const std::string& folder, const std::string& key) {
  const auto start = Clock::now();
  vorn::Vorn engine;
  engine.init(folder);
  for (const std::string& file : filesOf(folder)) engine.openBox(fs::path(file).stem().string());
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  const long peak = peakRssKb();
  const auto readStart = Clock::now();
  const std::optional<vorn::ValueView> sale = engine.openBox("sales")->view(key);
  if (!sale || sale->bufferSize() == 0) return 1;
  const double read = std::chrono::duration<double>(Clock::now() - readStart).count();
  std::printf("%.6f %ld %.6f\n", seconds, peak, read);
  std::fflush(stdout);
  engine.close();
  return 0;
}

#ifdef SORVANTA_BENCH_SQLITE
// The child's side of the peer: opens the SQLite database and reads the
// sale under key; prints the seconds of both, the peak memory, and the
// seconds of the read alone.
int sqliteChild(const std::string& path, const std::string& key) {
  const auto start = Clock::now();
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return 1;
  const auto readStart = Clock::now();
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT v FROM sales WHERE k = ?", -1, &st, nullptr) != SQLITE_OK) return 1;
  sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  if (sqlite3_step(st) != SQLITE_ROW || sqlite3_column_bytes(st, 0) == 0) return 1;
  const auto end = Clock::now();
  std::printf("%.6f %ld %.6f\n", std::chrono::duration<double>(end - start).count(), peakRssKb(),
              std::chrono::duration<double>(end - readStart).count());
  std::fflush(stdout);
  sqlite3_finalize(st);
  sqlite3_close(db);
  return 0;
}

// The sales of shop in a SQLite database beside it, made at the first call.
const std::string& sqliteOf(int64_t sales) {
  Shop& shop = g_shops[sales];
  if (!shop.sqlite.empty()) return shop.sqlite;
  const std::string path = g_base + "/peer-" + std::to_string(sales) + ".sqlite";
  sqlite3* db = nullptr;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK ||
      sqlite3_exec(db, "CREATE TABLE sales(k TEXT PRIMARY KEY, v BLOB); BEGIN", nullptr, nullptr,
                   nullptr) != SQLITE_OK ||
      sqlite3_prepare_v2(db, "INSERT INTO sales VALUES(?, ?)", -1, &st, nullptr) != SQLITE_OK) {
    throw std::runtime_error("sqlite: " + std::string(sqlite3_errmsg(db)));
  }
  vorn::Vorn engine;
  engine.init(shop.database);
  const auto box = engine.openBox("sales");
  const vorn::Box::Views all = box->views();
  for (auto it = all.begin(); it != all.end(); ++it) {
    const std::string& key = it.key().asString();
    const vorn::ValueView value = *it;
    sqlite3_reset(st);
    sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_blob(st, 2, value.data(), static_cast<int>(value.bufferSize()), SQLITE_STATIC);
    if (sqlite3_step(st) != SQLITE_DONE) throw std::runtime_error("sqlite insert");
  }
  engine.close();
  sqlite3_finalize(st);
  if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) throw std::runtime_error("sqlite commit");
  sqlite3_close(db);
  shop.sqlite = path;
  return shop.sqlite;
}
#endif

// The seconds of the first read after the open, by row and sales.
std::map<std::string, std::map<int64_t, std::vector<double>>> g_readSeconds;

// Runs this program as a child with mode, path and key; gives the seconds
// it printed first, keeps the peak memory and the read's seconds.
double timeInChild(const char* mode, const std::string& path, const std::string& key,
                   const std::string& row, int64_t sales) {
  int out[2];
  if (::pipe(out) != 0) throw std::runtime_error("pipe");
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(out[1], STDOUT_FILENO);
    ::close(out[0]);
    ::execl("/proc/self/exe", "startup_bench", mode, path.c_str(), key.c_str(),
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
  double read = 0;
  if (std::sscanf(text, "%lf %ld %lf", &seconds, &rssKb, &read) != 3)
    throw std::runtime_error(std::string(mode) + " child failed");
  double& peak = g_peakMb[row][sales];
  peak = std::max(peak, static_cast<double>(rssKb) / 1024);
  g_readSeconds[row][sales].push_back(read);
  return seconds;
}

double openInChild(const std::string& folder, const std::string& row, int64_t sales) {
  return timeInChild("--open-child", folder, g_shops[sales].saleKey, row, sales);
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

#ifdef SORVANTA_BENCH_SQLITE
// The peer: the SQLite database of the same sales opened in a fresh process
// and one sale read by its key; range(1): dropped from the page cache first.
void BM_SqliteOpen(benchmark::State& state) {
  const int64_t sales = state.range(0);
  const bool cold = state.range(1) != 0;
  const Shop& shop = shopOf(sales);
  const std::string& path = sqliteOf(sales);
  const std::string row = cold ? "SQLite cold" : "SQLite warm";
  for (auto _ : state) {
    if (cold) dropFileFromCache(path);
    const double seconds = timeInChild("--sqlite-child", path, shop.saleKey, row, sales);
    state.SetIterationTime(seconds);
    g_seconds[row][sales].push_back(seconds);
  }
}
#endif

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

void printTable() {
  const std::vector<int64_t> all = sizes();
  std::printf(
      "\n| Open every box | Sales | Box files | Open (median) | Then the first read of a sale "
      "(median) | Files read cold, front to back (median) | Open / read | Peak RSS of the open "
      "|\n|---|---|---|---|---|---|---|---|\n");
  for (const char* row : {"warm", "warm, no snapshot", "cold", "cold, no snapshot", "SQLite warm",
                          "SQLite cold"}) {
    for (int64_t sales : all) {
      if (g_seconds[row][sales].empty()) continue;
      const double open = median(g_seconds[row][sales]);
      const double firstRead = median(g_readSeconds[row][sales]);
      const double read = median(g_seconds[std::string(row) + " read"][sales]);
      const std::string readText = read > 0 ? std::to_string(static_cast<int>(read * 1e3)) + " ms" : "–";
      char ratio[32] = "–";
      if (read > 0) std::snprintf(ratio, sizeof ratio, "%.2f×", open / read);
      std::printf("| %s | %lld | %.0f MB | %.2f ms | %.2f ms | %s | %s | %.0f MB |\n", row,
                  static_cast<long long>(sales), g_shops[sales].megabytes, open * 1e3,
                  firstRead * 1e3, readText.c_str(), ratio, g_peakMb[row][sales]);
    }
  }
  if (all.size() >= 2) {
    for (const char* row : {"warm", "warm, no snapshot", "cold", "SQLite warm", "SQLite cold"}) {
      if (g_seconds[row][all.front()].empty()) continue;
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
  if (argc == 4 && std::string(argv[1]) == "--open-child") return openChild(argv[2], argv[3]);
#ifdef SORVANTA_BENCH_SQLITE
  if (argc == 4 && std::string(argv[1]) == "--sqlite-child") return sqliteChild(argv[2], argv[3]);
#endif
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
#ifdef SORVANTA_BENCH_SQLITE
        // The peer takes its turn with the rows that keep the snapshots.
        if (row.snapshots != 0) {
          benchmark::RegisterBenchmark("sqlite_open_and_read_a_sale", BM_SqliteOpen)
              ->Args({n, row.cold})
              ->Iterations(1)
              ->UseManualTime()
              ->Unit(benchmark::kMillisecond);
        }
#endif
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
