// Power cuts at every step of a recorded run of group writes: three boxes
// written by groups (puts, overwrites, deletions), single writes in
// between, journal checkpoints and compactions, and a close. For every step
// of the run and several fates of the unsynced bytes, the disk a cut leaves
// opens with no group in part and every acknowledged write in place. The
// same is then done for cuts during the replay of such a disk: the second
// open ends where an uninterrupted one does.
#include <gtest/gtest.h>

#include <unistd.h>

#include <map>
#include <string>
#include <vector>

#include "power_cut_model.h"
#include "store/group_journal.h"
#include "store/group_write.h"
#include "store/vorn.h"

namespace vorn {
namespace {

using testing::CutKind;
using testing::DiskStep;
using testing::RecordingFileSystem;
using testing::TempDir;
using Disk = std::map<std::string, std::vector<uint8_t>>;

constexpr int kGroups = 14;
constexpr int64_t kSingleMark = 1000;  // marks of single writes: 1000 + index

// Every box compacts once it holds a few dead frames, so that compactions
// (and the journal checkpoints before them) fall inside the run.
BoxOptions compactingOften() {
  BoxOptions options;
  options.compactionRule = [](int64_t, int64_t deleted) { return deleted >= 8; };
  return options;
}

Value groupValue(int i, const char* box) {
  return Map{{"group", i}, {"box", box}, {"pad", std::string(40 + (i * 37) % 300, 'a' + i % 26)}};
}
Value singleValue(int i) { return Map{{"single", i}}; }

std::string g(int i) { return "g" + std::to_string(i); }

// The recorded run; gives its steps.
std::vector<DiskStep> recordRun(const std::string& folder) {
  RecordingFileSystem recording(folder);
  Vorn::Options options;
  options.fileSystem = &recording;
  options.groupJournalBytes = 2500;
  options.log = [](const std::string&) {};
  {
    Vorn engine(options);
    engine.init(folder);
    const auto a = engine.openBox("a", compactingOften());
    const auto b = engine.openBox("b", compactingOften());
    const auto c = engine.openBox("c", compactingOften());
    for (int i = 0; i < kGroups; ++i) {
      if (i % 4 == 3) {
        a->put("s" + std::to_string(i), singleValue(i));
        recording.mark(kSingleMark + i);
      }
      std::vector<GroupChange> group = {{a, g(i), groupValue(i, "a")}, {b, g(i), groupValue(i, "b")},
                                        {c, g(i), groupValue(i, "c")}, {a, "last", Value(i)},
                                        {b, "last", Value(i)},         {c, "last", Value(i)}};
      if (i >= 3) group.push_back({c, g(i - 3), std::nullopt});
      writeGroup(std::move(group));
      recording.mark(i);
    }
    engine.close();
  }
  return recording.steps();
}

struct Acked {
  int lastGroup = -1;
  std::vector<int> singles;
};

Acked ackedBefore(const std::vector<DiskStep>& steps, size_t count) {
  Acked acked;
  for (size_t i = 0; i < count && i < steps.size(); ++i) {
    if (steps[i].kind != DiskStep::Kind::kMark) continue;
    if (steps[i].offset >= kSingleMark) {
      acked.singles.push_back(static_cast<int>(steps[i].offset - kSingleMark));
    } else {
      acked.lastGroup = static_cast<int>(steps[i].offset);
    }
  }
  return acked;
}

using DiskState = testing::BoxContents;

// Opens the disk in a fresh folder and reads the three boxes.
DiskState open(const Disk& disk) {
  static constexpr const char* kNames[] = {"a", "b", "c"};
  return testing::readBoxes(disk, kNames);
}

// Whether the state holds whole groups only and everything acknowledged;
// the reason when not.
std::string check(const DiskState& state, const Acked& acked) {
  const auto lastOf = [&](const char* box) -> int {
    auto it = state.find(box);
    if (it == state.end()) return -1;
    auto last = it->second.find("last");
    return last == it->second.end() ? -1 : static_cast<int>(last->second.asInt());
  };
  const int last = lastOf("a");
  if (lastOf("b") != last || lastOf("c") != last) {
    return "a group is in part: last " + std::to_string(last) + "/" + std::to_string(lastOf("b")) + "/" +
           std::to_string(lastOf("c"));
  }
  if (last < acked.lastGroup) return "acknowledged group " + std::to_string(acked.lastGroup) + " lost";
  if (last > acked.lastGroup + 1) return "a group that never started is present";
  for (const char* box : {"a", "b", "c"}) {
    const std::map<std::string, Value> empty;
    const auto it = state.find(box);
    const std::map<std::string, Value>& held = it == state.end() ? empty : it->second;
    for (int j = 0; j < kGroups; ++j) {
      bool expected = j <= last;
      if (std::string(box) == "c" && j + 3 <= last) expected = false;  // deleted by group j + 3
      const auto found = held.find(g(j));
      if ((found != held.end()) != expected) return std::string(box) + "/" + g(j) + " is wrong";
      if (expected && found->second != groupValue(j, box)) return std::string(box) + "/" + g(j) + " has another value";
    }
  }
  for (int s : acked.singles) {
    const auto a = state.find("a");
    if (a == state.end()) return "acknowledged single write " + std::to_string(s) + " lost";
    const auto found = a->second.find("s" + std::to_string(s));
    if (found == a->second.end() || found->second != singleValue(s)) {
      return "acknowledged single write " + std::to_string(s) + " lost";
    }
  }
  return "";
}

TEST(GroupPowerCutTest, EveryCutOfARunAndOfItsReplayLeavesWholeGroups) {
  std::unique_ptr<TempDir> runDir = testing::scratchFolder();
  const std::vector<DiskStep> steps = recordRun(runDir->path());
  const CutKind kinds[] = {CutKind::kNoneSurvive, CutKind::kAllSurvive, CutKind::kLastTorn, CutKind::kRandom};
  int disks = 0;
  int replays = 0;
  int replayCuts = 0;
  int withJournal = 0;
  for (size_t cut = 0; cut <= steps.size(); ++cut) {
    const Acked acked = ackedBefore(steps, cut);
    for (const CutKind kind : kinds) {
      SCOPED_TRACE(::testing::Message() << "cut after step " << cut << " of " << steps.size() << ", kind "
                                        << static_cast<int>(kind));
      const Disk disk = testing::diskAfterCut({}, steps, cut, kind, static_cast<uint32_t>(cut));
      ++disks;
      const DiskState whole = open(disk);
      const std::string fault = check(whole, acked);
      ASSERT_EQ(fault, "");

      // A journal with records: cut its replay at every step too.
      const auto journal = disk.find(GroupJournal::kFileName);
      if (journal == disk.end() || journal->second.empty()) continue;
      ++withJournal;
      if (kind == CutKind::kRandom) continue;
      std::unique_ptr<TempDir> replayDir = testing::scratchFolder();
      testing::writeDisk(replayDir->path(), disk);
      RecordingFileSystem recording(replayDir->path());
      std::vector<DiskStep> replaySteps;
      {
        Vorn::Options options;
        options.fileSystem = &recording;
        options.log = [](const std::string&) {};
        Vorn engine(options);
        engine.init(replayDir->path());
        for (const char* name : {"a", "b", "c"}) engine.openBox(name);
        replaySteps = recording.steps();
      }
      ++replays;
      for (size_t replayCut = 0; replayCut < replaySteps.size(); ++replayCut) {
        for (const CutKind replayKind : {CutKind::kNoneSurvive, CutKind::kLastTorn}) {
          SCOPED_TRACE(::testing::Message() << "replay cut after step " << replayCut);
          const Disk cutReplay = testing::diskAfterCut(disk, replaySteps, replayCut, replayKind, 0);
          ++replayCuts;
          ASSERT_EQ(open(cutReplay), whole);
        }
      }
    }
  }
  // Not requirements: signs that the cuts fall where they matter.
  RecordProperty("disks", disks);
  RecordProperty("disksWithJournal", withJournal);
  RecordProperty("replays", replays);
  RecordProperty("replayCuts", replayCuts);
  EXPECT_GT(withJournal, 0);
  EXPECT_GT(replayCuts, 0);
}

}  // namespace
}  // namespace vorn
