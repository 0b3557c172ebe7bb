#include "app/core/shared_dialogs.h"

namespace sorvanta {

SharedDialogs::SharedDialogs(QObject* parent) : QObject(parent) {}

SharedDialogs& SharedDialogs::instance() {
  static SharedDialogs one;
  return one;
}

void SharedDialogs::open(const QString& name) { emit openRequested(name); }

void SharedDialogs::showPage(int index) { emit pageRequested(index); }

void SharedDialogs::reportClosed(const QString& name) { emit closed(name); }

}  // namespace sorvanta
