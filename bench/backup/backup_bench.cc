// Backup and restore of a data folder holding a shop of 100,000 sales
// (bench/shop: 5,000 products, 2,000 customers, sales of one to five lines
// with their stock-out movements), beside a plain copy of the same folder
// (every file copied and made durable) in the same run.
//
// Rows: the backup (the archive written and synced, the boxes closed as
// the application keeps them meanwhile), the restore (the archive checked,
// extracted into a staging folder, synced and swapped into place), and the
// plain copy. Each runs in a fresh process (this program run again), so
// its peak memory (VmHWM) is the operation's own: the archive is streamed,
// so it stays far below the size of the archive and of the data.
//
// Run from a Release build; the shop is written under $STORE_BENCH_DIR
// (default /var/tmp) and removed at the end. SHOP_SALES picks the size.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "backup/backup_archive.h"
#include "backup/backup_reader.h"
#include "backup/restore_swap.h"
#include "shop_data.h"
#include "store/file_system.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string g_base;
int64_t g_sales = 100000;
std::string g_documents;  // holds the shop's Sorvanta folder

// A line of /proc/self/status in megabytes.
double statusMb(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(field, 0) == 0) return std::stod(line.substr(line.find(':') + 1)) / 1024.0;
  return 0;
}

uint64_t folderBytes(const fs::path& folder) {
  uint64_t total = 0;
  for (const auto& e : fs::recursive_directory_iterator(folder))
    if (e.is_regular_file()) total += e.file_size();
  return total;
}

struct ChildResult {
  double seconds = 0;
  double peakMb = 0;  // VmHWM of the child
};

std::string g_self;  // this program, run again as a child

// Runs this program again as `<self> --child <operation>`, a fresh process
// whose peak memory is that of the operation alone, and reads its time and
// peak from its output.
ChildResult inChild(const std::string& operation) {
  const std::string command = "'" + g_self + "' --child " + operation + " '" + g_base + "'";
  FILE* out = popen(command.c_str(), "r");
  if (!out) throw std::runtime_error("popen");
  ChildResult r;
  const int read = std::fscanf(out, "%lf %lf", &r.seconds, &r.peakMb);
  if (pclose(out) != 0 || read != 2) throw std::runtime_error("the child failed: " + operation);
  return r;
}

void runOperation(const std::string& operation);

// The child's side: runs the operation and prints its time and peak.
int childMain(const std::string& operation) {
  const auto start = Clock::now();
  try {
    runOperation(operation);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "failed: %s\n", e.what());
    return 1;
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  std::printf("%f %f\n", seconds, statusMb("VmHWM"));
  return 0;
}

void report(benchmark::State& state, const ChildResult& r) {
  state.SetIterationTime(r.seconds);
  state.counters["peak_mb"] = r.peakMb;
}

std::string archivePath() { return g_base + "/shop.backup"; }

void backUp() {
  sorvanta::writeBackupArchive(archivePath(), g_documents, "Sorvanta",
                               sorvanta::backupManifest("2026-03-05T09:00:00.000"));
}

void restore() {
  const std::string target = g_base + "/restored";
  vorn::FileSystem& disk = vorn::FileSystem::local();
  sorvanta::BackupReader reader(archivePath(), "Sorvanta");
  reader.extract(target + "/Sorvanta.restoring", disk, uint64_t{1} << 40);
  sorvanta::swapIntoPlace(disk, sorvanta::FolderOps::local(),
                          sorvanta::RestorePaths::beside(target + "/Sorvanta"));
}

// The floor: every file copied through the same file layer and synced.
void plainCopy() {
  const std::string target = g_base + "/copied";
  vorn::FileSystem& disk = vorn::FileSystem::local();
  const fs::path root = g_documents + "/Sorvanta";
  std::vector<char> chunk(256 * 1024);
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    if (!e.is_regular_file()) continue;
    const fs::path to = target / e.path().lexically_relative(root);
    disk.createDirectories(to.parent_path().string());
    std::ifstream in(e.path(), std::ios::binary);
    auto out = disk.create(to.string());
    int64_t at = 0;
    while (in.read(chunk.data(), chunk.size()) || in.gcount() > 0) {
      const auto n = static_cast<size_t>(in.gcount());
      size_t done = 0;
      while (done < n)
        done += out->writeAt(reinterpret_cast<uint8_t*>(chunk.data()) + done, n - done,
                             at + static_cast<int64_t>(done));
      at += static_cast<int64_t>(n);
    }
    out->sync();
  }
}

void runOperation(const std::string& operation) {
  if (operation == "backup")
    backUp();
  else if (operation == "restore")
    restore();
  else if (operation == "copy")
    plainCopy();
  else
    throw std::runtime_error("no such operation");
}

void BM_Backup(benchmark::State& state) {
  for (auto _ : state) {
    fs::remove(archivePath());
    report(state, inChild("backup"));
  }
  state.counters["data_mb"] = folderBytes(g_documents + "/Sorvanta") / 1e6;
  state.counters["archive_mb"] = fs::file_size(archivePath()) / 1e6;
}

void BM_Restore(benchmark::State& state) {
  const std::string target = g_base + "/restored";
  for (auto _ : state) {
    fs::remove_all(target);
    fs::create_directories(target + "/Sorvanta");
    report(state, inChild("restore"));
  }
  state.counters["archive_mb"] = fs::file_size(archivePath()) / 1e6;
}

void BM_PlainCopy(benchmark::State& state) {
  for (auto _ : state) {
    fs::remove_all(g_base + "/copied");
    report(state, inChild("copy"));
  }
}

}  // namespace

int main(int argc, char** argv) {
  g_self = fs::canonical("/proc/self/exe").string();
  if (argc == 4 && std::string(argv[1]) == "--child") {
    g_base = argv[3];
    g_documents = g_base + "/documents";
    return childMain(argv[2]);
  }
  const char* dir = std::getenv("STORE_BENCH_DIR");
  g_base =
      std::string(dir ? dir : "/var/tmp") + "/sorvanta-backup-bench-" + std::to_string(getpid());
  if (const char* sales = std::getenv("SHOP_SALES")) g_sales = std::atoll(sales);
  g_documents = g_base + "/documents";
  fs::create_directories(g_documents);
  {
    shopdata::ShopOptions options;
    options.sales = g_sales;
    options.movements = true;
    shopdata::writeShop(g_documents, options);
  }
  const std::string label = std::to_string(g_sales) + " sales";
  benchmark::RegisterBenchmark(("backup/" + label).c_str(), BM_Backup)
      ->UseManualTime()
      ->Iterations(3)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark(("restore/" + label).c_str(), BM_Restore)
      ->UseManualTime()
      ->Iterations(3)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark(("plain copy/" + label).c_str(), BM_PlainCopy)
      ->UseManualTime()
      ->Iterations(3)
      ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  fs::remove_all(g_base);
  return 0;
}
