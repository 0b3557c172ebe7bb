#include "store/box_change_notifier.h"

#include <algorithm>

namespace vorn {

BoxChangeNotifier::SubscriptionId BoxChangeNotifier::subscribe(Listener listener) {
  if (closed_ || !listener) return 0;
  const SubscriptionId id = nextId_++;
  listeners_.emplace_back(id, std::move(listener));
  return id;
}

void BoxChangeNotifier::unsubscribe(SubscriptionId id) {
  std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

void BoxChangeNotifier::notify(const BoxKey& key, const Value* value) {
  if (closed_ || listeners_.empty()) return;
  const BoxChangeEvent event{key, value ? std::optional<Value>(*value) : std::nullopt};
  // A listener may (un)subscribe while the event is delivered: deliver to
  // the subscribers of this moment, skipping any that left meanwhile.
  const auto snapshot = listeners_;
  for (const auto& [id, listener] : snapshot) {
    const bool stillThere = std::any_of(listeners_.begin(), listeners_.end(),
                                        [id = id](const auto& e) { return e.first == id; });
    if (stillThere) listener(event);
  }
}

void BoxChangeNotifier::close() {
  closed_ = true;
  listeners_.clear();
}

}  // namespace vorn
