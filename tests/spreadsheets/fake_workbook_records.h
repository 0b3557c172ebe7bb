// In-memory record access for the workbook services: the stored records in
// a vector (a save replaces the record of the same id or appends), every
// save counted, and a save that fails when a test says so. A save of
// several records stores all of them or, when one fails, none.
#ifndef SORVANTA_TESTS_SPREADSHEETS_FAKE_WORKBOOK_RECORDS_H_
#define SORVANTA_TESTS_SPREADSHEETS_FAKE_WORKBOOK_RECORDS_H_

#include <QCoroTask>
#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "spreadsheets/category_workbook.h"
#include "spreadsheets/customer_workbook.h"
#include "spreadsheets/product_workbook.h"
#include "spreadsheets/zip_fixture.h"

namespace sorvanta::testing {

template <class R>
struct FakeBox {
  std::vector<R> stored;
  int saves = 0;
  int batches = 0;  // saves of several records that stored them
  // A save of a record for which this is true throws.
  std::function<bool(const R&)> failWhen;

  std::function<QCoro::Task<std::vector<R>>()> getAll() {
    // A copy: QCoro's co_return moves from the expression it is given.
    return [this]() -> QCoro::Task<std::vector<R>> {
      std::vector<R> copy = stored;
      co_return copy;
    };
  }
  std::function<QCoro::Task<void>(R)> save() {
    return [this](R record) -> QCoro::Task<void> {
      if (failWhen && failWhen(record)) throw std::runtime_error("disk full");
      store(std::move(record));
      co_return;
    };
  }
  void store(R record) {
    ++saves;
    auto it = std::find_if(stored.begin(), stored.end(), [&](const R& r) { return r.id == record.id; });
    if (it != stored.end()) {
      *it = std::move(record);
    } else {
      stored.push_back(std::move(record));
    }
  }
  std::function<QCoro::Task<void>(std::vector<R>)> saveAll() {
    return [this](std::vector<R> records) -> QCoro::Task<void> {
      if (failWhen && std::any_of(records.begin(), records.end(), failWhen)) {
        throw std::runtime_error("disk full");
      }
      ++batches;
      for (R& r : records) store(std::move(r));
      co_return;
    };
  }
  const R* named(const std::string& name) const {
    auto it = std::find_if(stored.begin(), stored.end(), [&](const R& r) { return r.name == name; });
    return it == stored.end() ? nullptr : &*it;
  }
};

struct FakeCatalog {
  FakeBox<Category> categories;
  FakeBox<Customer> customers;
  FakeBox<Item> items;

  CategoryWorkbookRecords categoryRecords() { return {categories.getAll(), categories.save()}; }
  CustomerWorkbookRecords customerRecords() { return {customers.getAll(), customers.save()}; }
  ProductWorkbookRecords productRecords() {
    return {items.getAll(), categories.getAll(), items.save(), categories.save(), items.saveAll()};
  }
};

// A workbook with one sheet of inline-string rows.
inline xlsx::Workbook sheetWorkbook(const std::string& sheetName,
                                    const std::vector<std::vector<std::string>>& rows) {
  return xlsx::readWorkbook(zipParts(oneSheetParts(sheetName, inlineRows(rows))));
}

// A workbook with one sheet of hand-written rows (XML).
inline xlsx::Workbook rawSheetWorkbook(const std::string& sheetName, const std::string& rowsXml) {
  return xlsx::readWorkbook(zipParts(oneSheetParts(sheetName, rowsXml)));
}

}  // namespace sorvanta::testing

#endif  // SORVANTA_TESTS_SPREADSHEETS_FAKE_WORKBOOK_RECORDS_H_
