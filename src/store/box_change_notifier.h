// BoxChangeNotifier: the change events of one box, handed synchronously to
// every current subscriber, in subscription order, as each change is
// applied in memory. An event with no subscriber is dropped (and not even
// built). After close() nothing is delivered and subscribe() does nothing.
//
// Listeners run inside the box's write (or its undo) and must not write to,
// or close, the box they listen to. They may subscribe and unsubscribe.
#ifndef SORVANTA_STORE_BOX_CHANGE_NOTIFIER_H_
#define SORVANTA_STORE_BOX_CHANGE_NOTIFIER_H_

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "store/box_key.h"
#include "store/frame.h"
#include "store/value.h"

namespace vorn {

// One change of a box: the key and its value after the change (nothing
// when the key was removed).
struct BoxChangeEvent {
  BoxKey key;
  std::optional<Value> value;

  bool deleted() const { return !value.has_value(); }
  friend bool operator==(const BoxChangeEvent&, const BoxChangeEvent&) = default;
};

class BoxChangeNotifier {
 public:
  using Listener = std::function<void(const BoxChangeEvent&)>;
  using SubscriptionId = uint64_t;  // 0 is never a live subscription

  // Gives an id for unsubscribe(); 0 when the notifier is closed.
  SubscriptionId subscribe(Listener listener);
  void unsubscribe(SubscriptionId id);
  bool hasSubscribers() const { return !listeners_.empty(); }

  // Posts the event of a frame: its key and value, no value for a deletion.
  void notify(const Frame& frame) { notify(frame.key, frame.deleted ? nullptr : &frame.value); }
  // Posts key with *value, or with no value when value is null.
  void notify(const BoxKey& key, const Value* value);

  void close();
  bool isClosed() const { return closed_; }

 private:
  std::vector<std::pair<SubscriptionId, Listener>> listeners_;
  SubscriptionId nextId_ = 1;
  bool closed_ = false;
};

}  // namespace vorn

#endif  // SORVANTA_STORE_BOX_CHANGE_NOTIFIER_H_
