// LocalQuery: a query run in memory over the values of a box of the local
// box store, found through a box opener (OfflineDB::box for the data layer,
// the LAN server's own opener when it runs a client's query body).
#ifndef SORVANTA_DATA_LOCAL_QUERY_H_
#define SORVANTA_DATA_LOCAL_QUERY_H_

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "data/query.h"
#include "store/box.h"

namespace sorvanta {

// Gives the open box of a name, opening it first when needed; throws when
// it cannot be opened.
using BoxOpener = std::function<std::shared_ptr<vorn::Box>(const std::string& box)>;

class LocalQuery : public Query {
 public:
  LocalQuery(std::string box, BoxOpener opener);

  // A query read from a query body (readQueryBody), with the key time
  // field of the box's records (recordTimeField) since the body does not
  // carry one; throws QueryTypeError for a body of the wrong shape.
  static std::unique_ptr<LocalQuery> fromBody(std::string box, BoxOpener opener,
                                              const vorn::Map& body);

  // Opens the box, keeps the values that every condition and search
  // matches, sorts, cuts; completes at once. Only the selected values are
  // decoded. The values read are, of those the query may select, the
  // fewest that one of these gives: the field index (query_plan.h) of an
  // equality or a search, a range of a key time field
  // (Query::keyTimeField), or every value of the box. An index not made
  // yet is made (one read of every record, then kept in memory) only for a
  // query that would otherwise read 8,192 records or more. With an index,
  // an order by the key time field, newest first, and a limit, the reading
  // stops once the records left are too old to enter the window. Errors of
  // the opener, a negative limit (std::out_of_range) and stored values that
  // are not maps with text keys (QueryTypeError) pass to the caller.
  QCoro::Task<std::vector<vorn::Map>> get() override;

  // Hands the selected maps to `take`, one by one, each decoded when its
  // turn comes.
  QCoro::Task<> visit(std::function<void(const vorn::Map&)> take) override;
  // Hands the selected values to `take` as stored, in order; completes at
  // once.
  QCoro::Task<> visitStored(std::function<void(const vorn::ValueView&)> take) override;

  // get, synchronously.
  std::vector<vorn::Map> run() const;
  // The keys of the values that get would give, in its order; nothing is
  // decoded.
  std::vector<vorn::BoxKey> selectKeys() const;

  // Leaves the value under key out, as if the box did not hold it (the LAN
  // server keeps its own configuration from its clients so).
  LocalQuery& hideKey(std::string key);

 private:
  // Opens the box and offers selection the values the query may select.
  std::shared_ptr<vorn::Box> select(QueryRun& selection) const;

  BoxOpener opener_;
  std::optional<std::string> hiddenKey_;
};

}  // namespace sorvanta

#endif  // SORVANTA_DATA_LOCAL_QUERY_H_
