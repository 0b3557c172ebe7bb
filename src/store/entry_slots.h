// EntrySlots: for each of n entries in a row, a state byte (0 until set)
// and room for one Node, kept in chunks of kChunk entries that are made
// when one of their entries is first written to: what the first read of a
// large box sets up does not grow with the number of its entries. The
// nodes are the caller's to construct in their room (placement new) and to
// destroy; the room keeps its address until reset().
#ifndef SORVANTA_STORE_ENTRY_SLOTS_H_
#define SORVANTA_STORE_ENTRY_SLOTS_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

namespace vorn {

template <typename Node>
class EntrySlots {
 public:
  static constexpr size_t kChunk = 4096;

  // n entries, nothing made. Destroys nothing: the caller destroys the
  // nodes it constructed first.
  void reset(size_t n) {
    states_.clear();
    rooms_.clear();
    states_.resize((n + kChunk - 1) / kChunk);
    rooms_.resize(states_.size());
  }

  uint8_t state(size_t i) const {
    const auto& chunk = states_[i / kChunk];
    return chunk ? chunk[i % kChunk] : 0;
  }
  void setState(size_t i, uint8_t state) {
    auto& chunk = states_[i / kChunk];
    if (!chunk) chunk = std::make_unique<uint8_t[]>(kChunk);  // zeroed
    chunk[i % kChunk] = state;
  }

  // Room for entry i's node.
  Node* room(size_t i) {
    auto& chunk = rooms_[i / kChunk];
    if (!chunk) chunk.reset(static_cast<Node*>(::operator new(sizeof(Node) * kChunk, std::align_val_t(alignof(Node)))));
    return chunk.get() + i % kChunk;
  }
  // The room of an entry whose node was constructed (its chunk is made).
  Node* made(size_t i) const { return rooms_[i / kChunk].get() + i % kChunk; }

 private:
  struct Release {
    void operator()(Node* p) const { ::operator delete(p, std::align_val_t(alignof(Node))); }
  };

  std::vector<std::unique_ptr<uint8_t[]>> states_;
  std::vector<std::unique_ptr<Node, Release>> rooms_;
};

}  // namespace vorn

#endif  // SORVANTA_STORE_ENTRY_SLOTS_H_
