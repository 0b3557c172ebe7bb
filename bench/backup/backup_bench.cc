// Backup and restore of a data folder holding a shop of 100,000 sales
// (bench/shop: 5,000 products, 2,000 customers, sales of one to five lines
// with their stock-out movements), beside a plain copy of the same folder
// (every file copied and made durable) in the same run.
//
// Rows: the backup (the archive written and synced, the boxes closed as
// the application keeps them meanwhile), the restore (the archive checked,
// extracted into a staging folder, synced and swapped into place), and the
// plain copy. Each runs in a child process forked from a small parent, so
// its peak memory is the child's high-water mark (VmHWM) less what it
// started with (the parent's resident set at the fork): the archive is
// streamed, so this stays far below the archive's size.
//
// Run from a Release build; the shop is written under $STORE_BENCH_DIR
// (default /var/tmp) and removed at the end. SHOP_SALES picks the size.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "backup/backup_archive.h"
#include "backup/backup_reader.h"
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
  double peakMb = 0;   // VmHWM of the child
  double startMb = 0;  // the parent's VmRSS at the fork
};

// Runs work in a forked child and gives its time and peak memory.
template <class F>
ChildResult inChild(F work) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) throw std::runtime_error("pipe");
  ChildResult result;
  result.startMb = statusMb("VmRSS");
  const pid_t pid = fork();
  if (pid == 0) {
    close(pipeFds[0]);
    ChildResult r;
    const auto start = Clock::now();
    try {
      work();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "failed: %s\n", e.what());
      _exit(1);
    }
    r.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    r.peakMb = statusMb("VmHWM");
    if (write(pipeFds[1], &r, sizeof r) != static_cast<ssize_t>(sizeof r)) _exit(2);
    _exit(0);
  }
  close(pipeFds[1]);
  ChildResult r;
  const bool read_ok = read(pipeFds[0], &r, sizeof r) == static_cast<ssize_t>(sizeof r);
  close(pipeFds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!read_ok || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw std::runtime_error("the child failed");
  result.seconds = r.seconds;
  result.peakMb = r.peakMb;
  return result;
}

void report(benchmark::State& state, const ChildResult& r) {
  state.SetIterationTime(r.seconds);
  state.counters["peak_mb"] = r.peakMb;
  state.counters["extra_peak_mb"] = r.peakMb - r.startMb;
}

std::string archivePath() { return g_base + "/shop.backup"; }

void BM_Backup(benchmark::State& state) {
  for (auto _ : state) {
    fs::remove(archivePath());
    report(state, inChild([] {
             sorvanta::writeBackupArchive(archivePath(), g_documents, "Sorvanta",
                                          sorvanta::backupManifest("2026-03-05T09:00:00.000"));
           }));
  }
  state.counters["data_mb"] = folderBytes(g_documents + "/Sorvanta") / 1e6;
  state.counters["archive_mb"] = fs::file_size(archivePath()) / 1e6;
}

void BM_Restore(benchmark::State& state) {
  const std::string target = g_base + "/restored";
  for (auto _ : state) {
    fs::remove_all(target);
    fs::create_directories(target + "/Sorvanta");
    report(state, inChild([&] {
             vorn::FileSystem& disk = vorn::FileSystem::local();
             sorvanta::BackupReader reader(archivePath(), "Sorvanta");
             reader.extract(target + "/Sorvanta.restoring", disk, uint64_t{1} << 40);
             sorvanta::swapIntoPlace(disk, target + "/Sorvanta", target + "/Sorvanta.restoring",
                                     target + "/Sorvanta.replaced");
             fs::remove_all(target + "/Sorvanta.replaced");
           }));
  }
  state.counters["archive_mb"] = fs::file_size(archivePath()) / 1e6;
}

// The floor: every file copied through the same file layer and synced.
void BM_PlainCopy(benchmark::State& state) {
  const std::string target = g_base + "/copied";
  for (auto _ : state) {
    fs::remove_all(target);
    report(state, inChild([&] {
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
           }));
  }
}

}  // namespace

int main(int argc, char** argv) {
  const char* dir = std::getenv("STORE_BENCH_DIR");
  g_base = std::string(dir ? dir : "/var/tmp") + "/sorvanta-backup-bench-" + std::to_string(getpid());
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
  benchmark::RegisterBenchmark(("backup/" + label).c_str(), BM_Backup)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark(("restore/" + label).c_str(), BM_Restore)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark(("plain copy/" + label).c_str(), BM_PlainCopy)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  fs::remove_all(g_base);
  return 0;
}
