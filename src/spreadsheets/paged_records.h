// Every record of a box, read through the data layer in pages (key order),
// with a turn of the event loop between pages: a box of a hundred thousand
// sales is read without holding the window for the whole read.
//
// Keys of record boxes are record ids in creation order, so records added
// while the pages are read come after the ones read and are not met twice.
#ifndef SORVANTA_SPREADSHEETS_PAGED_RECORDS_H_
#define SORVANTA_SPREADSHEETS_PAGED_RECORDS_H_

#include <QCoroTask>
#include <cstdint>
#include <string>
#include <vector>

#include "data/offline_db.h"
#include "data/record_access.h"
#include "spreadsheets/import_sheet.h"

namespace sorvanta {

template <typename R>
QCoro::Task<std::vector<R>> allRecordsInPages(std::string box, int64_t pageSize = 1000) {
  std::vector<R> all;
  for (int64_t offset = 0;;) {
    std::unique_ptr<Query> query = OfflineDB::collection(box);
    query->offset(offset).limit(pageSize);
    record_access::RecordPage<R> page = co_await record_access::selectPage<R>(std::move(query));
    // A record that does not read is passed over (and reported); the next
    // page starts after every map this one read.
    offset += page.read;
    const bool last = static_cast<int64_t>(page.records.size()) < pageSize;
    all.insert(all.end(), std::make_move_iterator(page.records.begin()),
               std::make_move_iterator(page.records.end()));
    if (last) break;
    co_await yieldToEventLoop();
  }
  co_return all;
}

}  // namespace sorvanta

#endif  // SORVANTA_SPREADSHEETS_PAGED_RECORDS_H_
