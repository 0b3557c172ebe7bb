// KeyList: a value that refers to entries of another box by their keys. It
// holds the box name as stored and the keys in stored order, and finds the
// box through a KeyListResolver (the engine) the first time it is used or
// written. The resolved entries are remembered: later changes to the box
// are not seen.
#ifndef SORVANTA_STORE_KEY_LIST_H_
#define SORVANTA_STORE_KEY_LIST_H_

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/box_key.h"
#include "store/value.h"

namespace vorn {

// One open box as a key list sees it.
class KeyListBox {
 public:
  virtual ~KeyListBox() = default;
  virtual bool isClosed() const = 0;
  // The value under key, or nothing when the box does not hold it.
  virtual std::optional<Value> get(const BoxKey& key) const = 0;
};

// Finds open boxes by name; the engine implements it and sets it on its
// AdapterRegistry (AdapterRegistry::setKeyListResolver).
class KeyListResolver {
 public:
  virtual ~KeyListResolver() = default;
  // The open box of that name, or nullptr when none is open. name is as
  // stored; the engine lower-cases it as it does every box name.
  virtual std::shared_ptr<KeyListBox> findOpenBox(std::string_view name) const = 0;
};

class KeyList {
 public:
  struct Entry {
    BoxKey key;
    Value value;
  };

  // boxName is UTF-8 text (its characters must be 0 to 255 to be
  // written). resolver is held weakly; without one (or once it is gone) a
  // list with keys cannot resolve.
  KeyList(std::string boxName, std::vector<BoxKey> keys,
          std::weak_ptr<const KeyListResolver> resolver = {});

  const std::string& boxName() const { return boxName_; }
  const std::vector<BoxKey>& keys() const { return keys_; }

  // The entries of the keys that the box holds, in stored order, found at
  // the first call and remembered. Fails with VornError "To use this list,
  // you have to open the box \"<name>\" first." when the box is not open
  // (and there are keys), "Box has already been closed." when it closed.
  const std::vector<Entry>& resolve() { return resolve(nullptr); }
  // As resolve(), finding the box through fallback when the list has no
  // resolver of its own.
  const std::vector<Entry>& resolve(const KeyListResolver* fallback);

  size_t size() { return resolve().size(); }
  bool empty() { return resolve().empty(); }
  const Entry& at(size_t index) { return resolve().at(index); }

 private:
  std::string boxName_;
  std::vector<BoxKey> keys_;
  std::weak_ptr<const KeyListResolver> resolver_;
  std::shared_ptr<KeyListBox> box_;
  std::optional<std::vector<Entry>> resolved_;
};

}  // namespace vorn

#endif  // SORVANTA_STORE_KEY_LIST_H_
