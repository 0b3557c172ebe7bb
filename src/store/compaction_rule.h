// The compaction rule: asked after every stored write batch, with the number
// of live keys and the number of dead frames in the box file, whether the
// file should be rewritten with its live frames only.
#ifndef SORVANTA_STORE_COMPACTION_RULE_H_
#define SORVANTA_STORE_COMPACTION_RULE_H_

#include <cstdint>
#include <functional>

namespace vorn {

using CompactionRule = std::function<bool(int64_t liveKeys, int64_t deletedEntries)>;

// The default rule: more than 60 dead frames, and more than 0.15 dead frames
// per live key (with no live key the ratio counts as infinite). Both
// comparisons are strict.
inline bool shouldCompact(int64_t liveKeys, int64_t deletedEntries) {
  if (deletedEntries <= 60) return false;
  if (liveKeys == 0) return true;
  return static_cast<double>(deletedEntries) / static_cast<double>(liveKeys) > 0.15;
}

}  // namespace vorn

#endif  // SORVANTA_STORE_COMPACTION_RULE_H_
