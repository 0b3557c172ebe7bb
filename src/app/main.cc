// Sorvanta's entry: prepares the process-wide services in order, then
// shows the root window on the start route.
#include <QGuiApplication>

#include <QCoroTask>

#include "app/app_shell.h"
#include "app/data_wiring.h"
#include "app/lan_wiring.h"
#include "data/offline_db.h"

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  sorvanta::prepareApplication(app);

  // App settings first: its start hook restores the theme and language.
  sorvanta::AppShell shell(sorvanta::dataSessionLookups(), sorvanta::connectShellToLan());

  // The data folder and every box; failures are logged and start-up goes on.
  QCoro::waitFor(sorvanta::OfflineDB::init());

  if (!shell.load()) return 1;
  return QGuiApplication::exec();
}
