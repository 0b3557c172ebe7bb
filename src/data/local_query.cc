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

std::vector<vorn::Map> LocalQuery::run() const {
  QueryRun selection(*this);
  const std::shared_ptr<vorn::Box> box = opener_(this->box());
  for (const vorn::Value& value : box->values()) selection.offer(value);
  return selection.finish();
}

}  // namespace sorvanta
