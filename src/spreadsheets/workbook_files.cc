#include "spreadsheets/workbook_files.h"

#include <QFile>
#include <QSaveFile>

#include <utility>

#include "app/core/file_dialog_service.h"
#include "i18n/translate.h"
#include "spreadsheets/spreadsheets_log.h"
#include "app/core/worker.h"

namespace sorvanta {

WorkbookDialogs WorkbookDialogs::app() {
  WorkbookDialogs d;
  d.save = [](QString title, QString proposedName) {
    return FileDialogService::instance().ask(
        FileDialogRequest{true, std::move(title), QStringLiteral("xlsx"), std::move(proposedName)});
  };
  d.open = [](QString title) {
    return FileDialogService::instance().ask(
        FileDialogRequest{false, std::move(title), QStringLiteral("xlsx"), {}});
  };
  return d;
}

QString dateStamp(const QDate& date) {
  return QStringLiteral("%1-%2-%3")
      .arg(date.year(), 4, 10, QLatin1Char('0'))
      .arg(date.month(), 2, 10, QLatin1Char('0'))
      .arg(date.day(), 2, 10, QLatin1Char('0'));
}

QString templateFileName(const QString& part) {
  return QStringLiteral("sorvanta_") + part + QStringLiteral("_template.xlsx");
}

QString exportFileName(const QString& part, const QDate& date) {
  return QStringLiteral("sorvanta_") + part + QLatin1Char('_') + dateStamp(date) +
         QStringLiteral(".xlsx");
}

namespace {

// Made outside the coroutines below (see sheet_layout.h).
QCoro::Task<void> writeOnWorker(QString path, std::string bytes) {
  return onWorker([target = std::move(path), content = std::move(bytes)] {
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(content.data(), static_cast<qint64>(content.size())) !=
            static_cast<qint64>(content.size()) ||
        !file.commit()) {
      throw std::runtime_error("cannot write " + target.toStdString() + ": " +
                               file.errorString().toStdString());
    }
  });
}

QCoro::Task<xlsx::Workbook> readOnWorker(QString path, xlsx::SheetFilter wanted) {
  return onWorker([file = std::move(path), sheets = std::move(wanted)] {
    return readWorkbookFile(file, sheets);
  });
}

}  // namespace

QCoro::Task<bool> saveWorkbook(WorkbookDialogs dialogs, QString title, QString proposedName,
                               std::function<std::string()> build) {
  std::string bytes = co_await onWorker(std::move(build));
  const std::optional<QString> path = co_await dialogs.save(std::move(title), std::move(proposedName));
  if (!path || path->isEmpty()) co_return false;
  co_await writeOnWorker(*path, std::move(bytes));
  co_return true;
}

QCoro::Task<bool> EntityFiles::saveTemplate(const WorkbookContext& context,
                                             std::function<std::string()> build) const {
  return saveWorkbook(context.dialogs, translate(key + QStringLiteral(".template.save_dialog"), context.language),
                      templateFileName(part), std::move(build));
}

QCoro::Task<bool> EntityFiles::saveExport(const WorkbookContext& context,
                                           std::function<std::string()> build) const {
  return saveWorkbook(context.dialogs, translate(key + QStringLiteral(".export.save_dialog"), context.language),
                      exportFileName(part, QDate::currentDate()), std::move(build));
}

QCoro::Task<std::optional<xlsx::Workbook>> EntityFiles::pick(const WorkbookContext& context,
                                                             xlsx::SheetFilter wanted) const {
  return pickWorkbook(context.dialogs, translate(key + QStringLiteral(".import.pick_dialog"), context.language),
                      std::move(wanted));
}

xlsx::Workbook readWorkbookFile(const QString& path, const xlsx::SheetFilter& wanted,
                                const xlsx::ReadLimits& limits) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    qCDebug(lcSpreadsheets).noquote() << "cannot open" << path << file.errorString();
    throw WorkbookImportError(kInvalidExcelFile);
  }
  // Never more than the limit, whatever size the file claims.
  const QByteArray bytes = file.read(static_cast<qint64>(limits.maxFileBytes) + 1);
  if (file.error() != QFileDevice::NoError || static_cast<size_t>(bytes.size()) > limits.maxFileBytes) {
    qCDebug(lcSpreadsheets).noquote() << "cannot read" << path << "or too large";
    throw WorkbookImportError(kInvalidExcelFile);
  }
  try {
    return xlsx::readWorkbook(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())),
                              wanted, limits);
  } catch (const xlsx::WorkbookFormatError& e) {
    qCDebug(lcSpreadsheets).noquote() << "refused" << path << "->" << e.what();
    throw WorkbookImportError(kInvalidExcelFile);
  }
}

QCoro::Task<std::optional<xlsx::Workbook>> pickWorkbook(WorkbookDialogs dialogs, QString title,
                                                        xlsx::SheetFilter wanted) {
  const std::optional<QString> path = co_await dialogs.open(std::move(title));
  if (!path || path->isEmpty()) co_return std::nullopt;
  co_return co_await readOnWorker(*path, std::move(wanted));
}

}  // namespace sorvanta
