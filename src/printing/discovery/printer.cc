#include "printing/discovery/printer.h"

namespace sorvanta::discovery {
namespace {

QString orNull(const std::optional<QString>& s) { return s ? *s : QStringLiteral("null"); }

QVariant variantOf(const std::optional<QString>& s) { return s ? QVariant(*s) : QVariant(); }

}  // namespace

QString connectionTypeName(ConnectionType type) {
  switch (type) {
    case ConnectionType::BLE: return QStringLiteral("BLE");
    case ConnectionType::USB: return QStringLiteral("USB");
    case ConnectionType::NETWORK: return QStringLiteral("NETWORK");
  }
  return {};
}

QString connectionTypeText(ConnectionType type) {
  return QStringLiteral("ConnectionType.") + connectionTypeName(type);
}

Printer::Printer(std::optional<QString> address, ConnectionType connectionType,
                 std::optional<QString> name, std::optional<bool> isConnected,
                 std::optional<QString> vendorId, std::optional<QString> productId)
    : name_(std::move(name)),
      address_(std::move(address)),
      connectionType_(connectionType),
      isConnected_(isConnected),
      vendorId_(std::move(vendorId)),
      productId_(std::move(productId)) {}

Printer Printer::withPort(int port) const {
  Printer copy = *this;
  copy.port_ = port;
  return copy;
}

Printer Printer::copyWith(std::optional<bool> isConnected, std::optional<QString> name) const {
  Printer copy = *this;
  copy.isConnected_ = isConnected;
  copy.name_ = std::move(name);
  return copy;
}

bool Printer::sameDeviceAs(const Printer& other) const {
  return connectionType_ == other.connectionType_ && address_ == other.address_;
}

QString Printer::dedupeKey() const { return orNull(vendorId_) + QLatin1Char('_') + orNull(address_); }

QVariantMap Printer::toMap() const {
  return {{QStringLiteral("address"), variantOf(address_)},
          {QStringLiteral("name"), variantOf(name_)},
          {QStringLiteral("connectionType"), connectionTypeName(connectionType_)},
          {QStringLiteral("isConnected"), isConnected_ ? QVariant(*isConnected_) : QVariant()},
          {QStringLiteral("vendorId"), variantOf(vendorId_)},
          {QStringLiteral("productId"), variantOf(productId_)}};
}

QString Printer::toString() const {
  return QStringLiteral("Printer(name: %1, connectionType: %2, address: %3, isConnected: %4)")
      .arg(orNull(name_), connectionTypeName(connectionType_), orNull(address_),
           isConnected_ ? (*isConnected_ ? QStringLiteral("true") : QStringLiteral("false"))
                        : QStringLiteral("null"));
}

}  // namespace sorvanta::discovery
