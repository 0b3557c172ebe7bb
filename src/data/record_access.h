// The shared steps of the typed record access: every repository saves a
// record as put(box, id, toJson()), deletes by id, and turns the maps that
// the data layer gives into records with fromJson (a map that does not
// convert throws RecordTypeError, which passes to the caller).
#ifndef SORVANTA_DATA_RECORD_ACCESS_H_
#define SORVANTA_DATA_RECORD_ACCESS_H_

#include <QCoroTask>

#include <optional>
#include <string>
#include <vector>

#include "data/offline_db.h"
#include "store/value.h"

namespace sorvanta::record_access {

template <typename R>
std::vector<R> toRecords(const std::vector<vorn::Map>& maps) {
  std::vector<R> out;
  out.reserve(maps.size());
  for (const auto& m : maps) out.push_back(R::fromJson(m));
  return out;
}

template <typename R>
std::optional<R> toRecord(const std::optional<vorn::Map>& map) {
  if (!map) return std::nullopt;
  return R::fromJson(*map);
}

// Every record of the box, in key order (oldest first).
template <typename R>
QCoro::Task<std::vector<R>> getAll(std::string box) {
  co_return toRecords<R>(co_await OfflineDB::getAll(std::move(box)));
}

// The newest n records, newest first.
template <typename R>
QCoro::Task<std::vector<R>> latest(std::string box, int64_t n) {
  co_return toRecords<R>(co_await OfflineDB::latest(std::move(box), n));
}

// The records that a query selects, in its order.
template <typename R>
QCoro::Task<std::vector<R>> select(std::unique_ptr<Query> query) {
  std::vector<R> out;
  co_await query->visit([&out](const vorn::Map& map) { out.push_back(R::fromJson(map)); });
  co_return out;
}

// The first record that a query selects (its limit set to 1), or none.
template <typename R>
QCoro::Task<std::optional<R>> first(std::unique_ptr<Query> query) {
  query->limit(1);
  std::vector<R> records = co_await select<R>(std::move(query));
  if (records.empty()) co_return std::nullopt;
  co_return std::move(records.front());
}

template <typename R>
QCoro::Task<> save(std::string box, R record) {
  co_await OfflineDB::put(std::move(box), record.id, record.toJson());
}

// Every record under its id, as OfflineDB::putAll stores them.
template <typename R>
QCoro::Task<> saveAll(std::string box, std::vector<R> records) {
  std::vector<std::pair<std::string, vorn::Map>> entries;
  entries.reserve(records.size());
  for (const R& r : records) entries.emplace_back(r.id, r.toJson());
  co_await OfflineDB::putAll(std::move(box), std::move(entries));
}

}  // namespace sorvanta::record_access

#endif  // SORVANTA_DATA_RECORD_ACCESS_H_
