#include "data/local_query.h"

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

// Offers every value of the box, in key order.
void offerBox(QueryRun& selection, const vorn::Box& box) {
  const auto values = box.values();
  selection.offerRange(values.begin(), values.end());
}

}  // namespace

std::vector<vorn::Map> LocalQuery::run() const {
  QueryRun selection(*this);
  const std::shared_ptr<vorn::Box> box = opener_(this->box());
  offerBox(selection, *box);
  return selection.finish();
}

QCoro::Task<> LocalQuery::visit(std::function<void(const vorn::Map&)> take) {
  QueryRun selection(*this);
  const std::shared_ptr<vorn::Box> box = opener_(this->box());
  offerBox(selection, *box);
  for (const vorn::Map* map : selection.finishInPlace()) take(*map);
  co_return;
}

}  // namespace sorvanta
