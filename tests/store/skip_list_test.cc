#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "store/indexed_skip_list.h"
#include "store/key_order.h"

namespace vorn {
namespace {

struct Entry {
  BoxKey key;
  int value;
};
struct EntryKey {
  const BoxKey& operator()(const Entry& e) const { return e.key; }
};
struct DefaultOrder {
  int operator()(const BoxKey& a, const BoxKey& b) const { return compareBoxKeys(a, b); }
};
using EntryList = IndexedSkipList<Entry, EntryKey, DefaultOrder>;

int sign(int v) { return (v > 0) - (v < 0); }

TEST(KeyOrderTest, ComparesKeys) {
  struct Case {
    BoxKey a, b;
    int expected;
  };
  const Case cases[] = {
      {5, 10, -1},
      {10, 5, 1},
      {-3, 0, -1},
      {7, 7, 0},
      {int64_t{4294967295}, "", -1},
      {"0", 99, 1},
      {"A", "a", -1},
      {"ab", "abc", -1},
      {"abc", "ab", 1},
      {"same", "same", 0},
      {"", "", 0},
      // U+FFFD against U+1F600: UTF-8 bytes say EF < F0, UTF-16 units say
      // FFFD > D83D.
      {"\xEF\xBF\xBD", "\xF0\x9F\x98\x80", 1},
      {"\xEE\x80\x80", "\xF4\x8F\xBF\xBF", 1},
      {"\xED\x9F\xBF", "\xF0\x90\x80\x80", -1},  // U+D7FF before U+10000
      // The same past the first eight bytes.
      {"12345678x\xF0\x9F\x98\x80", "12345678x\xEF\xBF\xBD", -1},
      {"1234567890abcdef", "1234567890abcdeg", -1},
      {"1234567890abcdefg", "1234567890abcdef", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "case " << (&c - cases));
    EXPECT_EQ(sign(compareBoxKeys(c.a, c.b)), c.expected);
    EXPECT_EQ(sign(compareBoxKeys(c.b, c.a)), -c.expected);
  }
}

// UTF-8 of one code point.
std::string utf8(char32_t cp) {
  std::string s;
  if (cp < 0x80) {
    s += static_cast<char>(cp);
  } else if (cp < 0x800) {
    s += static_cast<char>(0xC0 | (cp >> 6));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    s += static_cast<char>(0xE0 | (cp >> 12));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (cp >> 18));
    s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return s;
}

void appendUtf16(std::u16string& out, char32_t cp) {
  if (cp < 0x10000) {
    out += static_cast<char16_t>(cp);
  } else {
    out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
    out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
  }
}

TEST(KeyOrderTest, TextOrderIsUtf16CodeUnitOrder) {
  // Random texts over a small alphabet from every UTF-8 length class,
  // compared against the order of their UTF-16 forms.
  const char32_t alphabet[] = {U'a', U'b', 0xE9, 0x7FF, 0xD7FF, 0xE000, 0xFFFD, 0x10000, 0x1F600};
  std::mt19937 rng(7);
  auto text = [&](std::string& u8, std::u16string& u16) {
    const int n = static_cast<int>(rng() % 12);
    for (int i = 0; i < n; ++i) {
      const char32_t cp = alphabet[rng() % std::size(alphabet)];
      u8 += utf8(cp);
      appendUtf16(u16, cp);
    }
  };
  for (int i = 0; i < 20000; ++i) {
    std::string a8, b8;
    std::u16string a16, b16;
    text(a8, a16);
    if (rng() % 3 == 0) {
      b8 = a8;
      b16 = a16;
    }
    text(b8, b16);
    const int expected = a16 < b16 ? -1 : (a16 == b16 ? 0 : 1);
    ASSERT_EQ(sign(compareBoxKeys(a8, b8)), expected) << a8 << " / " << b8;
  }
}

// Checks every width against the position rule and the height bound.
void checkStructure(const EntryList& list) {
  ASSERT_GE(list.height(), 1);
  ASSERT_LE(list.height(), EntryList::kMaxHeight);
  std::vector<const EntryList::Node*> nodes;
  for (const EntryList::Node* n = list.first(); n != nullptr; n = n->next(0)) nodes.push_back(n);
  ASSERT_EQ(nodes.size(), list.length());
  std::map<const EntryList::Node*, size_t> position;
  for (size_t i = 0; i < nodes.size(); ++i) position[nodes[i]] = i + 1;
  for (int l = 0; l < list.height(); ++l) {
    size_t previous = 0;
    for (const EntryList::Node* n : nodes) {
      if (n->levels() <= l) continue;
      ASSERT_EQ(n->width(l), position[n] - previous) << "level " << l;
      previous = position[n];
    }
  }
}

TEST(IndexedSkipListTest, InsertReplaceDeleteAndPositions) {
  EntryList list;
  EXPECT_FALSE(list.insert({"b", 1}).has_value());
  EXPECT_FALSE(list.insert({3, 2}).has_value());
  EXPECT_FALSE(list.insert({"a", 3}).has_value());
  const int height = list.height();

  // Replacing keeps the length and every width.
  auto old = list.insert({"a", 4});
  ASSERT_TRUE(old.has_value());
  EXPECT_EQ(old->value, 3);
  EXPECT_EQ(list.length(), 3u);
  EXPECT_EQ(list.height(), height);
  checkStructure(list);

  std::vector<BoxKey> order;
  for (const Entry& e : list) order.push_back(e.key);
  EXPECT_EQ(order, (std::vector<BoxKey>{3, "a", "b"}));
  EXPECT_EQ(list.nodeAt(0)->key(), BoxKey(3));
  EXPECT_EQ(list.nodeAt(2)->key(), BoxKey("b"));
  EXPECT_THROW(list.nodeAt(-1), std::out_of_range);
  EXPECT_THROW(list.nodeAt(3), std::out_of_range);

  EXPECT_FALSE(list.remove("zz").has_value());
  EXPECT_EQ(list.length(), 3u);
  auto removed = list.remove(3);
  ASSERT_TRUE(removed.has_value());
  EXPECT_EQ(removed->value, 2);
  EXPECT_EQ(list.findNode(3), nullptr);
  EXPECT_EQ(list.findNode("a")->value().value, 4);
  checkStructure(list);
}

TEST(IndexedSkipListTest, AlwaysZeroSourceGrowsHeightByOnePerInsert) {
  EntryList list;
  list.setLevelSource([] { return uint64_t{0}; });
  for (int i = 0; i < 14; ++i) {
    list.insert({i, i});
    const int expected = std::min(i + 2, EntryList::kMaxHeight);
    EXPECT_EQ(list.height(), expected);
    EXPECT_EQ(list.findNode(i)->levels(), expected);
  }
  checkStructure(list);
}

TEST(IndexedSkipListTest, DeletingTheOnlyTopNodeLowersHeightByOne) {
  EntryList list;
  uint64_t next = 1;  // one level
  list.setLevelSource([&] { return next; });
  list.insert({1, 0});
  next = 0;  // as high as allowed: height + 1
  list.insert({2, 0});
  list.insert({3, 0});
  ASSERT_EQ(list.height(), 3);
  // Key 3 alone reaches level 2; key 2 alone reaches level 1 after 3 is gone.
  list.remove(2);
  EXPECT_EQ(list.height(), 3);
  list.remove(3);
  EXPECT_EQ(list.height(), 2);  // level 1 is empty too, yet only one level goes
  checkStructure(list);
}

TEST(IndexedSkipListTest, MatchesMapModelOverRandomOperations) {
  EntryList list;
  std::map<BoxKey, int, bool (*)(const BoxKey&, const BoxKey&)> model(
      [](const BoxKey& a, const BoxKey& b) { return compareBoxKeys(a, b) < 0; });
  std::mt19937_64 rng(42);
  int64_t ascending = 0;
  auto randomKey = [&]() -> BoxKey {
    // Some keys after every other: the append path.
    if (rng() % 8 == 0) return "zz" + std::to_string(1000000 + ascending++ / 2);
    const uint64_t r = rng() % 3000;
    if (r < 1000) return static_cast<int64_t>(r) - 200;
    return "k" + std::to_string(r * 7919 % 3000);
  };
  for (int op = 0; op < 100000; ++op) {
    const BoxKey key = randomKey();
    const int value = static_cast<int>(rng() % 1000);
    switch (rng() % 4) {
      case 0:
      case 1: {
        auto old = list.insert({key, value});
        auto it = model.find(key);
        ASSERT_EQ(old.has_value(), it != model.end());
        if (old) {
          ASSERT_EQ(old->value, it->second);
        }
        model[key] = value;
        break;
      }
      case 2: {
        auto old = list.remove(key);
        auto it = model.find(key);
        ASSERT_EQ(old.has_value(), it != model.end());
        if (old) {
          ASSERT_EQ(old->value, it->second);
          model.erase(it);
        }
        break;
      }
      default: {
        auto* node = list.findNode(key);
        auto it = model.find(key);
        ASSERT_EQ(node != nullptr, it != model.end());
        if (node) {
          ASSERT_EQ(node->value().value, it->second);
        }
        break;
      }
    }
    ASSERT_EQ(list.length(), model.size());
    // Positions: a random one every few operations (finding it in the model
    // walks the map), and every position at each structure check.
    if (!model.empty() && op % 8 == 0) {
      const size_t index = rng() % model.size();
      auto it = std::next(model.begin(), static_cast<std::ptrdiff_t>(index));
      const auto* node = list.nodeAt(static_cast<int64_t>(index));
      ASSERT_EQ(node->key(), it->first) << "op " << op;
      ASSERT_EQ(node->value().value, it->second);
    }
    if (op % 10000 == 0) {
      checkStructure(list);
      int64_t index = 0;
      for (const auto& [key, value] : model) {
        const auto* node = list.nodeAt(index++);
        ASSERT_EQ(node->key(), key) << "op " << op;
        ASSERT_EQ(node->value().value, value);
      }
    }
  }
  checkStructure(list);
  auto it = model.begin();
  for (const Entry& e : list) {
    ASSERT_EQ(e.key, it->first);
    ++it;
  }
}

}  // namespace
}  // namespace vorn
