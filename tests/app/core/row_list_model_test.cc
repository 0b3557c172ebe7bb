// The list-model base: rows replaced with the fewest changes, checked by
// QAbstractItemModelTester after every step.
#include "app/core/row_list_model.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include "app/qt_app.h"

namespace sorvanta {
namespace {

using Row = RowListModel::Row;

QList<Row> rowsOf(std::initializer_list<std::pair<const char*, int>> rows) {
  QList<Row> list;
  for (const auto& [key, value] : rows) list.append(Row{QString::fromLatin1(key), value});
  return list;
}

std::vector<std::string> keysOf(const RowListModel& model) {
  std::vector<std::string> keys;
  for (int i = 0; i < model.count(); ++i) keys.push_back(model.rowAt(i)[0].toString().toStdString());
  return keys;
}

TEST(RowListModel, ReplacingRowsKeepsTheUnchangedOnesAndNeverResets) {
  testing::qtApp();
  RowListModel model({"id", "qty"});
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
  QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
  QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
  QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
  QSignalSpy moved(&model, &QAbstractItemModel::rowsMoved);
  QSignalSpy count(&model, &RowListModel::countChanged);

  struct Step {
    const char* what;
    QList<Row> rows;
    std::vector<std::string> keys;
    int inserted, removed, moved, changed;
  };
  const std::vector<Step> steps = {
      {"first load", rowsOf({{"a", 1}, {"b", 2}, {"c", 3}}), {"a", "b", "c"}, 3, 0, 0, 0},
      {"same rows: nothing", rowsOf({{"a", 1}, {"b", 2}, {"c", 3}}), {"a", "b", "c"}, 0, 0, 0, 0},
      {"one value changes", rowsOf({{"a", 1}, {"b", 5}, {"c", 3}}), {"a", "b", "c"}, 0, 0, 0, 1},
      {"a row goes, one comes", rowsOf({{"a", 1}, {"c", 3}, {"d", 4}}), {"a", "c", "d"}, 1, 1, 0, 0},
      {"newest first", rowsOf({{"d", 4}, {"c", 3}, {"a", 1}}), {"d", "c", "a"}, 0, 0, 2, 0},
      {"emptied", {}, {}, 0, 1, 0, 0},
  };
  for (const Step& s : steps) {
    inserted.clear();
    removed.clear();
    moved.clear();
    changed.clear();
    model.replaceRows(s.rows);
    EXPECT_EQ(keysOf(model), s.keys) << s.what;
    int insertedRows = 0;
    for (const QList<QVariant>& args : inserted) insertedRows += args[2].toInt() - args[1].toInt() + 1;
    EXPECT_EQ(insertedRows, s.inserted) << s.what;
    EXPECT_EQ(removed.count(), s.removed) << s.what;
    EXPECT_EQ(moved.count(), s.moved) << s.what;
    EXPECT_EQ(changed.count(), s.changed) << s.what;
  }
  EXPECT_EQ(resets.count(), 0);
  EXPECT_EQ(count.count(), 2) << "only the first load and the emptying change the count";
}

TEST(RowListModel, ARunOfNewRowsGoesInAsOneInsertion) {
  testing::qtApp();
  RowListModel model({"id", "qty"});
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  model.replaceRows(rowsOf({{"d", 4}, {"c", 3}, {"a", 1}}));
  QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
  model.replaceRows(rowsOf({{"x", 0}, {"y", 0}, {"d", 4}, {"c", 3}, {"z", 0}, {"a", 1}, {"w", 0}}));
  EXPECT_EQ(keysOf(model), (std::vector<std::string>{"x", "y", "d", "c", "z", "a", "w"}));
  ASSERT_EQ(inserted.count(), 3);
  const auto range = [&](int n) { return std::pair(inserted[n][1].toInt(), inserted[n][2].toInt()); };
  EXPECT_EQ(range(0), std::pair(0, 1));
  EXPECT_EQ(range(1), std::pair(4, 4));
  EXPECT_EQ(range(2), std::pair(6, 6));
}

TEST(RowListModel, RolesComeFromTheTable) {
  testing::qtApp();
  RowListModel model({"page", "labelKey"});
  model.replaceRows({Row{7, QStringLiteral("nav.staff")}});
  EXPECT_EQ(model.roleNames().value(Qt::UserRole + 2), "labelKey");
  EXPECT_EQ(model.data(model.index(0), Qt::UserRole + 1).toInt(), 7);
  EXPECT_EQ(model.value(0, "labelKey").toString(), "nav.staff");
  EXPECT_FALSE(model.value(1, "page").isValid());
  EXPECT_FALSE(model.value(0, "nope").isValid());
}

}  // namespace
}  // namespace sorvanta
