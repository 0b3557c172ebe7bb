// Group writes: puts and deletions across several boxes, stored as one
// whole. After a kill or a power cut at any moment, the next open finds all
// of a group's changes or none of them.
//
// The boxes must be open and their files must lie in one folder (boxes
// opened from bytes may take part: their changes are applied in memory
// only). A group that writes one frame to one box file is an ordinary
// batch of that box, at the cost of one; any group that writes more frames
// (to one box file or several) commits through the folder's GroupJournal
// (group_journal.h): one durable journal record, then the boxes' appends
// without syncs of their own. So is a box's own batch of several frames
// (Box::putAll, Box::deleteAll): a cut at any point never leaves a part of
// a batch in a box file, which the loader would otherwise take frame by
// frame.
//
// In memory a group behaves as the boxes' own batches do: applied at once
// (posting each box's change events), undone when the group fails.
//
// Single-threaded, synchronous: the group is stored when writeGroup returns.
#ifndef SORVANTA_STORE_GROUP_WRITE_H_
#define SORVANTA_STORE_GROUP_WRITE_H_

#include <memory>
#include <optional>
#include <vector>

#include "store/box.h"
#include "store/box_key.h"
#include "store/value.h"

namespace vorn {

// One change of a group: key's new value in box, or (no value) its
// deletion. Deleting a key that the box does not hold (nor gets earlier in
// the group) writes nothing.
struct GroupChange {
  std::shared_ptr<Box> box;
  BoxKey key;
  std::optional<Value> value;
};

// Stores the changes as one group, each box's changes in their order.
// Errors, after which no box has changed: VornError "Box has already been
// closed." for a closed box; VornError for a key or value a box cannot hold
// and for boxes of different folders; std::system_error for a journal held
// by another process or a failed write or sync of the journal.
void writeGroup(std::vector<GroupChange> changes);

// The class through which writeGroup reaches the boxes' write steps.
class GroupWrite {
 public:
  static void run(std::vector<GroupChange> changes);
  // A batch of box holding more than one frame, stored whole as above.
  // Precondition: box is open and frames is not empty.
  static void runBatch(Box& box, std::vector<Frame> frames);

 private:
  struct Part;
  // Stores parts (each with frames) as one whole.
  static void store(std::vector<Part>& parts);
};

}  // namespace vorn

#endif  // SORVANTA_STORE_GROUP_WRITE_H_
