// RemoteStore: the LAN server as a client PC reaches it. In client mode the
// data layer sends every operation here instead of to the local box store;
// the LAN client implements it and is handed to OfflineDB::setRemote.
//
// Every operation waits for the server's reply on the event loop and passes
// on the client's errors (a failed connection, a reply other than success).
#ifndef SORVANTA_DATA_REMOTE_STORE_H_
#define SORVANTA_DATA_REMOTE_STORE_H_

#include <QCoroTask>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/record_writes.h"
#include "store/value.h"

namespace sorvanta {

class RemoteStore {
 public:
  virtual ~RemoteStore() = default;

  // Every value of the box in key order.
  virtual QCoro::Task<std::vector<vorn::Map>> getAll(std::string box) = 0;
  // The value under key, or none.
  virtual QCoro::Task<std::optional<vorn::Map>> get(std::string box, std::string key) = 0;
  virtual QCoro::Task<> put(std::string box, std::string key, vorn::Map value) = 0;
  virtual QCoro::Task<> remove(std::string box, std::string key) = 0;
  virtual QCoro::Task<int64_t> count(std::string box) = 0;
  // The first page of `limit` values, newest first.
  virtual QCoro::Task<std::vector<vorn::Map>> paginate(std::string box, int64_t limit) = 0;
  // The maps that the query body selects on the server (query.h).
  virtual QCoro::Task<std::vector<vorn::Map>> query(std::string box, vorn::Map body) = 0;
  // The answer of the server read (server_reads.h) named by the box and
  // the action to `body`; none when the server knows no such read (a
  // server of an earlier version).
  virtual QCoro::Task<std::optional<vorn::Map>> serverRead(std::string box, std::string action,
                                                          vorn::Map body) = 0;
  // Stores the batch on the server, all or nothing (record_writes.h);
  // throws WriteConflict when a condition fails there.
  virtual QCoro::Task<> write(std::vector<RecordWrite> writes) = 0;
};

}  // namespace sorvanta

#endif  // SORVANTA_DATA_REMOTE_STORE_H_
