// LivePositions: which of n entries in a row are live, some having been
// taken out, counted so that the live entries before an entry, and the
// entry that k live entries come before, are found in O(log n) steps (a
// Fenwick tree of the entries taken out). Nothing is allocated until the
// first entry is taken out; then one zeroed array of n + 1 counts, whose
// pages the system provides as they are first written.
#ifndef SORVANTA_STORE_LIVE_POSITIONS_H_
#define SORVANTA_STORE_LIVE_POSITIONS_H_

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>

namespace vorn {

class LivePositions {
 public:
  static constexpr size_t kNone = SIZE_MAX;

  explicit LivePositions(size_t n = 0) : size_(n) {}

  size_t size() const { return size_; }
  size_t live() const { return size_ - out_; }
  size_t takenOut() const { return out_; }

  // Entry i, live until now, is taken out; or, taken out, is live again.
  // Precondition: i < size().
  void takeOut(size_t i) {
    if (!counts_) {
      counts_.reset(static_cast<uint32_t*>(std::calloc(size_ + 1, sizeof(uint32_t))));
      if (!counts_) throw std::bad_alloc();
    }
    for (size_t k = i + 1; k <= size_; k += k & (~k + 1)) ++counts_[k];
    ++out_;
  }
  void putBack(size_t i) {
    for (size_t k = i + 1; k <= size_; k += k & (~k + 1)) --counts_[k];
    --out_;
  }

  // The live entries before entry i (i <= size()).
  size_t liveBefore(size_t i) const {
    if (out_ == 0) return i;
    size_t out = 0;
    for (size_t k = i; k > 0; k &= k - 1) out += counts_[k];
    return i - out;
  }

  // The live entry that k live entries come before, or kNone.
  size_t kthLive(size_t k) const {
    if (k >= live()) return kNone;
    if (out_ == 0) return k;
    // Down the tree, skipping every range whose live entries are all
    // before the one sought (a range's live entries: its length less its
    // count).
    size_t at = 0;
    for (size_t step = std::bit_floor(size_); step > 0; step >>= 1) {
      const size_t next = at + step;
      if (next <= size_ && step - counts_[next] <= k) {
        k -= step - counts_[next];
        at = next;
      }
    }
    return at;
  }

 private:
  struct Free {
    void operator()(uint32_t* p) const { std::free(p); }
  };

  size_t size_;
  size_t out_ = 0;
  std::unique_ptr<uint32_t[], Free> counts_;
};

}  // namespace vorn

#endif  // SORVANTA_STORE_LIVE_POSITIONS_H_
