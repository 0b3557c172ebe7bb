// The boxes "shifts", "sales" and "cash_movements" in memory for the shift
// controller's tests, with switches that make a read or a write fail, call
// counters, and a gate that holds history reads until it is released.
#ifndef SORVANTA_TESTS_SHIFTS_FAKE_SHIFT_RECORDS_H_
#define SORVANTA_TESTS_SHIFTS_FAKE_SHIFT_RECORDS_H_

#include <QCoroTask>

#include <algorithm>
#include <coroutine>
#include <stdexcept>
#include <vector>

#include "shifts/shift_records.h"

namespace sorvanta::testing {

// Reads wait at a closed gate; release() opens it and resumes them.
struct Gate {
  bool open = true;
  std::vector<std::coroutine_handle<>> waiting;

  struct Wait {
    Gate* gate;
    bool await_ready() const noexcept { return gate->open; }
    void await_suspend(std::coroutine_handle<> h) { gate->waiting.push_back(h); }
    void await_resume() const noexcept {}
  };
  Wait wait() { return Wait{this}; }
  void release() {
    open = true;
    std::vector<std::coroutine_handle<>> resumed = std::move(waiting);
    for (auto h : resumed) h.resume();
  }
};

struct FakeShop {
  std::vector<CashRegister> shifts;  // in key order
  std::vector<Sale> sales;
  std::vector<CashMovement> movements;
  bool failHistory = false;
  bool failFind = false;
  bool failSales = false;
  bool failMovements = false;
  bool failSaveShift = false;
  bool failSaveMovement = false;
  int historyReads = 0;
  int shiftSaves = 0;
  Gate gate;

  const CashRegister* shift(const std::string& id) const {
    for (const CashRegister& s : shifts)
      if (s.id == id) return &s;
    return nullptr;
  }
};

template <class R>
std::vector<R> newestFirst(std::vector<R> records) {
  std::stable_sort(records.begin(), records.end(),
                   [](const R& a, const R& b) { return a.createdAt > b.createdAt; });
  return records;
}

inline ShiftRecords recordsOver(FakeShop* shop) {
  ShiftRecords r;
  // Copies in co_return: QCoro moves from a non-const lvalue.
  r.latestShifts = [shop]() -> QCoro::Task<std::vector<CashRegister>> {
    ++shop->historyReads;
    co_await shop->gate.wait();
    if (shop->failHistory) throw std::runtime_error("history unreadable");
    std::vector<CashRegister> all(shop->shifts.rbegin(), shop->shifts.rend());
    co_return all;
  };
  r.shiftsOfUser = [shop](std::string userId) -> QCoro::Task<std::vector<CashRegister>> {
    ++shop->historyReads;
    co_await shop->gate.wait();
    if (shop->failHistory) throw std::runtime_error("history unreadable");
    std::vector<CashRegister> mine;
    for (const CashRegister& s : shop->shifts)
      if (s.userId == userId) mine.push_back(s);
    co_return mine;
  };
  r.findShift = [shop](std::string id) -> QCoro::Task<std::optional<vorn::Map>> {
    if (shop->failFind) throw std::runtime_error("shifts unreadable");
    const CashRegister* s = shop->shift(id);
    co_return s ? std::optional<vorn::Map>(s->toJson()) : std::nullopt;
  };
  r.saveShift = [shop](CashRegister shift) -> QCoro::Task<void> {
    if (shop->failSaveShift) throw std::runtime_error("disk full");
    ++shop->shiftSaves;
    for (CashRegister& held : shop->shifts) {
      if (held.id == shift.id) {
        held = shift;
        co_return;
      }
    }
    shop->shifts.push_back(shift);
  };
  r.replaceShift = [shop](CashRegister shift, vorn::Map read) -> QCoro::Task<void> {
    if (shop->failSaveShift) throw std::runtime_error("disk full");
    for (CashRegister& held : shop->shifts) {
      if (held.id != shift.id) continue;
      if (held.toJson() != read) throw WriteConflict("shifts", held.id, held.toJson());
      ++shop->shiftSaves;
      held = shift;
      co_return;
    }
    throw WriteConflict("shifts", shift.id, std::nullopt);
  };
  // Every sale of the box: the figures count each where it belongs.
  r.moneyOfShift = [shop](std::string) -> QCoro::Task<std::vector<Sale>> {
    if (shop->failSales) throw std::runtime_error("sales unreadable");
    std::vector<Sale> all = shop->sales;
    co_return newestFirst(std::move(all));
  };
  r.movementsOfShift = [shop](std::string id) -> QCoro::Task<std::vector<CashMovement>> {
    if (shop->failMovements) throw std::runtime_error("movements unreadable");
    std::vector<CashMovement> of;
    for (const CashMovement& m : shop->movements)
      if (m.shiftId == id) of.push_back(m);
    co_return newestFirst(std::move(of));
  };
  r.saveMovement = [shop](CashMovement m) -> QCoro::Task<void> {
    if (shop->failSaveMovement) throw std::runtime_error("disk full");
    shop->movements.push_back(m);
    co_return;
  };
  return r;
}

}  // namespace sorvanta::testing

#endif  // SORVANTA_TESTS_SHIFTS_FAKE_SHIFT_RECORDS_H_
