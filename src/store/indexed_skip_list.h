// IndexedSkipList: keeps entries sorted by key and finds one either by its
// key or by its index in that order (0 for the smallest), each in
// O(log n) steps.
//
// An entry V holds its key itself (KeyOf()(v) extracts it), so nothing is
// stored twice. Compare(a, b) is negative, zero or positive like strcmp; two
// keys it finds equal are the same key.
//
// Index look-ups: the head sits at position 0 and entry i at position i + 1;
// each link, kept in the node it leads to, records how many positions it
// advances, so a walk down the levels sums to the position. A new node gets
// one level, plus one for each heads in a row of a fair coin, at most 12;
// the list never grows more than one level taller per insert.
//
// Single-threaded. A node pointer stays usable until its entry is removed or
// the list goes; putting a new value under an existing key reuses the node.
#ifndef SORVANTA_STORE_INDEXED_SKIP_LIST_H_
#define SORVANTA_STORE_INDEXED_SKIP_LIST_H_

#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

namespace vorn {

template <typename V, typename KeyOf, typename Compare>
class IndexedSkipList {
 public:
  using Key = std::remove_cvref_t<decltype(std::declval<KeyOf>()(std::declval<const V&>()))>;
  static constexpr int kMaxHeight = 12;

  class Node {
   public:
    const V& value() const { return value_; }
    // The value may be changed in place as long as its key stays the same.
    V& value() { return value_; }
    const Key& key() const { return KeyOf()(value_); }
    int levels() const { return levels_; }
    Node* next(int level) const { return link(level).next; }
    size_t width(int level) const { return link(level).width; }

   private:
    friend class IndexedSkipList;
    struct Link {
      Node* next;
      size_t width;
    };
    Node(V&& v, int levels) : value_(std::move(v)), levels_(static_cast<uint8_t>(levels)) {}
    // The links sit in front of the node, level 0 nearest, so a walk reads a
    // link and the key of the node it reaches from neighbouring memory.
    Link& link(int level) { return reinterpret_cast<Link*>(this)[-1 - level]; }
    const Link& link(int level) const { return reinterpret_cast<const Link*>(this)[-1 - level]; }

    V value_;
    uint8_t levels_;
  };

  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = V;
    using difference_type = std::ptrdiff_t;
    using pointer = const V*;
    using reference = const V&;

    const_iterator() = default;
    explicit const_iterator(const Node* n) : node_(n) {}
    reference operator*() const { return node_->value(); }
    pointer operator->() const { return &node_->value(); }
    const_iterator& operator++() {
      node_ = node_->next(0);
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator t = *this;
      ++*this;
      return t;
    }
    friend bool operator==(const const_iterator&, const const_iterator&) = default;

   private:
    const Node* node_ = nullptr;
  };

  explicit IndexedSkipList(Compare compare = Compare(), uint64_t seed = 0x9E3779B97F4A7C15ull)
      : compare_(std::move(compare)), rng_(seed ? seed : 1) {
    for (int l = 0; l < kMaxHeight; ++l) {
      tail_[l] = head_;
      tailPosition_[l] = 0;
    }
  }
  ~IndexedSkipList() { clear(); }
  IndexedSkipList(const IndexedSkipList&) = delete;
  IndexedSkipList& operator=(const IndexedSkipList&) = delete;

  size_t length() const { return length_; }
  int height() const { return height_; }
  const Compare& compare() const { return compare_; }

  // The node of key, or nullptr.
  Node* findNode(const Key& key) const {
    // A walk holds the level-0 link of the current node (or of the head);
    // level l of that node is cur[-l], for the head and the nodes alike.
    const Link* cur = head_;
    for (int l = height_ - 1; l >= 0; --l) {
      for (Node* next = cur[-l].next; next != nullptr; next = cur[-l].next) {
        if (compare_(key, next->key()) <= 0) break;
        cur = &next->link(0);
      }
    }
    Node* candidate = cur[0].next;
    if (candidate != nullptr && compare_(key, candidate->key()) == 0) return candidate;
    return nullptr;
  }

  // Stores v under its key. Gives the value that the key held before (its
  // node is kept and holds v now), or nothing when the key is new. When
  // stored is set, *stored becomes the node that holds v.
  std::optional<V> insert(V v, Node** stored = nullptr) {
    // Keys that arrive in ascending order (a box file being loaded, new
    // time-ordered record ids) go straight to the end.
    if (length_ > 0 && compare_(KeyOf()(v), lastNode()->key()) > 0) {
      Node* node = append(std::move(v));
      if (stored != nullptr) *stored = node;
      return std::nullopt;
    }
    Link* update[kMaxHeight];
    size_t rank[kMaxHeight];
    Link* cur = head_;
    size_t pos = 0;
    {
      const Key& key = KeyOf()(v);
      for (int l = height_ - 1; l >= 0; --l) {
        for (Node* next = cur[-l].next; next != nullptr; next = cur[-l].next) {
          if (compare_(key, next->key()) <= 0) break;
          pos += next->link(l).width;
          cur = &next->link(0);
        }
        update[l] = cur;
        rank[l] = pos;
      }
      Node* found = cur[0].next;
      if (found != nullptr && compare_(key, found->key()) == 0) {
        std::optional<V> old(std::move(found->value_));
        found->value_ = std::move(v);
        if (stored != nullptr) *stored = found;
        return old;
      }
    }
    int levels = drawLevels();
    if (levels > height_) {
      levels = ++height_;
      update[levels - 1] = head_;
      rank[levels - 1] = 0;
    }
    Node* node = makeNode(std::move(v), levels);
    const size_t position = rank[0] + 1;
    for (int l = 0; l < height_; ++l) {
      Link& before = update[l][-l];
      if (l < levels) {
        const size_t width = position - rank[l];
        node->link(l).next = before.next;
        node->link(l).width = width;
        if (before.next != nullptr) before.next->link(l).width -= width - 1;
        before.next = node;
      } else if (before.next != nullptr) {
        before.next->link(l).width += 1;
      }
      if (tail_[l] != head_ && tailPosition_[l] >= position) ++tailPosition_[l];
      if (l < levels && node->link(l).next == nullptr) {
        tail_[l] = &node->link(0);
        tailPosition_[l] = position;
      }
    }
    ++length_;
    if (stored != nullptr) *stored = node;
    return std::nullopt;
  }

  // Removes key. Gives the value it held, or nothing when it was absent.
  std::optional<V> remove(const Key& key) {
    Link* update[kMaxHeight];
    size_t rank[kMaxHeight];
    Link* cur = head_;
    size_t pos = 0;
    for (int l = height_ - 1; l >= 0; --l) {
      for (Node* next = cur[-l].next; next != nullptr; next = cur[-l].next) {
        if (compare_(key, next->key()) <= 0) break;
        pos += next->link(l).width;
        cur = &next->link(0);
      }
      update[l] = cur;
      rank[l] = pos;
    }
    Node* node = cur[0].next;
    if (node == nullptr || compare_(key, node->key()) != 0) return std::nullopt;
    const size_t position = rank[0] + 1;
    for (int l = 0; l < height_; ++l) {
      Link& before = update[l][-l];
      if (l < node->levels_) {
        before.next = node->link(l).next;
        if (before.next != nullptr) before.next->link(l).width += node->link(l).width - 1;
      } else if (before.next != nullptr) {
        before.next->link(l).width -= 1;
      }
      if (tail_[l] == &node->link(0)) {
        tail_[l] = update[l];
        tailPosition_[l] = rank[l];
      } else if (tailPosition_[l] > position) {
        --tailPosition_[l];
      }
    }
    // Lowered by one level at most, like the height rises.
    if (node->levels_ == height_ && height_ > 1 && head_[-(height_ - 1)].next == nullptr) {
      --height_;
    }
    std::optional<V> old(std::move(node->value_));
    freeNode(node);
    --length_;
    return old;
  }

  // The node at position index + 1, that is the index-th key from 0.
  // Throws std::out_of_range when index < 0 or index >= length().
  Node* nodeAt(int64_t index) const {
    if (index < 0 || static_cast<uint64_t>(index) >= length_) {
      throw std::out_of_range("Index out of range: " + std::to_string(index) + " (length " +
                              std::to_string(length_) + ")");
    }
    size_t remaining = static_cast<size_t>(index) + 1;
    const Link* cur = head_;
    Node* node = nullptr;
    for (int l = height_ - 1; l >= 0; --l) {
      for (Node* next = cur[-l].next; next != nullptr && next->link(l).width <= remaining;
           next = cur[-l].next) {
        remaining -= next->link(l).width;
        node = next;
        cur = &next->link(0);
      }
      if (remaining == 0) break;
    }
    return node;
  }

  // The number of keys that sort before key: its position from 0 when it
  // is present, else the position it would take.
  size_t rank(const Key& key) const {
    const Link* cur = head_;
    size_t pos = 0;
    for (int l = height_ - 1; l >= 0; --l) {
      for (Node* next = cur[-l].next; next != nullptr; next = cur[-l].next) {
        if (compare_(key, next->key()) <= 0) break;
        pos += next->link(l).width;
        cur = &next->link(0);
      }
    }
    return pos;
  }

  // The first node in key order, or nullptr.
  Node* first() const { return head_[0].next; }
  // The last node in key order, or nullptr.
  Node* last() const { return length_ > 0 ? lastNode() : nullptr; }

  const_iterator begin() const { return const_iterator(first()); }
  const_iterator end() const { return const_iterator(); }
  // The iterator at the index-th key from 0; end() when index >= length().
  const_iterator from(size_t index) const {
    return index >= length_ ? end() : const_iterator(nodeAt(static_cast<int64_t>(index)));
  }

  void clear() {
    Node* n = head_[0].next;
    while (n != nullptr) {
      Node* next = n->next(0);
      freeNode(n);
      n = next;
    }
    for (int l = 0; l < kMaxHeight; ++l) {
      head_[-l] = Link{nullptr, 0};
      tail_[l] = head_;
      tailPosition_[l] = 0;
    }
    height_ = 1;
    length_ = 0;
  }

  // Replaces the random source of node levels (tests). The levels of a new
  // node are 1 plus the number of trailing zero bits of the drawn word.
  void setLevelSource(std::function<uint64_t()> source) { levelSource_ = std::move(source); }

 private:
  using Link = typename Node::Link;
  static_assert(sizeof(Link) % alignof(Node) == 0, "node header must follow its links aligned");

  int drawLevels() {
    uint64_t word;
    if (levelSource_) {
      word = levelSource_();
    } else {
      // xorshift64*: plenty for coin flips.
      rng_ ^= rng_ >> 12;
      rng_ ^= rng_ << 25;
      rng_ ^= rng_ >> 27;
      word = rng_ * 0x2545F4914F6CDD1Dull;
    }
    const int levels = 1 + std::countr_zero(word);
    return levels < kMaxHeight ? levels : kMaxHeight;
  }

  static Node* nodeOf(Link* level0) { return reinterpret_cast<Node*>(level0 + 1); }
  // The last node. Precondition: length_ > 0.
  Node* lastNode() const { return nodeOf(tail_[0]); }

  // Inserts v after the last node. Precondition: its key sorts after it.
  Node* append(V&& v) {
    int levels = drawLevels();
    if (levels > height_) levels = ++height_;
    Node* node = makeNode(std::move(v), levels);
    const size_t position = length_ + 1;
    // No link passes over the new last node, so only its own links change.
    for (int l = 0; l < levels; ++l) {
      node->link(l) = Link{nullptr, position - tailPosition_[l]};
      tail_[l][-l].next = node;
      tail_[l] = &node->link(0);
      tailPosition_[l] = position;
    }
    ++length_;
    return node;
  }

  static Node* makeNode(V&& v, int levels) {
    const size_t linkBytes = sizeof(Link) * static_cast<size_t>(levels);
    char* raw = static_cast<char*>(::operator new(linkBytes + sizeof(Node)));
    for (int l = 0; l < levels; ++l)
      new (raw + sizeof(Link) * static_cast<size_t>(l)) Link{nullptr, 0};
    return new (raw + linkBytes) Node(std::move(v), levels);
  }

  static void freeNode(Node* n) {
    char* raw = reinterpret_cast<char*>(n) - sizeof(Link) * n->levels_;
    n->~Node();
    ::operator delete(raw);
  }

  // The head's links, level 0 last so that head_[-l] is level l like a node's.
  Link headLinks_[kMaxHeight] = {};
  Link* const head_ = &headLinks_[kMaxHeight - 1];
  // The last node of each level (its level-0 link; head_ for an empty
  // level) and its position, kept by every change.
  Link* tail_[kMaxHeight];
  size_t tailPosition_[kMaxHeight];
  int height_ = 1;
  size_t length_ = 0;
  Compare compare_;
  uint64_t rng_;
  std::function<uint64_t()> levelSource_;
};

}  // namespace vorn

#endif  // SORVANTA_STORE_INDEXED_SKIP_LIST_H_
