// BoxGate: keeps the box store shut while a backup or a restore works on
// the data folder's files.
//
// close() closes every open box of the process-wide engine and shuts the
// gate: until reopen(), the data layer opens no box (OfflineDB::box throws
// BoxesClosedError at once instead of reopening one on demand) and the LAN
// server answers 503 to every request that would reach a box. So no write
// is taken while the files are copied or swapped, and none is lost: each
// is refused with an error its caller sees.
//
// Event loop thread only.
#ifndef SORVANTA_DATA_BOX_GATE_H_
#define SORVANTA_DATA_BOX_GATE_H_

#include <stdexcept>

namespace sorvanta {

// A data operation tried while the gate is shut.
class BoxesClosedError : public std::runtime_error {
 public:
  BoxesClosedError();
};

class BoxGate {
 public:
  BoxGate() = delete;

  static bool isClosed();
  // Shuts the gate, then closes every open box (vorn::Vorn::close). Every
  // box is closed even when one fails; that failure is then thrown with the
  // gate left shut (reopen() lifts it).
  static void close();
  // Opens the gate and every box of OfflineDB::boxNames() again, in the
  // engine's home folder. A box that fails to open is logged and left to
  // its first use. Never fails.
  static void reopen();
  // Throws BoxesClosedError while the gate is shut.
  static void check();
};

}  // namespace sorvanta

#endif  // SORVANTA_DATA_BOX_GATE_H_
