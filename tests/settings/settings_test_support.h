// Shared parts of the settings list tests: a box in memory with switchable
// failures, and the snackbar messages shown during a test.
#ifndef SORVANTA_TESTS_SETTINGS_SETTINGS_TEST_SUPPORT_H_
#define SORVANTA_TESTS_SETTINGS_SETTINGS_TEST_SUPPORT_H_

#include <QObject>
#include <QString>
#include <QTest>
#include <gtest/gtest.h>

#include <QCoroTask>
#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/core/notification_center.h"
#include "app/qt_app.h"

namespace sorvanta::testing {

// Records of one box in memory, in key order (a new record goes last).
template <typename R>
struct FakeBox {
  std::vector<R> records;
  bool failLoad = false;
  bool failRemove = false;
  int failSaveAt = -1;      // the save with this number (from 1) throws
  std::vector<R> saved;     // every save that went through, in order

  QCoro::Task<std::vector<R>> getAll() {
    if (failLoad) throw std::runtime_error("box unreadable");
    co_return std::vector<R>(records);
  }
  QCoro::Task<void> save(R record) {
    if (static_cast<int>(saved.size()) + 1 == failSaveAt) {
      failSaveAt = -1;
      throw std::runtime_error("disk full");
    }
    saved.push_back(record);
    for (R& held : records) {
      if (held.id == record.id) {
        held = record;
        co_return;
      }
    }
    records.push_back(record);
  }
  QCoro::Task<void> remove(std::string id) {
    if (failRemove) throw std::runtime_error("disk full");
    std::erase_if(records, [&](const R& r) { return r.id == id; });
    co_return;
  }
  const R* find(const std::string& id) const {
    for (const R& r : records) {
      if (r.id == id) return &r;
    }
    return nullptr;
  }
};

// Collects the message of every snackbar shown while it lives.
class ShownMessages {
 public:
  ShownMessages() {
    qtApp();
    auto& center = NotificationCenter::instance();
    center.setTiming(0, 0);
    QObject::connect(&center, &NotificationCenter::changed, &context_, [this, &center] {
      if (center.showing() && (!wasShowing_ || center.message() != shown_.back())) {
        shown_.push_back(center.message());
      }
      wasShowing_ = center.showing();
    });
  }

  // Every message, once the queue has shown every waiting bar.
  const std::vector<QString>& all() {
    auto& center = NotificationCenter::instance();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !center.active(); }, 2000));
    return shown_;
  }
  QString last() { return all().empty() ? QString() : all().back(); }

 private:
  QObject context_;
  std::vector<QString> shown_;
  bool wasShowing_ = false;
};

}  // namespace sorvanta::testing

#endif  // SORVANTA_TESTS_SETTINGS_SETTINGS_TEST_SUPPORT_H_
