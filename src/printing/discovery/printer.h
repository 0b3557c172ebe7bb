// The devices of the printer discovery layer. discovery::Printer is a
// device the layer found or was handed (a print queue, a Bluetooth LE
// device, a network printer); it is distinct from the configured printer
// record sorvanta::Printer (data/store_records.h), which the settings keep.
#ifndef SORVANTA_PRINTING_DISCOVERY_PRINTER_H_
#define SORVANTA_PRINTING_DISCOVERY_PRINTER_H_

#include <QString>
#include <QVariantMap>

#include <optional>

namespace sorvanta::discovery {

// How a device is reached, in this order.
enum class ConnectionType { BLE, USB, NETWORK };

// "BLE", "USB", "NETWORK".
QString connectionTypeName(ConnectionType type);
// "ConnectionType.BLE" and so on.
QString connectionTypeText(ConnectionType type);

class Printer {
 public:
  // The TCP port of a network printer whose record names none.
  static constexpr int kDefaultNetworkPort = 9100;

  Printer(std::optional<QString> address, ConnectionType connectionType,
          std::optional<QString> name, std::optional<bool> isConnected = std::nullopt,
          std::optional<QString> vendorId = std::nullopt,
          std::optional<QString> productId = std::nullopt);

  // Shown to the user: the queue name of a print queue, the advertised or
  // system name of a Bluetooth LE device.
  const std::optional<QString>& name() const { return name_; }
  // The queue name of a print queue; the Bluetooth library's identifier of
  // a BLE device; the host (IP address or name) of a network printer.
  const std::optional<QString>& address() const { return address_; }
  ConnectionType connectionType() const { return connectionType_; }
  // Last known connection state (always true for a print queue).
  const std::optional<bool>& isConnected() const { return isConnected_; }
  const std::optional<QString>& vendorId() const { return vendorId_; }
  const std::optional<QString>& productId() const { return productId_; }

  // The TCP port of a network printer (kDefaultNetworkPort unless set);
  // not part of the device's identity, map or text form.
  int port() const { return port_; }
  Printer withPort(int port) const;

  // A copy with the given connection state and name; other fields kept.
  Printer copyWith(std::optional<bool> isConnected, std::optional<QString> name) const;

  // Same connection type and address.
  bool sameDeviceAs(const Printer& other) const;
  // vendorId + "_" + address, an absent value reading "null": two devices
  // with the same key are duplicates in a published list.
  QString dedupeKey() const;

  // Keys "address", "name", "connectionType" (the value's name),
  // "isConnected", "vendorId", "productId"; absent values are null.
  QVariantMap toMap() const;
  // "Printer(name: N, connectionType: USB, address: A, isConnected: true)".
  QString toString() const;

  friend bool operator==(const Printer&, const Printer&) = default;

 private:
  std::optional<QString> name_;
  std::optional<QString> address_;
  ConnectionType connectionType_;
  std::optional<bool> isConnected_;
  std::optional<QString> vendorId_;
  std::optional<QString> productId_;
  int port_ = kDefaultNetworkPort;
};

}  // namespace sorvanta::discovery

#endif  // SORVANTA_PRINTING_DISCOVERY_PRINTER_H_
