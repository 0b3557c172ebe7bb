// Power cuts at every step of a recorded run of a shop's writes, where the
// batches that touch one box only matter most: an import of 200 products
// into "items" (twice), partial refunds of sales of typed-in lines (the
// refund and the changed sale, two records in "sales"), deletions of
// several movements at once, checkouts across three boxes and single puts,
// with journal checkpoints and compactions in between. Every disk a cut
// leaves opens as the writes acknowledged before the cut left it, or with
// the write under way stored whole: never a part of a batch.
//
// Then the same run with one sync failing, in turn each sync of the run
// (the system drops the unsynced bytes of that file, see
// power_cut_model.h): every cut after the failure keeps every
// acknowledged write.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "power_cut_model.h"
#include "store/group_write.h"
#include "store/vorn.h"

namespace vorn::batch_power_cut {
namespace {

using testing::CutKind;
using testing::DiskStep;
using testing::RecordingFileSystem;
using testing::TempDir;
using Disk = std::map<std::string, std::vector<uint8_t>>;
// Box name, then key, then value.
using Contents = std::map<std::string, std::map<std::string, Value>>;

const char* const kBoxes[] = {"sales", "items", "inventory"};

// One write of the run: each change a box, a key and a value (none: a
// deletion of a key the box holds).
struct Change {
  std::string box;
  std::string key;
  std::optional<Value> value;
};
using Write = std::vector<Change>;

std::string key(const char* prefix, int n) { return prefix + std::to_string(n); }

Write import(int round) {
  Write w;
  for (int p = 0; p < 200; ++p) {
    w.push_back({"items", key("p", p),
                 Map{{"name", "Product " + std::to_string(p)}, {"import", round},
                     {"barcode", std::string(12, static_cast<char>('0' + p % 10))}}});
  }
  return w;
}

Value sale(int n, const char* status) {
  return Map{{"saleNumber", "260307-" + std::to_string(n)},
             {"status", status},
             {"items", List{Map{{"itemName", "Typed line"}, {"price", 4.5}, {"quantity", 2}}}},
             {"total", 9.0}};
}

// The writes of the run, in order.
std::vector<Write> script() {
  std::vector<Write> writes;
  writes.push_back(import(1));
  for (int n = 0; n < 12; ++n) {
    // A sale of typed-in lines only: one record.
    writes.push_back({{"sales", key("t", n), sale(n, "paid")}});
    // A checkout of products: the sale, the product, its movement.
    writes.push_back({{"sales", key("s", n), sale(100 + n, "paid")},
                      {"items", "stocked", Map{{"stock", 1000 - n}}},
                      {"inventory", key("m", n), Map{{"sale", key("s", n)}, {"quantity", -1}}}});
    // The partial refund of the typed-in sale: the refund and the sale.
    writes.push_back({{"sales", key("r", n), sale(200 + n, "refunded")},
                      {"sales", key("t", n), sale(n, "partialRefunded")}});
    if (n % 4 == 3) {
      // Movements taken out together.
      writes.push_back({{"inventory", key("m", n - 3), std::nullopt},
                        {"inventory", key("m", n - 2), std::nullopt},
                        {"inventory", key("m", n - 1), std::nullopt}});
    }
    if (n == 6) writes.push_back(import(2));
  }
  return writes;
}

void apply(Contents& contents, const Write& w) {
  for (const Change& c : w) {
    if (c.value) {
      contents[c.box][c.key] = *c.value;
    } else {
      contents[c.box].erase(c.key);
    }
  }
}

// Marks: the start of write i is 3i, its acknowledgement 3i + 1, its failure 3i + 2.
struct Progress {
  std::vector<int> acked;  // in order
  int inFlight = -1;       // started, not yet answered
};

Progress progressBefore(const std::vector<DiskStep>& steps, size_t count) {
  Progress p;
  for (size_t i = 0; i < count && i < steps.size(); ++i) {
    if (steps[i].kind != DiskStep::Kind::kMark) continue;
    const int write = static_cast<int>(steps[i].offset / 3);
    switch (steps[i].offset % 3) {
      case 0:
        p.inFlight = write;
        break;
      case 1:
        p.acked.push_back(write);
        p.inFlight = -1;
        break;
      default:
        p.inFlight = -1;
        break;
    }
  }
  return p;
}

BoxOptions compactingOften() {
  BoxOptions options;
  options.compactionRule = [](int64_t, int64_t deleted) { return deleted >= 40; };
  return options;
}

// Runs the script on an engine over recording; a write that fails is
// marked so and the run goes on.
void run(const std::string& folder, RecordingFileSystem& recording) {
  Vorn::Options options;
  options.fileSystem = &recording;
  options.groupJournalBytes = 6000;
  options.log = [](const std::string&) {};
  Vorn engine(options);
  engine.init(folder);
  std::map<std::string, std::shared_ptr<Box>> boxes;
  for (const char* name : kBoxes) boxes[name] = engine.openBox(name, compactingOften());
  const std::vector<Write> writes = script();
  for (size_t i = 0; i < writes.size(); ++i) {
    recording.mark(static_cast<int64_t>(3 * i));
    std::vector<GroupChange> group;
    for (const Change& c : writes[i]) group.push_back({boxes[c.box], c.key, c.value});
    try {
      // A batch of one box goes through the box itself, as a page's
      // saveAll does; the others are group writes, as checkouts are.
      const bool oneBox = std::all_of(writes[i].begin(), writes[i].end(),
                                      [&](const Change& c) { return c.box == writes[i][0].box; });
      if (oneBox && writes[i].size() > 1 && writes[i][0].value) {
        std::vector<std::pair<BoxKey, Value>> entries;
        for (const Change& c : writes[i]) entries.emplace_back(c.key, *c.value);
        boxes[writes[i][0].box]->putAll(std::move(entries));
      } else if (oneBox && writes[i].size() > 1) {
        std::vector<BoxKey> keys;
        for (const Change& c : writes[i]) keys.emplace_back(c.key);
        boxes[writes[i][0].box]->deleteAll(keys);
      } else {
        writeGroup(std::move(group));
      }
      recording.mark(static_cast<int64_t>(3 * i + 1));
    } catch (const std::exception&) {
      recording.mark(static_cast<int64_t>(3 * i + 2));
    }
  }
  try {
    engine.close();
  } catch (const std::exception&) {
    // A close after a failed sync may fail; the disk is checked all the same.
  }
}

Contents open(const Disk& disk) { return testing::readBoxes(disk, kBoxes); }

// The contents the acknowledged writes leave, and with the write in flight.
std::vector<Contents> allowed(const Progress& p, const std::vector<Write>& writes) {
  Contents acked;
  for (const char* name : kBoxes) acked[name];
  for (int i : p.acked) apply(acked, writes[static_cast<size_t>(i)]);
  std::vector<Contents> out = {acked};
  if (p.inFlight >= 0) {
    apply(acked, writes[static_cast<size_t>(p.inFlight)]);
    out.push_back(acked);
  }
  return out;
}

bool isAllowed(Contents found, const std::vector<Contents>& candidates) {
  for (const char* name : kBoxes) found[name];
  for (const Contents& c : candidates) {
    if (found == c) return true;
  }
  return false;
}

// What is wrong with found, for the failure message: the last write whose
// changes are there only in part (an earlier one may only seem so, its
// keys written again since).
std::string partialWrite(const Contents& found, const std::vector<Write>& writes) {
  for (size_t i = writes.size(); i-- > 0;) {
    int there = 0;
    for (const Change& c : writes[i]) {
      const auto box = found.find(c.box);
      const bool present = box != found.end() && box->second.count(c.key) != 0 &&
                           (!c.value || box->second.at(c.key) == *c.value);
      there += present == c.value.has_value() ? 1 : 0;
    }
    if (there != 0 && there != static_cast<int>(writes[i].size())) {
      return "write " + std::to_string(i) + " is there in part (" + std::to_string(there) + " of " +
             std::to_string(writes[i].size()) + " changes)";
    }
  }
  return "an acknowledged write is missing";
}

TEST(BatchPowerCutTest, EveryCutLeavesWholeBatchesOfOneBox) {
  const std::vector<Write> writes = script();
  std::unique_ptr<TempDir> runDir = testing::scratchFolder();
  RecordingFileSystem recording(runDir->path());
  run(runDir->path(), recording);
  const std::vector<DiskStep>& steps = recording.steps();
  ASSERT_EQ(progressBefore(steps, steps.size()).acked.size(), writes.size());
  int disks = 0;
  for (size_t cut = 0; cut <= steps.size(); ++cut) {
    const std::vector<Contents> candidates = allowed(progressBefore(steps, cut), writes);
    for (const CutKind kind : {CutKind::kNoneSurvive, CutKind::kAllSurvive, CutKind::kLastTorn, CutKind::kRandom}) {
      SCOPED_TRACE(::testing::Message() << "cut after step " << cut << " of " << steps.size() << ", kind "
                                        << static_cast<int>(kind));
      const Contents found = open(testing::diskAfterCut({}, steps, cut, kind, static_cast<uint32_t>(cut)));
      ++disks;
      ASSERT_TRUE(isAllowed(found, candidates)) << partialWrite(found, writes);
    }
  }
  RecordProperty("disks", disks);
}

TEST(BatchPowerCutTest, AFailedSyncLosesNoAcknowledgedWrite) {
  const std::vector<Write> writes = script();
  // The syncs of a run without failures.
  int64_t syncs = 0;
  {
    std::unique_ptr<TempDir> dir = testing::scratchFolder();
    RecordingFileSystem recording(dir->path());
    run(dir->path(), recording);
    syncs = recording.syncs();
  }
  ASSERT_GT(syncs, 20);
  int disks = 0;
  for (int64_t failing = 0; failing < syncs; ++failing) {
    SCOPED_TRACE(::testing::Message() << "sync " << failing << " of " << syncs << " fails");
    std::unique_ptr<TempDir> dir = testing::scratchFolder();
    RecordingFileSystem recording(dir->path());
    recording.failSyncAt = failing;
    run(dir->path(), recording);
    const std::vector<DiskStep>& steps = recording.steps();
    size_t failedAt = 0;
    while (failedAt < steps.size() && steps[failedAt].kind != DiskStep::Kind::kSyncFailed) ++failedAt;
    ASSERT_LT(failedAt, steps.size());
    // Every cut after the failure; the unsynced bytes are lost (the worst
    // case for what was acknowledged).
    for (size_t cut = failedAt + 1; cut <= steps.size(); ++cut) {
      SCOPED_TRACE(::testing::Message() << "cut after step " << cut << " of " << steps.size());
      const Contents found = open(testing::diskAfterCut({}, steps, cut, CutKind::kNoneSurvive, 0));
      ++disks;
      ASSERT_TRUE(isAllowed(found, allowed(progressBefore(steps, cut), writes)))
          << partialWrite(found, writes);
    }
  }
  RecordProperty("disks", disks);
}

}  // namespace
}  // namespace vorn::batch_power_cut
