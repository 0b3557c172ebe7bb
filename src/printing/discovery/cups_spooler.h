// The print queues of the local print server, through libcups. Every call
// opens its own connection with a connect time-out and an I/O time-out, so
// a server that is gone or stuck fails the call instead of holding the
// window.
#ifndef SORVANTA_PRINTING_DISCOVERY_CUPS_SPOOLER_H_
#define SORVANTA_PRINTING_DISCOVERY_CUPS_SPOOLER_H_

#include <QString>

#include <chrono>

#include "printing/discovery/spooler.h"

namespace sorvanta::discovery {

struct CupsTimeouts {
  std::chrono::milliseconds connect{3000};
  // Longest wait for the server within one request.
  std::chrono::milliseconds io{5000};
};

class CupsSpooler final : public Spooler {
 public:
  using Timeouts = CupsTimeouts;

  // `server`: a host name or the path of a local socket; empty means the
  // user's configured server (CUPS_SERVER, client.conf, else the default).
  explicit CupsSpooler(QString server = {}, Timeouts timeouts = {});

  // Queue instances (a queue with saved options under another name) are
  // not queues of their own and are skipped.
  std::vector<QString> queueNames() override;
  void printRawJob(const QString& queue, const QByteArray& bytes) override;

 private:
  QString server_;
  Timeouts timeouts_;
};

}  // namespace sorvanta::discovery

#endif  // SORVANTA_PRINTING_DISCOVERY_CUPS_SPOOLER_H_
