// MappingGuard: keeps a read through a mapped box file from killing the
// process when the bytes are not there any more.
//
// A file mapping faults (SIGBUS) when a page beyond the file's real end is
// read (another program cut the file short while it was mapped) or when
// the disk cannot give a page back. For an address inside a registered
// mapping, the guard's handler puts a page of zero bytes in place of the
// faulting page and counts the fault; the read goes on and sees zeros.
// Readers compare the fault count before and after they read to turn such
// a read into an error of their own (see StoredFrame and Box). A fault
// anywhere else goes to the handler that was there before, or kills the
// process as it would have.
//
// registerMapping and unregisterMapping are called from one thread at a
// time; the handler may run on any thread.
#ifndef SORVANTA_STORE_MAPPING_GUARD_H_
#define SORVANTA_STORE_MAPPING_GUARD_H_

#include <cstddef>
#include <cstdint>

namespace vorn {

class MappingGuard {
 public:
  // Installs the SIGBUS handler; later calls do nothing.
  static void install();

  // Guards size bytes from base; gives the slot to unregister, or -1 when
  // every slot is taken (the mapping is then not guarded).
  static int registerMapping(const void* base, size_t size);
  static void unregisterMapping(int slot);

  // The faults handled in the mapping of slot since it was registered.
  static uint64_t faultsIn(int slot);
  // The faults handled in every mapping since the process started.
  static uint64_t totalFaults();
};

// Sets the process up so that file failures reach the box store's error
// paths: SIGXFSZ is ignored (a write beyond the file-size limit then fails
// with EFBIG instead of killing the process) and the SIGBUS guard is
// installed. Safe to call more than once.
void prepareProcessSignals();

}  // namespace vorn

#endif  // SORVANTA_STORE_MAPPING_GUARD_H_
