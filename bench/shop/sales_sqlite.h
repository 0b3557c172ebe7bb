// The sales of the open data folder's box "sales" in SQLite, for the
// benchmarks that run SQLite beside the data layer: a table sales(id TEXT
// PRIMARY KEY, createdAt, userId, saleNumber, userName, status, shiftId,
// customerId, data BLOB) with an index on each field the pages ask by
// (createdAt; userId with createdAt; status with createdAt; shiftId;
// customerId; saleNumber; userName), data the sale as the box store
// encodes it; and its rows read back, each decoded and made a Sale just as
// the data layer makes its maps. Header only: the programs that include it
// link SQLite (sorvanta_sqlite_bench).
#ifndef SORVANTA_BENCH_SHOP_SALES_SQLITE_H_
#define SORVANTA_BENCH_SHOP_SALES_SQLITE_H_

#include <sqlite3.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "data/offline_db.h"
#include "data/sales_records.h"
#include "store/byte_reader.h"
#include "store/type_adapters.h"

namespace bench {

inline const vorn::AdapterRegistry& storedAdapters() {
  static const vorn::AdapterRegistry r = vorn::AdapterRegistry::withBuiltIns();
  return r;
}

inline void checkSqlite(sqlite3* db, int rc) {
  if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
    throw std::runtime_error(std::string("sqlite: ") + sqlite3_errmsg(db));
}

// Fills a new table items(id TEXT PRIMARY KEY, data BLOB) of `db`, within
// the caller's transaction, with every product of the box "items" (the data
// layer open on the shop), each as the box store encodes it.
inline void sqliteCopyProducts(sqlite3* db) {
  checkSqlite(db, sqlite3_exec(db, "CREATE TABLE items(id TEXT PRIMARY KEY, data BLOB)", nullptr, nullptr, nullptr));
  sqlite3_stmt* insert = nullptr;
  checkSqlite(db, sqlite3_prepare_v2(db, "INSERT INTO items VALUES(?1, ?2)", -1, &insert, nullptr));
  const vorn::Box::Views items = sorvanta::OfflineDB::box("items")->views();
  for (auto it = items.begin(); it != items.end(); ++it) {
    const vorn::ValueView item = *it;
    const std::string& id = it.key().asString();
    sqlite3_bind_text(insert, 1, id.data(), static_cast<int>(id.size()), SQLITE_TRANSIENT);
    sqlite3_bind_blob(insert, 2, item.data(), static_cast<int>(item.encodedSize()), SQLITE_TRANSIENT);
    checkSqlite(db, sqlite3_step(insert));
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
}

// A new SQLite file at `path` holding every sale of the box "sales" of the
// data layer (which must be open on the shop), indexed.
inline sqlite3* sqliteSalesOf(const std::string& path) {
  sqlite3* db = nullptr;
  checkSqlite(db, sqlite3_open(path.c_str(), &db));
  checkSqlite(db, sqlite3_exec(db,
                               "PRAGMA journal_mode=WAL; PRAGMA synchronous=OFF;"
                               "CREATE TABLE sales(id TEXT PRIMARY KEY, createdAt TEXT, userId TEXT,"
                               " saleNumber TEXT, userName TEXT, status TEXT, shiftId TEXT,"
                               " customerId TEXT, data BLOB);",
                               nullptr, nullptr, nullptr));
  sqlite3_stmt* insert = nullptr;
  checkSqlite(db, sqlite3_prepare_v2(db, "INSERT INTO sales VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)",
                                     -1, &insert, nullptr));
  checkSqlite(db, sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr));
  const auto box = sorvanta::OfflineDB::box("sales");
  const vorn::Box::Views all = box->views();
  for (auto it = all.begin(); it != all.end(); ++it) {
    const vorn::ValueView sale = *it;
    const auto text = [&](int column, const char* field) {
      const std::optional<vorn::ValueView> v = sale.find(field);
      if (!v || !v->isString()) {
        sqlite3_bind_null(insert, column);
        return;
      }
      const std::string_view t = v->text();
      sqlite3_bind_text(insert, column, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
    };
    const std::string& id = it.key().asString();
    sqlite3_bind_text(insert, 1, id.data(), static_cast<int>(id.size()), SQLITE_TRANSIENT);
    text(2, "createdAt");
    text(3, "userId");
    text(4, "saleNumber");
    text(5, "userName");
    text(6, "status");
    text(7, "shiftId");
    text(8, "customerId");
    sqlite3_bind_blob(insert, 9, sale.data(), static_cast<int>(sale.encodedSize()), SQLITE_TRANSIENT);
    checkSqlite(db, sqlite3_step(insert));
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  checkSqlite(db, sqlite3_exec(db,
                               "COMMIT; CREATE INDEX byTime ON sales(createdAt);"
                               "CREATE INDEX byUser ON sales(userId, createdAt);"
                               "CREATE INDEX byStatus ON sales(status, createdAt);"
                               "CREATE INDEX byShift ON sales(shiftId);"
                               "CREATE INDEX byCustomer ON sales(customerId);"
                               "CREATE INDEX byNumber ON sales(saleNumber);"
                               "CREATE INDEX byName ON sales(userName); ANALYZE;",
                               nullptr, nullptr, nullptr));
  return db;
}

// Hands every sale a statement (selecting the data column first) gives to
// take, each decoded and made a Sale.
template <typename Take>
void eachSqliteSale(sqlite3* db, const char* sql, const std::vector<std::string>& args, Take take) {
  sqlite3_stmt* s = nullptr;
  checkSqlite(db, sqlite3_prepare_v2(db, sql, -1, &s, nullptr));
  for (size_t i = 0; i < args.size(); ++i)
    sqlite3_bind_text(s, static_cast<int>(i + 1), args[i].data(), static_cast<int>(args[i].size()),
                      SQLITE_STATIC);
  while (sqlite3_step(s) == SQLITE_ROW) {
    const auto* bytes = static_cast<const uint8_t*>(sqlite3_column_blob(s, 0));
    vorn::ByteReader reader(bytes, static_cast<size_t>(sqlite3_column_bytes(s, 0)), storedAdapters());
    take(sorvanta::Sale::fromJson(reader.read().asMap()));
  }
  sqlite3_finalize(s);
}

// The sales a statement gives, each decoded and made a Sale.
inline std::vector<sorvanta::Sale> sqliteSales(sqlite3* db, const char* sql,
                                               const std::vector<std::string>& args) {
  std::vector<sorvanta::Sale> out;
  eachSqliteSale(db, sql, args, [&](sorvanta::Sale sale) { out.push_back(std::move(sale)); });
  return out;
}

}  // namespace bench

#endif  // SORVANTA_BENCH_SHOP_SALES_SQLITE_H_
