// LocalQuery: a query run in memory over the values of a box of the local
// box store, found through a box opener (OfflineDB::box for the data layer,
// the LAN server's own opener when it runs a client's query body).
#ifndef SORVANTA_DATA_LOCAL_QUERY_H_
#define SORVANTA_DATA_LOCAL_QUERY_H_

#include <functional>
#include <memory>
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

  // A query read from a query body (readQueryBody); throws QueryTypeError
  // for a body of the wrong shape.
  static std::unique_ptr<LocalQuery> fromBody(std::string box, BoxOpener opener,
                                              const vorn::Map& body);

  // Opens the box, keeps the values that every condition and search
  // matches, sorts, cuts; completes at once. Only the selected values are
  // decoded; with a key time field (Query::keyTimeField) a range on it
  // reads only the keys that can hold it. Errors of the opener, a negative
  // limit (std::out_of_range) and stored values that are not maps with text
  // keys (QueryTypeError) pass to the caller.
  QCoro::Task<std::vector<vorn::Map>> get() override;

  // Hands the selected maps to `take`, one by one.
  QCoro::Task<> visit(std::function<void(const vorn::Map&)> take) override;

  // get, synchronously.
  std::vector<vorn::Map> run() const;

 private:
  BoxOpener opener_;
};

}  // namespace sorvanta

#endif  // SORVANTA_DATA_LOCAL_QUERY_H_
