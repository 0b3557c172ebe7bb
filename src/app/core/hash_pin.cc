#include "app/core/hash_pin.h"

#include <QCryptographicHash>

namespace sorvanta {

std::string hashPin(const QString& pin) {
  return QCryptographicHash::hash(pin.toUtf8(), QCryptographicHash::Sha256)
      .toHex()
      .toStdString();
}

}  // namespace sorvanta
