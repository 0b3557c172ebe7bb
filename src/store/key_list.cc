#include "store/key_list.h"

#include "store/vorn_error.h"

namespace vorn {

KeyList::KeyList(std::string boxName, std::vector<BoxKey> keys,
                 std::weak_ptr<const KeyListResolver> resolver)
    : boxName_(std::move(boxName)), keys_(std::move(keys)), resolver_(std::move(resolver)) {}

const std::vector<KeyList::Entry>& KeyList::resolve(const KeyListResolver* fallback) {
  if (resolved_) return *resolved_;
  std::vector<Entry> entries;
  for (const BoxKey& key : keys_) {
    if (!box_) {
      const auto own = resolver_.lock();
      const KeyListResolver* resolver = own ? own.get() : fallback;
      if (resolver) box_ = resolver->findOpenBox(boxName_);
      if (!box_) {
        throw VornError("To use this list, you have to open the box \"" + boxName_ + "\" first.");
      }
    }
    if (box_->isClosed()) throw VornError("Box has already been closed.");
    if (auto value = box_->get(key)) entries.push_back(Entry{key, std::move(*value)});
  }
  resolved_ = std::move(entries);
  return *resolved_;
}

}  // namespace vorn
