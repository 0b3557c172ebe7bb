// The shared steps of the typed record access: every repository saves a
// record as put(box, id, toJson()), deletes by id, and turns the maps that
// the data layer gives into records with fromJson. A list passes over a
// map that does not convert (RecordTypeError) and reports it
// (unreadable_records.h), so one damaged or foreign record never empties a
// page; a single record that does not convert throws RecordTypeError to
// the caller.
#ifndef SORVANTA_DATA_RECORD_ACCESS_H_
#define SORVANTA_DATA_RECORD_ACCESS_H_

#include <QCoroTask>

#include <optional>
#include <string>
#include <vector>

#include "data/offline_db.h"
#include "data/record_error.h"
#include "data/unreadable_records.h"
#include "store/value.h"

namespace sorvanta::record_access {

// The records of the maps of box, in order, but for the maps that do not
// convert (passed over and reported).
template <typename R>
std::vector<R> toRecords(const std::string& box, const std::vector<vorn::Map>& maps) {
  std::vector<R> out;
  out.reserve(maps.size());
  SkippedRecords skipped(box);
  for (const auto& m : maps) {
    try {
      out.push_back(R::fromJson(m));
    } catch (const RecordTypeError& e) {
      skipped.add(m, e);
    }
  }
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
  const std::vector<vorn::Map> maps = co_await OfflineDB::getAll(box);
  co_return toRecords<R>(box, maps);
}

// The newest n records, newest first.
template <typename R>
QCoro::Task<std::vector<R>> latest(std::string box, int64_t n) {
  const std::vector<vorn::Map> maps = co_await OfflineDB::latest(box, n);
  co_return toRecords<R>(box, maps);
}

// A page of the records that a query selects, and how many of the query's
// maps it read to make them (those passed over included): where the next
// page's offset lies.
template <typename R>
struct RecordPage {
  std::vector<R> records;
  int64_t read = 0;
};

// The records that a query selects, in its order, but for the maps that do
// not convert (passed over and reported). A query with a limit reads on
// past its window for as many maps as it passed over, so that a page is
// short only where the selection ends.
template <typename R>
QCoro::Task<RecordPage<R>> selectPage(std::unique_ptr<Query> query) {
  RecordPage<R> page;
  SkippedRecords skipped(query->box());
  while (true) {
    int64_t read = 0;
    int64_t passed = 0;
    co_await query->visit([&](const vorn::Map& map) {
      ++read;
      try {
        page.records.push_back(R::fromJson(map));
      } catch (const RecordTypeError& e) {
        ++passed;
        skipped.add(map, e);
      }
    });
    page.read += read;
    const std::optional<int64_t> limit = query->limitCount();
    if (!limit || passed == 0 || read < *limit) break;
    query->offset(query->offsetCount() + read).limit(passed);
  }
  skipped.report();
  co_return page;
}

template <typename R>
QCoro::Task<std::vector<R>> select(std::unique_ptr<Query> query) {
  RecordPage<R> page = co_await selectPage<R>(std::move(query));
  co_return std::move(page.records);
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
