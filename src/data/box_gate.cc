#include "data/box_gate.h"

#include <QDebug>

#include "data/offline_db.h"
#include "store/vorn.h"

namespace sorvanta {
namespace {

bool& shut() {
  static bool closed = false;
  return closed;
}

}  // namespace

BoxesClosedError::BoxesClosedError()
    : std::runtime_error("The data is closed while a backup or a restore runs; try again shortly.") {}

bool BoxGate::isClosed() { return shut(); }

void BoxGate::close() {
  shut() = true;
  vorn::Vorn::instance().close();
}

void BoxGate::reopen() {
  shut() = false;
  vorn::Vorn& engine = vorn::Vorn::instance();
  for (const std::string& name : OfflineDB::boxNames()) {
    try {
      if (!engine.isOpen(name)) engine.openBox(name);
    } catch (const std::exception& e) {
      qDebug().noquote() << "BoxGate.reopen()" << QString::fromStdString(name)
                         << "-> error:" << e.what();
    }
  }
}

void BoxGate::check() {
  if (shut()) throw BoxesClosedError();
}

}  // namespace sorvanta
