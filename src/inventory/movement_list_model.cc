#include "inventory/movement_list_model.h"

#include <QDateTime>
#include <QLocale>

#include "app/core/app_settings_controller.h"
#include "app/core/ui_text.h"
#include "data/time_zone.h"
#include "inventory/inventory_controller.h"
#include "ui/money.h"

namespace sorvanta {

QString signedQuantityText(const Inventory& movement, std::optional<UnitDisplay> unit) {
  const char* sign = movement.type == InventoryType::stockIn    ? "+"
                     : movement.type == InventoryType::stockOut ? "-"
                                                                : "=";
  const QString amount = unit ? QString::fromStdString(formatQuantityText(*unit, movement.quantity))
                              : QString::number(movement.quantity);
  return QLatin1String(sign) + amount;
}

QString movementDateText(Instant at, const QString& language) {
  using namespace std::chrono;
  const LocalTime local = localTimeZone().toLocal(at);
  const qint64 ms = duration_cast<milliseconds>(local.time_since_epoch()).count();
  const QDateTime wall = QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
  const QLocale locale(language.startsWith(QLatin1String("en")) ? QLocale::English
                                                                 : QLocale::Portuguese,
                       language.startsWith(QLatin1String("en")) ? QLocale::UnitedStates
                                                                 : QLocale::Brazil);
  return locale.toString(wall, QStringLiteral("dd MMM yyyy, HH:mm"));
}

MovementListModel::MovementListModel(QObject* parent)
    : RowListModel({"id", "type", "typeLabel", "reasonLabel", "userName", "dateText", "notes",
                    "quantityText"},
                   parent) {
  if (const AppSettingsController* settings = AppSettingsController::instance()) {
    connect(settings, &AppSettingsController::localeChanged, this,
            &MovementListModel::retranslate);
  }
}

void MovementListModel::setMovements(const std::vector<Inventory>& movements,
                                     std::optional<UnitDisplay> unit) {
  movements_ = movements;
  unit_ = unit;
  retranslate();
}

void MovementListModel::retranslate() {
  const QString language = interfaceLanguage();
  QList<Row> rows;
  rows.reserve(qsizetype(movements_.size()));
  QHash<QString, int> seen;
  for (const Inventory& m : movements_) {
    rows.append(Row{distinctRowKey(QString::fromStdString(m.id), seen),
                    static_cast<int>(m.type),
                    InventoryController::typeLabel(static_cast<int>(m.type)),
                    InventoryController::reasonLabel(static_cast<int>(m.reason)),
                    QString::fromStdString(m.userName), movementDateText(m.createdAt, language),
                    m.notes ? QString::fromStdString(*m.notes) : QString(),
                    signedQuantityText(m, unit_)});
  }
  replaceRows(std::move(rows));
}

}  // namespace sorvanta
