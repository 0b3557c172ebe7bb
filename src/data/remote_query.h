// RemoteQuery: a query that a client PC sends to the LAN server as its body
// (Query::toBody); the server reads the body into a LocalQuery and runs it
// on its own box, so the result is the one a local query would give there.
// A remote query never opens a local box.
#ifndef SORVANTA_DATA_REMOTE_QUERY_H_
#define SORVANTA_DATA_REMOTE_QUERY_H_

#include "data/query.h"
#include "data/remote_store.h"

namespace sorvanta {

class RemoteQuery : public Query {
 public:
  // remote must outlive the query.
  RemoteQuery(std::string box, RemoteStore& remote) : Query(std::move(box)), remote_(remote) {}

  // RemoteStore::query with the box and the body; its errors pass on.
  QCoro::Task<std::vector<vorn::Map>> get() override {
    co_return co_await remote_.query(box(), toBody());
  }

 private:
  RemoteStore& remote_;
};

}  // namespace sorvanta

#endif  // SORVANTA_DATA_REMOTE_QUERY_H_
