// The print system's queues as the discovery layer sees them: every local
// print queue is a receipt printer reached by raw jobs. The calls are
// synchronous and run on the UI thread; an implementation keeps each one
// bounded in time.
#ifndef SORVANTA_PRINTING_DISCOVERY_SPOOLER_H_
#define SORVANTA_PRINTING_DISCOVERY_SPOOLER_H_

#include <QByteArray>
#include <QString>

#include <stdexcept>
#include <string>
#include <vector>

namespace sorvanta::discovery {

// The name every raw job carries.
inline constexpr char kRawJobName[] = "ESC/POS Print Job";

// The two texts of a failed queue listing.
inline constexpr char kNoQueuesError[] = "Read printer buffer size fail";
inline constexpr char kListingFailedError[] = "Read printer raw buffer fail";

class SpoolerError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Spooler {
 public:
  virtual ~Spooler() = default;

  // The names of all queues, in the print system's order. Throws
  // SpoolerError(kNoQueuesError) when there is none, and
  // SpoolerError(kListingFailedError) when the print system cannot be
  // asked or its answer is an error.
  virtual std::vector<QString> queueNames() = 0;

  // Sends `bytes` unchanged as one raw job named kRawJobName to `queue`.
  // Returns only when the print system took every byte and closed the job;
  // otherwise throws SpoolerError (no such queue, job refused, short
  // write), after cancelling a job it had opened.
  virtual void printRawJob(const QString& queue, const QByteArray& bytes) = 0;
};

}  // namespace sorvanta::discovery

#endif  // SORVANTA_PRINTING_DISCOVERY_SPOOLER_H_
