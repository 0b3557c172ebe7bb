#include "app/core/workbook_actions.h"

#include <QPointer>

#include <exception>
#include <stdexcept>
#include <utility>

#include "app/core/core_log.h"
#include "app/core/ui_text.h"

namespace sorvanta {

WorkbookActions::WorkbookActions(WorkbookOperations operations, Setup setup,
                                 PageFeedback feedback, QObject* parent)
    : QObject(parent),
      operations_(std::move(operations)),
      setup_(std::move(setup)),
      feedback_(std::move(feedback)) {}

QCoro::Task<void> WorkbookActions::runTemplate() {
  co_await runWrite(operations_.saveTemplate, "saveTemplate",
                    setup_.entityKey + QStringLiteral(".template.success"),
                    setup_.templateErrorKey, &templating_);
}

QCoro::Task<void> WorkbookActions::runExport() {
  co_await runWrite(operations_.exportToFile, "exportToFile",
                    setup_.entityKey + QStringLiteral(".export.success"), setup_.exportErrorKey,
                    &exporting_);
}

QCoro::Task<void> WorkbookActions::runWrite(std::function<QCoro::Task<bool>()> operation,
                                            const char* what, QString successKey,
                                            QString errorKey, bool* flag) {
  if (*flag || !operation) co_return;
  QPointer<WorkbookActions> self(this);
  const PageFeedback feedback = feedback_;
  const QString entity = setup_.entityKey;
  *flag = true;
  emit busyChanged();
  bool written = false;
  bool failed = false;
  try {
    written = co_await operation();
  } catch (const std::exception& e) {
    failed = true;
    qCDebug(lcCore).noquote() << "WorkbookActions" << entity << what << "-> error:" << e.what();
  }
  if (!self) co_return;  // the page went away meanwhile
  *flag = false;
  emit busyChanged();
  if (failed) {
    feedback.notify(SnackType::error, uiText(errorKey));
  } else if (written) {
    feedback.notify(SnackType::success, uiText(successKey));
  }
}

QCoro::Task<void> WorkbookActions::runImport() {
  if (importing_ || !operations_.importFromFile) co_return;
  QPointer<WorkbookActions> self(this);
  const PageFeedback feedback = feedback_;
  const QString entity = setup_.entityKey;
  const auto operation = operations_.importFromFile;
  importing_ = true;
  emit busyChanged();
  std::optional<ImportCounts> counts;
  bool failed = false;
  try {
    std::optional<std::string> store = setup_.storeId ? setup_.storeId() : std::nullopt;
    if (!store) throw std::runtime_error("no current store");
    counts = co_await operation(*store);
  } catch (const std::exception& e) {
    failed = true;
    qCDebug(lcCore).noquote() << "WorkbookActions" << entity << "importFromFile -> error:"
                              << e.what();
  }
  if (!self) co_return;
  importing_ = false;
  emit busyChanged();
  if (failed) {
    feedback.notify(SnackType::error, uiText(setup_.importErrorKey));
    co_return;
  }
  if (!counts) co_return;  // the dialog was cancelled
  if (setup_.afterImport) setup_.afterImport();
  feedback.notify(SnackType::success, importMessage(*counts));
}

QString WorkbookActions::importMessage(const ImportCounts& counts) const {
  QString message = uiTextWith(setup_.entityKey + QStringLiteral(".import.success"),
                               {{QStringLiteral("imported"), QString::number(counts.imported)},
                                {QStringLiteral("updated"), QString::number(counts.updated)},
                                {QStringLiteral("skipped"), QString::number(counts.skipped)}});
  if (counts.categoriesCreated > 0) {
    message += QStringLiteral(" \u2014 ") +
               uiTextWith(setup_.entityKey + QStringLiteral(".import.categories_created"),
                          {{QStringLiteral("count"), QString::number(counts.categoriesCreated)}});
  }
  return message;
}

void WorkbookActions::downloadTemplate() { runTemplate(); }
void WorkbookActions::exportToExcel() { runExport(); }
void WorkbookActions::importFromExcel() { runImport(); }

void WorkbookActions::requestCount() {
  if (!setup_.count) return;
  [](QPointer<WorkbookActions> self, std::function<QCoro::Task<int64_t>()> count,
     QString entity) -> QCoro::Task<void> {
    try {
      const int64_t n = co_await count();
      if (self) emit self->countReady(n);
    } catch (const std::exception& e) {
      qCDebug(lcCore).noquote() << "WorkbookActions" << entity << "count -> error:" << e.what();
    }
  }(QPointer<WorkbookActions>(this), setup_.count, setup_.entityKey);
}

}  // namespace sorvanta
