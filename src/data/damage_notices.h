// DamageNotices: what the shop's owner is told at the next sign-in about
// records that could not be kept as they were stored: damaged records the
// box store set aside (their bytes kept in a ".damaged-*" file beside the
// box file), records lost because a box file was cut short, and records a
// reader skipped because they do not decode.
//
// A notice stays pending until the owner has seen it (seen()). Pending
// notices are kept in a file (keepIn(): "damage_notices.json" in the data
// folder), so that a start between the damage and the owner's next sign-in
// loses none; without a file they live as long as the process.
//
// Adding: add() takes a notice from any reader of records (and logs it
// under "sorvanta.store"); addReport() takes the box store's reports, which
// the store has logged itself. A notice equal to one already pending is not
// added twice, so a reader that meets the same records on every load may
// report them every time.
//
// Everything runs on the event loop thread.
#ifndef SORVANTA_DATA_DAMAGE_NOTICES_H_
#define SORVANTA_DATA_DAMAGE_NOTICES_H_

#include <QString>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "store/damage_report.h"

namespace sorvanta {

struct DamageNotice {
  enum class Kind {
    setAside,  // damaged records taken out of the box, kept in `where`
    lost,      // the box file was cut short: the records are gone
    skipped,   // records a reader passed over because they do not decode
  };
  Kind kind = Kind::setAside;
  // The box's name ("sales").
  std::string box;
  // How many records; 0 when not known.
  int64_t records = 0;
  // The file their bytes were kept in; empty when none.
  std::string where;

  friend bool operator==(const DamageNotice&, const DamageNotice&) = default;
};

class DamageNotices {
 public:
  DamageNotices() = delete;

  // Keeps the pending notices in the file at path from now on: those it
  // holds join the pending ones, and every change is written to it. A file
  // that cannot be read or written is logged and the notices stay in memory.
  static void keepIn(const QString& path);

  static void add(DamageNotice notice);
  static void addReport(const vorn::DamageReport& report);
  // Records of box that reads passed over because they do not decode,
  // `count` of them met so far by this process (UnreadableRecords): takes
  // the place of a pending notice of fewer such records of that box, so
  // the owner reads one line per box with the latest count.
  static void addSkipped(const std::string& box, size_t count);

  // The notices not yet seen by the owner, oldest first.
  static std::vector<DamageNotice> pending();
  // The owner has seen the first count pending notices (those added since
  // wait for the next sign-in).
  static void seen(size_t count);
};

}  // namespace sorvanta

#endif  // SORVANTA_DATA_DAMAGE_NOTICES_H_
