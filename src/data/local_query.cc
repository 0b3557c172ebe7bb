#include "data/local_query.h"

#include "data/key_time_range.h"
#include "store/key_order.h"

namespace sorvanta {

LocalQuery::LocalQuery(std::string box, BoxOpener opener)
    : Query(std::move(box)), opener_(std::move(opener)) {}

std::unique_ptr<LocalQuery> LocalQuery::fromBody(std::string box, BoxOpener opener,
                                                 const vorn::Map& body) {
  auto query = std::make_unique<LocalQuery>(std::move(box), std::move(opener));
  readQueryBody(body, *query);
  return query;
}

QCoro::Task<std::vector<vorn::Map>> LocalQuery::get() { co_return run(); }

namespace {

// Offers the values of [begin, end). The values lie apart in the mapped box
// file, and a filter reads a few fields near the start of each: fetching
// the first bytes of the values some places ahead keeps it from waiting on
// memory at every one.
void offerRange(QueryRun& selection, vorn::Box::Views::iterator begin,
                vorn::Box::Views::iterator end) {
  constexpr int kAhead = 8;
  const auto fetch = [](vorn::Box::Views::iterator it) {
    const std::span<const uint8_t> bytes = it.storedBytes();
    for (size_t at = 0; at < bytes.size() && at < 256; at += 64) __builtin_prefetch(bytes.data() + at);
  };
  vorn::Box::Views::iterator ahead = begin;
  for (int i = 0; i < kAhead && ahead != end; ++i, ++ahead) fetch(ahead);
  for (; begin != end; ++begin) {
    if (ahead != end) fetch(ahead++);
    selection.offer(*begin);
  }
}

// Offers the values of the box, in key order, that the query may select:
// every value, or with a range of creation times (key_time_range.h) the
// record-id keys of that range and every key that is not a record id.
void offerBox(QueryRun& selection, const vorn::Box& box, const Query& query) {
  const std::optional<KeyRange> range =
      box.hasDefaultKeyOrder() ? creationKeyRange(query) : std::nullopt;
  if (!range) {
    const vorn::Box::Views all = box.views();
    offerRange(selection, all.begin(), all.end());
    return;
  }
  const int64_t first = box.lowerBound(vorn::BoxKey(range->from));
  const bool bounded = !range->to.empty();
  const int64_t last = bounded ? box.lowerBound(vorn::BoxKey(range->to))
                               : static_cast<int64_t>(box.length());
  const auto& others = box.nonRecordIdKeys();
  auto other = others.begin();
  const auto offerKey = [&](const vorn::BoxKey& key) { selection.offer(*box.view(key)); };
  for (; other != others.end() && vorn::compareBoxKeys(*other, range->from) < 0; ++other) {
    offerKey(*other);
  }
  const vorn::Box::Views inRange = box.views(first, last);
  offerRange(selection, inRange.begin(), inRange.end());
  if (!bounded) return;  // the range reached the last key
  while (other != others.end() && vorn::compareBoxKeys(*other, range->to) < 0) ++other;
  for (; other != others.end(); ++other) offerKey(*other);
}

}  // namespace

std::vector<vorn::Map> LocalQuery::run() const {
  QueryRun selection(*this);
  const std::shared_ptr<vorn::Box> box = opener_(this->box());
  offerBox(selection, *box, *this);
  return selection.finish();
}

QCoro::Task<> LocalQuery::visit(std::function<void(const vorn::Map&)> take) {
  for (const vorn::Map& map : run()) take(map);
  co_return;
}

}  // namespace sorvanta
