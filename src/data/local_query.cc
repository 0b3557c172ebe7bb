#include "data/local_query.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <queue>

#include "data/key_time_range.h"
#include "data/query_plan.h"
#include "store/key_order.h"

namespace sorvanta {

LocalQuery::LocalQuery(std::string box, BoxOpener opener)
    : Query(std::move(box)), opener_(std::move(opener)) {}

std::unique_ptr<LocalQuery> LocalQuery::fromBody(std::string box, BoxOpener opener,
                                                 const vorn::Map& body) {
  auto query = std::make_unique<LocalQuery>(std::move(box), std::move(opener));
  readQueryBody(body, *query);
  if (const std::optional<std::string_view> time = recordTimeField(query->box())) {
    query->keyTimeField(std::string(*time));
  }
  return query;
}

QCoro::Task<std::vector<vorn::Map>> LocalQuery::get() { co_return run(); }

LocalQuery& LocalQuery::hideKey(std::string key) {
  hiddenKey_ = std::move(key);
  return *this;
}

namespace {

using Node = vorn::FrameList::Node;

// A query that would read fewer records than this without an index makes
// none.
constexpr size_t kMakeIndexReads = 8192;

// Lets a long pass over the values of a box hold a stretch of the box
// file in memory at a time, not all it reads: once the values read one
// close to the other since the last release add up to kReleaseStretch
// bytes, the box may drop the pages they lie in (Box::releasePages);
// values read again later come from the file. A pass that has moved
// through kDenseRun such values asks for the pages ahead a kFetch at a
// time (Box::fetchPages), on the side it is moving to. Values far apart
// (the records an index gives) are read where they lie and kept mapped,
// as the pages of a few records each.
class ReadStretch {
 public:
  explicit ReadStretch(const vorn::Box& box) : box_(box) {}
  // Before the value at bytes is read.
  void reading(std::span<const uint8_t> bytes) {
    const auto from = reinterpret_cast<uintptr_t>(bytes.data());
    const uintptr_t to = from + bytes.size();
    const bool near = previous_ != 0 && (from > previous_ ? from - previous_ : previous_ - from) < kNear;
    run_ = near ? run_ + 1 : 0;
    if (run_ >= kDenseRun && (from < fetchedFrom_ || to > fetchedTo_)) {
      const bool down = from < previous_;
      fetchedFrom_ = down ? (to > kFetch ? to - kFetch : 0) : from;
      fetchedTo_ = down ? to : from + kFetch;
      box_.fetchPages(reinterpret_cast<const void*>(fetchedFrom_), reinterpret_cast<const void*>(fetchedTo_));
    }
    previous_ = from;
    if (!near) from_ = to_ = touched_ = 0;
    touched_ += bytes.size();
    if (from_ == 0) {
      from_ = from;
      to_ = to;
    } else {
      from_ = std::min(from_, from);
      to_ = std::max(to_, to);
    }
    if (touched_ < kReleaseStretch) return;
    box_.releasePages(reinterpret_cast<const void*>(from_), reinterpret_cast<const void*>(to_));
    from_ = to_ = 0;
    touched_ = 0;
  }
  void reading(const vorn::ValueView& value) { reading({value.data(), value.bufferSize()}); }

 private:
  static constexpr uintptr_t kReleaseStretch = uintptr_t{4} << 20;
  static constexpr uintptr_t kFetch = uintptr_t{1} << 20;
  static constexpr uintptr_t kNear = uintptr_t{32} << 10;
  static constexpr size_t kDenseRun = 1024;
  const vorn::Box& box_;
  uintptr_t from_ = 0, to_ = 0;
  uintptr_t touched_ = 0;
  uintptr_t previous_ = 0;
  size_t run_ = 0;
  uintptr_t fetchedFrom_ = 0, fetchedTo_ = 0;
};

// Offers the values of [begin, end) but the hidden one. The values lie
// apart in the mapped box file, and a filter reads a few fields near the
// start of each: fetching the first bytes of the values some places ahead
// keeps it from waiting on memory at every one.
void offerRange(QueryRun& selection, const vorn::Box& box, vorn::Box::Views::iterator begin,
                vorn::Box::Views::iterator end, const vorn::BoxKey* hidden) {
  ReadStretch stretch(box);
  constexpr int kAhead = 8;
  const auto fetch = [](vorn::Box::Views::iterator it) {
    const std::span<const uint8_t> bytes = it.storedBytes();
    for (size_t at = 0; at < bytes.size() && at < 256; at += 64) __builtin_prefetch(bytes.data() + at);
  };
  vorn::Box::Views::iterator ahead = begin;
  for (int i = 0; i < kAhead && ahead != end; ++i, ++ahead) fetch(ahead);
  for (; begin != end; ++begin) {
    if (ahead != end) fetch(ahead++);
    if (hidden == nullptr || begin.key() != *hidden) {
      stretch.reading(begin.storedBytes());
      selection.offer(*begin, &begin.key());
    }
  }
}

// Offers the values, in key order, that a range of creation times
// (key_time_range.h) can hold: the record-id keys of that range and every
// key that is not a record id.
void offerKeyRange(QueryRun& selection, const vorn::Box& box, const KeyRange& range,
                   int64_t first, int64_t last, const vorn::BoxKey* hidden) {
  const auto& others = box.nonRecordIdKeys();
  auto other = others.begin();
  const auto offerKey = [&](const vorn::BoxKey& key) {
    if (hidden == nullptr || key != *hidden) selection.offer(*box.view(key), &key);
  };
  for (; other != others.end() && vorn::compareBoxKeys(*other, range.from) < 0; ++other) {
    offerKey(*other);
  }
  const vorn::Box::Views inRange = box.views(first, last);
  offerRange(selection, box, inRange.begin(), inRange.end(), hidden);
  if (range.to.empty()) return;  // the range reached the last key
  while (other != others.end() && vorn::compareBoxKeys(*other, range.to) < 0) ++other;
  for (; other != others.end(); ++other) offerKey(*other);
}

// The creation second that a record-id key begins with.
int64_t keySecond(const vorn::BoxKey& key) {
  int64_t second = 0;
  for (char c : std::string_view(key.asString()).substr(0, 8)) {
    second = second * 16 + (c <= '9' ? c - '0' : c - 'a' + 10);
  }
  return second;
}

// The number of records a query keeps when it orders by its key time
// field, newest first, and has a limit (the offset's records and the
// limit's); none for any other query.
std::optional<size_t> newestWindow(const Query& query) {
  const auto& order = query.orderByField();
  const auto& time = query.keyTimeFieldName();
  const auto& limit = query.limitCount();
  if (!order || !time || *order != *time || !query.isDescending() || !limit || *limit < 0) {
    return std::nullopt;
  }
  const auto cap = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
  const uint64_t window = static_cast<uint64_t>(*limit) + static_cast<uint64_t>(query.offsetCount());
  return static_cast<size_t>(std::min(window, cap));
}

// For a query that keeps the `window` newest records by its key time
// field: the first of nodes (key order) from which on the records must be
// read. Walks from the newest record back, keeping the creation seconds of
// the `window` newest that pass; once they are that many, a record id
// whose second, widened by the margin that the key time field allows
// (key_time_range.h), lies before the oldest of them starts the part that
// cannot enter the window: every earlier record id begins with a second
// no later. Keys that are no record ids are read wherever they lie.
size_t firstToRead(QueryRun& selection, const vorn::Box& box, std::span<const Node* const> nodes,
                   const Query& query, size_t window, const vorn::BoxKey* hidden) {
  std::priority_queue<int64_t, std::vector<int64_t>, std::greater<>> newest;
  const std::string& field = *query.orderByField();
  for (size_t i = nodes.size(); i-- > 0;) {
    const vorn::StoredFrame& frame = nodes[i]->value();
    if (!vorn::isRecordIdKey(frame.key)) continue;
    if (newest.size() == window && keySecond(frame.key) + kKeyTimeMarginSeconds < newest.top()) {
      return i + 1;
    }
    if (&frame.key == hidden) continue;
    const vorn::ValueView value = frame.value.view(box.adapters());
    if (!selection.matches(value)) continue;
    const std::optional<vorn::ValueView> time = value.find(field);
    if (!time || !time->isString()) continue;
    if (const std::optional<int64_t> second = creationTextSeconds(time->text())) {
      newest.push(*second);
      if (newest.size() > window) newest.pop();
    }
  }
  return 0;
}

void offerNodes(QueryRun& selection, const vorn::Box& box, std::span<const Node* const> nodes,
                const Query& query, const vorn::BoxKey* hidden) {
  size_t first = 0;
  const std::optional<size_t> window = newestWindow(query);
  // Record ids begin with their second only in the default key order.
  if (window && box.hasDefaultKeyOrder()) {
    first = firstToRead(selection, box, nodes, query, *window, hidden);
  }
  if (first > 0) {
    // The keys that are no record ids and lie before the part read: the
    // box's (a superset of the nodes' there, and the query tests each).
    const vorn::BoxKey& start = nodes[first - 1]->key();
    for (const vorn::BoxKey& key : box.nonRecordIdKeys()) {
      if (vorn::compareBoxKeys(key, start) > 0) break;
      if (hidden == nullptr || key != *hidden) selection.offer(*box.view(key), &key);
    }
  }
  ReadStretch stretch(box);
  for (size_t i = first; i < nodes.size(); ++i) {
    const vorn::StoredFrame& frame = nodes[i]->value();
    if (&frame.key == hidden) continue;
    stretch.reading(frame.value.bytes());
    selection.offer(frame.value.view(box.adapters()), &frame.key);
  }
}

}  // namespace

std::shared_ptr<vorn::Box> LocalQuery::select(QueryRun& selection) const {
  std::shared_ptr<vorn::Box> box = opener_(this->box());
  const vorn::BoxKey* hidden = nullptr;
  if (hiddenKey_) {
    if (const vorn::StoredFrame* frame = box->frameOf(vorn::BoxKey(*hiddenKey_))) hidden = &frame->key;
  }
  const std::optional<KeyRange> range =
      box->hasDefaultKeyOrder() ? creationKeyRange(*this) : std::nullopt;
  int64_t first = 0;
  auto last = static_cast<int64_t>(box->length());
  if (range) {
    first = box->lowerBound(vorn::BoxKey(range->from));
    if (!range->to.empty()) last = box->lowerBound(vorn::BoxKey(range->to));
  }
  const size_t reads = static_cast<size_t>(last - first) + (range ? box->nonRecordIdKeys().size() : 0);
  // The records an index gives lie apart in the file: they are read only
  // when they are well fewer than the others. Making an index reads every
  // record once: a query that reads few anyway (a day of sales, the
  // checkout's look-up of a sale number) uses only the indexes made.
  const bool makeIndexes = reads >= kMakeIndexReads;
  if (const std::optional<Candidates> nodes =
          indexedCandidates(*this, *box, reads / 2 + 1, makeIndexes)) {
    offerNodes(selection, *box, nodes->nodes(), *this, hidden);
  } else if (range) {
    offerKeyRange(selection, *box, *range, first, last, hidden);
  } else {
    const vorn::Box::Views all = box->views();
    offerRange(selection, *box, all.begin(), all.end(), hidden);
  }
  return box;
}

std::vector<vorn::Map> LocalQuery::run() const {
  QueryRun selection(*this);
  const std::shared_ptr<vorn::Box> box = select(selection);
  return selection.finish();
}

std::vector<vorn::BoxKey> LocalQuery::selectKeys() const {
  QueryRun selection(*this);
  selection.keepKeys();
  const std::shared_ptr<vorn::Box> box = select(selection);
  return selection.finishKeys();
}

QCoro::Task<> LocalQuery::visit(std::function<void(const vorn::Map&)> take) {
  QueryRun selection(*this);
  const std::shared_ptr<vorn::Box> box = select(selection);
  ReadStretch stretch(*box);
  for (const vorn::ValueView& value : selection.finishViews()) {
    stretch.reading(value);
    take(toRecordMap(value.decode()));
  }
  co_return;
}

QCoro::Task<> LocalQuery::visitStored(std::function<void(const vorn::ValueView&)> take) {
  QueryRun selection(*this);
  const std::shared_ptr<vorn::Box> box = select(selection);
  ReadStretch stretch(*box);
  for (const vorn::ValueView& value : selection.finishViews()) {
    stretch.reading(value);
    take(value);
  }
  co_return;
}

}  // namespace sorvanta
