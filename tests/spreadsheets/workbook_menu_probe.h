// WorkbookMenuProbe (import Sorvanta.TestWorkbooks): a page's workbook
// actions over operations that only count their starts, for the Qt Quick
// tests of the import and export menus. It also notes whether the menu's
// dialog was still open when an action started, and saves screenshots in
// both themes when SORVANTA_SHOTS_DIR is set.
#ifndef SORVANTA_TESTS_SPREADSHEETS_WORKBOOK_MENU_PROBE_H_
#define SORVANTA_TESTS_SPREADSHEETS_WORKBOOK_MENU_PROBE_H_

#include <QDir>
#include <QImage>
#include <QObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>
#include <QCoroTimer>

#include "app/core/app_settings_controller.h"
#include "app/core/workbook_actions.h"

namespace sorvanta {

class WorkbookMenuProbe : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(sorvanta::WorkbookActions* actions READ actions CONSTANT)
  Q_PROPERTY(int templates MEMBER templates_ NOTIFY started)
  Q_PROPERTY(int exports MEMBER exports_ NOTIFY started)
  Q_PROPERTY(int imports MEMBER imports_ NOTIFY started)
  Q_PROPERTY(int counts MEMBER counts_ NOTIFY started)
  // What the count gives; below 0 the count fails.
  Q_PROPERTY(int recordCount MEMBER recordCount_)
  // The menu's dialog, and whether it was open when the last action began.
  Q_PROPERTY(QObject* dialog MEMBER dialog_)
  Q_PROPERTY(bool dialogOpenAtStart MEMBER dialogOpenAtStart_ NOTIFY started)
  // Whether the running export is held (to show the busy state).
  Q_PROPERTY(bool holdExport MEMBER holdExport_)

 public:
  explicit WorkbookMenuProbe(QObject* parent = nullptr) : QObject(parent) {
    WorkbookOperations ops;
    ops.saveTemplate = [this]() -> QCoro::Task<bool> {
      note(templates_);
      co_return false;
    };
    ops.exportToFile = [this]() -> QCoro::Task<bool> {
      note(exports_);
      while (holdExport_) {
        QTimer t;
        t.setSingleShot(true);
        t.start(10);
        co_await t;
      }
      co_return false;
    };
    ops.importFromFile = [this](std::string) -> QCoro::Task<std::optional<ImportCounts>> {
      note(imports_);
      co_return std::nullopt;
    };
    WorkbookActions::Setup setup;
    setup.entityKey = QStringLiteral("product");
    setup.storeId = [] { return std::optional<std::string>("store"); };
    setup.count = [this]() -> QCoro::Task<int64_t> {
      ++counts_;
      emit started();
      if (recordCount_ < 0) throw std::runtime_error("offline");
      co_return recordCount_;
    };
    actions_ = new WorkbookActions(std::move(ops), std::move(setup), PageFeedback::app(), this);
  }

  WorkbookActions* actions() const { return actions_; }

  // Saves <name>_light.png and <name>_dark.png of the item's window.
  Q_INVOKABLE void shoot(QQuickItem* item, const QString& name) {
    const QByteArray dir = qgetenv("SORVANTA_SHOTS_DIR");
    if (dir.isEmpty() || !item || !item->window()) return;
    QDir().mkpath(QString::fromLocal8Bit(dir));
    AppSettingsController* settings = AppSettingsController::instance();
    for (bool dark : {false, true}) {
      if (settings) settings->setDarkMode(dark);
      QTest::qWait(400);
      item->window()->grabWindow().save(QDir(QString::fromLocal8Bit(dir))
                                            .filePath(name + (dark ? "_dark.png" : "_light.png")));
    }
    if (settings) settings->setDarkMode(false);
  }

 signals:
  void started();

 private:
  void note(int& counter) {
    ++counter;
    dialogOpenAtStart_ = dialog_ && dialog_->property("opened").toBool();
    emit started();
  }

  WorkbookActions* actions_;
  int templates_ = 0;
  int exports_ = 0;
  int imports_ = 0;
  int counts_ = 0;
  int recordCount_ = 12;
  QObject* dialog_ = nullptr;
  bool dialogOpenAtStart_ = false;
  bool holdExport_ = false;
};

}  // namespace sorvanta

#endif  // SORVANTA_TESTS_SPREADSHEETS_WORKBOOK_MENU_PROBE_H_
