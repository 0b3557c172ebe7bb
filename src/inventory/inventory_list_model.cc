#include "inventory/inventory_list_model.h"

#include <QUrl>

#include "data/storage_service.h"
#include "inventory/stock_status.h"
#include "ui/stock_badge_look.h"

namespace sorvanta {
namespace {

QString textOrEmpty(const std::optional<std::string>& text) {
  return text ? QString::fromStdString(*text) : QString();
}

QString colorOf(const std::optional<int64_t>& colorInt) {
  if (!colorInt) return {};
  return QColor::fromRgba(static_cast<QRgb>(static_cast<uint32_t>(*colorInt)))
      .name(QColor::HexArgb);
}

QString imageUrlOf(const Item& item) {
  if (!item.imagePath || item.imagePath->empty()) return {};
  return QUrl::fromLocalFile(StorageService::resolvePath(QString::fromStdString(*item.imagePath)))
      .toString();
}

}  // namespace

InventoryListModel::InventoryListModel(QObject* parent)
    : RowListModel({"id", "name", "color", "imageUrl", "sku", "barcode", "stockText",
                    "stockColor", "statusKey", "statusColor"},
                   parent) {}

void InventoryListModel::setItems(const std::vector<Item>& items) {
  QList<Row> rows;
  rows.reserve(qsizetype(items.size()));
  for (const Item& item : items) {
    const QString name = QString::fromStdString(item.name);
    const StockBadgeLook badge =
        stockBadgeLook(item.trackStock, item.stock, item.soldBy, item.unitDisplay);
    const StockStatus status = stockStatusOf(item.stock);
    rows.append(Row{QString::fromStdString(item.id), name, colorOf(item.colorInt),
                    imageUrlOf(item), textOrEmpty(item.sku), textOrEmpty(item.barcode),
                    badge.text, badge.color,
                    stockStatusLabelKey(status), stockStatusColor(status)});
  }
  replaceRows(std::move(rows));
}

}  // namespace sorvanta
