// SQLite computing a report's figures with SQL aggregates, the peer of the
// reports page's load: the shop's sales spread over tables that SQL sums
// directly, each with an index on createdAt, the one field a report asks
// by: sale_rows(createdAt, kept, total), line_rows(createdAt, kept,
// productId, itemName, price, quantity, fractionQty), payment_rows(
// createdAt, kept, name, amount), and products(id PRIMARY KEY, cost).
// `kept` is 0 for a sale refunded in full (the shop's sales have no refund
// records: such a sale keeps nothing, any other keeps everything). One
// query per figure: count and revenue, the top 10 by quantity (named by
// the oldest line), the profit (a join with the products' costs; 30 % of
// the line for a product not stored), the total per payment name.
#ifndef SORVANTA_BENCH_DATA_REPORT_SQL_H_
#define SORVANTA_BENCH_DATA_REPORT_SQL_H_

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "data/offline_db.h"
#include "data/sale_view.h"
#include "sales_sqlite.h"

namespace bench {

struct SqlFigures {
  int64_t count = 0;
  double revenue = 0;
  double profit = 0;
  std::vector<std::pair<std::string, int64_t>> top;
  std::vector<std::pair<std::string, double>> payments;  // by name
};

// Adds the tables to `db` from the open data layer's boxes "sales" and
// "items".
inline void addReportTables(sqlite3* db) {
  checkSqlite(db, sqlite3_exec(db,
                               "BEGIN; CREATE TABLE sale_rows(createdAt TEXT, kept INTEGER, total REAL);"
                               "CREATE TABLE line_rows(createdAt TEXT, kept INTEGER, productId TEXT,"
                               " itemName TEXT, price REAL, quantity INTEGER, fractionQty REAL);"
                               "CREATE TABLE payment_rows(createdAt TEXT, kept INTEGER, name TEXT, amount REAL);"
                               "CREATE TABLE products(id TEXT PRIMARY KEY, cost REAL);",
                               nullptr, nullptr, nullptr));
  sqlite3_stmt *sale = nullptr, *line = nullptr, *payment = nullptr, *product = nullptr;
  checkSqlite(db, sqlite3_prepare_v2(db, "INSERT INTO sale_rows VALUES(?1, ?2, ?3)", -1, &sale, nullptr));
  checkSqlite(db, sqlite3_prepare_v2(db, "INSERT INTO line_rows VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7)", -1,
                                     &line, nullptr));
  checkSqlite(db, sqlite3_prepare_v2(db, "INSERT INTO payment_rows VALUES(?1, ?2, ?3, ?4)", -1, &payment,
                                     nullptr));
  checkSqlite(db, sqlite3_prepare_v2(db, "INSERT INTO products VALUES(?1, ?2)", -1, &product, nullptr));
  const auto bindText = [](sqlite3_stmt* s, int column, std::string_view t) {
    sqlite3_bind_text(s, column, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
  };
  const auto run = [db](sqlite3_stmt* s) {
    checkSqlite(db, sqlite3_step(s));
    sqlite3_reset(s);
  };
  const auto sales = sorvanta::OfflineDB::box("sales")->views();
  for (auto it = sales.begin(); it != sales.end(); ++it) {
    const sorvanta::SaleView view{*it};
    if (view.originalSaleNumber()) continue;
    const std::string_view createdAt = sorvanta::StoredFields(*it, "Sale").text("createdAt");
    const int kept = view.status() != sorvanta::SaleStatus::refunded ? 1 : 0;
    bindText(sale, 1, createdAt);
    sqlite3_bind_int(sale, 2, kept);
    sqlite3_bind_double(sale, 3, view.total());
    run(sale);
    view.forEachLine([&](const sorvanta::SaleLineView& l) {
      bindText(line, 1, createdAt);
      sqlite3_bind_int(line, 2, kept);
      bindText(line, 3, l.productId());
      bindText(line, 4, l.itemName());
      sqlite3_bind_double(line, 5, l.price());
      sqlite3_bind_int64(line, 6, l.quantity());
      if (l.fractionQty()) {
        sqlite3_bind_double(line, 7, *l.fractionQty());
      } else {
        sqlite3_bind_null(line, 7);
      }
      run(line);
    });
    view.forEachPayment([&](const sorvanta::PaymentView& p) {
      bindText(payment, 1, createdAt);
      sqlite3_bind_int(payment, 2, kept);
      bindText(payment, 3, p.name());
      sqlite3_bind_double(payment, 4, p.amount());
      run(payment);
    });
  }
  const auto items = sorvanta::OfflineDB::box("items")->views();
  for (auto it = items.begin(); it != items.end(); ++it) {
    bindText(product, 1, it.key().asString());
    sqlite3_bind_double(product, 2, sorvanta::StoredFields(*it, "Item").number("cost"));
    run(product);
  }
  for (sqlite3_stmt* s : {sale, line, payment, product}) sqlite3_finalize(s);
  checkSqlite(db, sqlite3_exec(db,
                               "COMMIT; CREATE INDEX saleRowsByTime ON sale_rows(createdAt);"
                               "CREATE INDEX lineRowsByTime ON line_rows(createdAt);"
                               "CREATE INDEX paymentRowsByTime ON payment_rows(createdAt); ANALYZE;",
                               nullptr, nullptr, nullptr));
}

// The figures of the sales created from `from` to `to` (local ISO texts,
// both included).
inline SqlFigures sqlReport(sqlite3* db, const std::string& from, const std::string& to) {
  SqlFigures f;
  const auto each = [&](const char* sql, auto take) {
    sqlite3_stmt* s = nullptr;
    checkSqlite(db, sqlite3_prepare_v2(db, sql, -1, &s, nullptr));
    sqlite3_bind_text(s, 1, from.data(), static_cast<int>(from.size()), SQLITE_STATIC);
    sqlite3_bind_text(s, 2, to.data(), static_cast<int>(to.size()), SQLITE_STATIC);
    while (sqlite3_step(s) == SQLITE_ROW) take(s);
    sqlite3_finalize(s);
  };
  const auto text = [](sqlite3_stmt* s, int column) {
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
    return std::string(t ? t : "");
  };
  each("SELECT count(*), total(CASE WHEN kept THEN total END) FROM sale_rows"
       " WHERE createdAt BETWEEN ?1 AND ?2",
       [&](sqlite3_stmt* s) {
         f.count = sqlite3_column_int64(s, 0);
         f.revenue = sqlite3_column_double(s, 1);
       });
  each("SELECT itemName, sum(quantity) AS q, min(createdAt) FROM line_rows"
       " WHERE createdAt BETWEEN ?1 AND ?2 AND kept GROUP BY productId ORDER BY q DESC LIMIT 10",
       [&](sqlite3_stmt* s) { f.top.emplace_back(text(s, 0), sqlite3_column_int64(s, 1)); });
  each("SELECT total(CASE WHEN p.cost IS NULL THEN l.price * l.quantity * 0.3"
       " ELSE l.price * l.quantity - p.cost * l.quantity * coalesce(l.fractionQty, 1) END)"
       " FROM line_rows l LEFT JOIN products p ON p.id = l.productId"
       " WHERE l.createdAt BETWEEN ?1 AND ?2 AND l.kept",
       [&](sqlite3_stmt* s) { f.profit = sqlite3_column_double(s, 0); });
  each("SELECT name, total(CASE WHEN kept THEN amount END) FROM payment_rows"
       " WHERE createdAt BETWEEN ?1 AND ?2 GROUP BY name ORDER BY name",
       [&](sqlite3_stmt* s) { f.payments.emplace_back(text(s, 0), sqlite3_column_double(s, 1)); });
  return f;
}

}  // namespace bench

#endif  // SORVANTA_BENCH_DATA_REPORT_SQL_H_
