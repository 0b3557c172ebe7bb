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

// Offers the values of the box, in key order, that the query may select:
// every value, or with a range of creation times (key_time_range.h) the
// record-id keys of that range and every key that is not a record id.
void offerBox(QueryRun& selection, const vorn::Box& box, const Query& query) {
  const std::optional<KeyRange> range =
      box.hasDefaultKeyOrder() ? creationKeyRange(query) : std::nullopt;
  if (!range) {
    for (const vorn::ValueView& value : box.views()) selection.offer(value);
    return;
  }
  const int64_t first = box.lowerBound(vorn::BoxKey(range->from));
  const int64_t last = range->to ? box.lowerBound(vorn::BoxKey(*range->to))
                                 : static_cast<int64_t>(box.length());
  const auto& others = box.nonRecordIdKeys();
  auto other = others.begin();
  const auto offerKey = [&](const vorn::BoxKey& key) { selection.offer(*box.view(key)); };
  for (; other != others.end() && vorn::compareBoxKeys(*other, range->from) < 0; ++other) {
    offerKey(*other);
  }
  for (const vorn::ValueView& value : box.views(first, last)) selection.offer(value);
  while (other != others.end() && range->to && vorn::compareBoxKeys(*other, *range->to) < 0) ++other;
  if (range->to) {
    for (; other != others.end(); ++other) offerKey(*other);
  }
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
