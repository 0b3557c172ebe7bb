// DamageReport: what the box store tells its owner when it finds a box
// damaged and takes records out of it, so that the loss is never silent.
// The store also writes a line to its log for each report.
//
// Reported: damaged frames dropped at an open, at a read or by a
// compaction (their bytes kept beside the box file as
// "<name>.vorn.damaged-<milliseconds>"), and a box file found shorter than
// the box store left it (cut short by another program or a failing disk:
// its key snapshot, the group journal or the open box itself says more
// was there), whose missing records are gone.
#ifndef SORVANTA_STORE_DAMAGE_REPORT_H_
#define SORVANTA_STORE_DAMAGE_REPORT_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace vorn {

struct DamageReport {
  enum class Kind {
    kSetAside,  // damaged records taken out of the box, their bytes kept in keptIn
    kCutShort,  // the box file lost its end: the records there are gone
  };
  Kind kind = Kind::kSetAside;
  // The box's lower-cased name and its file.
  std::string box;
  std::string boxFile;
  // How many records were taken out (frames counted by their length
  // fields; a damaged run that cannot be told apart counts as one). For a
  // cut whose extent is unknown, 0.
  int64_t records = 0;
  // Where their bytes were kept; empty when there was no room for a copy,
  // or nothing is left to keep.
  std::string keptIn;

  friend bool operator==(const DamageReport&, const DamageReport&) = default;
};

using DamageSink = std::function<void(const DamageReport&)>;

// The number of frames in n bytes of frames (damaged ones included),
// following their length fields as far as they lead; what remains after
// the last frame they lead to counts as one.
int64_t countFrames(const uint8_t* bytes, size_t n);

// The log line of a report: "Box \"sales\": 2 damaged record(s) set aside
// in <file>." and the like.
std::string describe(const DamageReport& report);

}  // namespace vorn

#endif  // SORVANTA_STORE_DAMAGE_REPORT_H_
