// KeyHashTable: finds the skip-list node of a key in one hash probe, so
// that a read by key does not walk the skip list. Open addressing with
// linear probing; each slot holds the key's hash and its node. Only usable
// when keys that the box's order calls equal are equal BoxKeys (the default
// order), since it hashes the key itself.
#ifndef SORVANTA_STORE_KEY_HASH_TABLE_H_
#define SORVANTA_STORE_KEY_HASH_TABLE_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string_view>
#include <vector>

#include "store/box_key.h"

namespace vorn {

template <typename Node>
class KeyHashTable {
 public:
  static uint64_t hashOf(const BoxKey& key) {
    uint64_t h;
    if (key.isInt()) {
      h = static_cast<uint64_t>(key.asInt());
    } else {
      // Eight bytes at a time: keys are record ids of 24 characters.
      const std::string& text = key.asString();
      h = text.size() * 0x9E3779B97F4A7C15ull ^ 0x5bd1e995ull;
      size_t i = 0;
      for (; i + 8 <= text.size(); i += 8) {
        uint64_t word;
        std::memcpy(&word, text.data() + i, 8);
        h = (h ^ word) * 0xbf58476d1ce4e5b9ull;
        h ^= h >> 29;
      }
      uint64_t tail = 0;
      for (int shift = 0; i < text.size(); ++i, shift += 8) {
        tail |= uint64_t{static_cast<uint8_t>(text[i])} << shift;
      }
      h = (h ^ tail) * 0x94d049bb133111ebull;
    }
    // splitmix64 finaliser: spreads the bits that the slot index takes.
    h ^= h >> 30;
    h *= 0xbf58476d1ce4e5b9ull;
    h ^= h >> 27;
    h *= 0x94d049bb133111ebull;
    return h ^ (h >> 31);
  }

  // The node of key, or nullptr.
  Node* find(const BoxKey& key) const {
    if (slots_.empty()) return nullptr;
    const uint64_t h = hashOf(key);
    for (size_t i = h & mask_;; i = (i + 1) & mask_) {
      const Slot& slot = slots_[i];
      if (slot.node == nullptr) return nullptr;
      if (slot.hash == h && slot.node->key() == key) return slot.node;
    }
  }

  // Adds the node of a key that the table does not hold.
  void insert(Node* node) {
    if ((size_ + 1) * 2 > slots_.size()) grow();
    place(Slot{hashOf(node->key()), node});
    ++size_;
  }

  // Removes key when present.
  void erase(const BoxKey& key) {
    if (slots_.empty()) return;
    const uint64_t h = hashOf(key);
    size_t i = h & mask_;
    for (;; i = (i + 1) & mask_) {
      if (slots_[i].node == nullptr) return;
      if (slots_[i].hash == h && slots_[i].node->key() == key) break;
    }
    // Backward-shift deletion: move later entries of the probe run into
    // the gap when their home slot does not lie after it.
    for (size_t j = (i + 1) & mask_;; j = (j + 1) & mask_) {
      if (slots_[j].node == nullptr) break;
      const size_t home = slots_[j].hash & mask_;
      if (((j - home) & mask_) >= ((j - i) & mask_)) {
        slots_[i] = slots_[j];
        i = j;
      }
    }
    slots_[i] = Slot{};
    --size_;
  }

  // Makes room for n nodes without growing on the way.
  void reserve(size_t n) {
    size_t wanted = 16;
    while (wanted < 2 * n) wanted *= 2;
    if (wanted <= slots_.size()) return;
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(wanted, Slot{});
    mask_ = slots_.size() - 1;
    for (const Slot& slot : old) {
      if (slot.node != nullptr) place(slot);
    }
  }

  void clear() {
    slots_.clear();
    size_ = 0;
    mask_ = 0;
  }

 private:
  struct Slot {
    uint64_t hash = 0;
    Node* node = nullptr;
  };

  void place(Slot slot) {
    size_t i = slot.hash & mask_;
    while (slots_[i].node != nullptr) i = (i + 1) & mask_;
    slots_[i] = slot;
  }

  void grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.empty() ? 16 : old.size() * 2, Slot{});
    mask_ = slots_.size() - 1;
    for (const Slot& slot : old) {
      if (slot.node != nullptr) place(slot);
    }
  }

  std::vector<Slot> slots_;
  size_t size_ = 0;
  size_t mask_ = 0;
};

}  // namespace vorn

#endif  // SORVANTA_STORE_KEY_HASH_TABLE_H_
