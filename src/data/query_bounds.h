// The size of a query that another PC may ask this one to run. A query
// body comes from the network; run as it is, one with thousands of
// conditions, repeated field names or list values would hold the event
// loop for seconds over a shop's boxes. Within these bounds a query over
// thousands of records runs in a few milliseconds; the application's own
// queries stay far below them.
#ifndef SORVANTA_DATA_QUERY_BOUNDS_H_
#define SORVANTA_DATA_QUERY_BOUNDS_H_

#include <cstddef>
#include <stdexcept>

#include "data/query.h"

namespace sorvanta {

struct QueryBounds {
  size_t maxConditions = 16;
  size_t maxSearches = 4;
  size_t maxSearchFields = 8;  // field names of one search
  // Values inside the conditions' values, in all: the items of whereIn and
  // whereNotIn lists, and every list item and map entry nested in a
  // comparison value.
  size_t maxConditionValues = 1000;
  size_t maxTextBytes = 4096;  // a field name, a search text, a text value
};

// A query beyond its bounds; what() says which.
class QueryTooLarge : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Throws QueryTooLarge when query goes beyond bounds.
void checkQueryBounds(const Query& query, const QueryBounds& bounds = {});

}  // namespace sorvanta

#endif  // SORVANTA_DATA_QUERY_BOUNDS_H_
