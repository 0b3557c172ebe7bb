#include "store/damage_report.h"

#include "store/little_endian.h"

namespace vorn {

int64_t countFrames(const uint8_t* bytes, size_t n) {
  int64_t count = 0;
  size_t at = 0;
  while (at < n) {
    ++count;
    const uint32_t length = n - at >= 4 ? load32(bytes + at) : 0;
    if (length < 8 || length > n - at) break;
    at += length;
  }
  return count;
}

std::string describe(const DamageReport& report) {
  std::string line = "Box \"" + report.box + "\": ";
  switch (report.kind) {
    case DamageReport::Kind::kSetAside:
      line += std::to_string(report.records) + " damaged record(s) set aside";
      line += report.keptIn.empty() ? " without a copy (no room for one)"
                                    : " in " + report.keptIn;
      break;
    case DamageReport::Kind::kCutShort:
      line += "the box file " + report.boxFile + " was cut short; ";
      line += report.records > 0 ? std::to_string(report.records) + " record(s) are gone"
                                 : "records may be gone";
      break;
  }
  return line + ".";
}

}  // namespace vorn
