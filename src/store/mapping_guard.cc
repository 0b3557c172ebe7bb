#include "store/mapping_guard.h"

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <mutex>

namespace vorn {
namespace {

// Enough for every box of several engines; a mapping beyond them is simply
// not guarded.
constexpr int kSlots = 1024;

struct Slot {
  std::atomic<uintptr_t> base{0};
  std::atomic<size_t> size{0};  // 0: free
  std::atomic<uint64_t> faults{0};
};

Slot g_slots[kSlots];
std::atomic<int> g_slotsUsed{0};  // slots at or beyond this were never taken
std::atomic<uint64_t> g_totalFaults{0};
uintptr_t g_pageSize = 4096;
struct sigaction g_previous;

// Hands a fault the guard does not own to whoever had SIGBUS before.
void passOn(int signal, siginfo_t* info, void* context) {
  if ((g_previous.sa_flags & SA_SIGINFO) != 0 && g_previous.sa_sigaction != nullptr) {
    g_previous.sa_sigaction(signal, info, context);
    return;
  }
  if (g_previous.sa_handler != SIG_DFL && g_previous.sa_handler != SIG_IGN) {
    g_previous.sa_handler(signal);
    return;
  }
  // The default action: restore it; the faulting read runs again and ends
  // the process as it would have without the guard.
  ::sigaction(SIGBUS, &g_previous, nullptr);
}

void onBusError(int signal, siginfo_t* info, void* context) {
  if (info == nullptr || info->si_code <= 0) {  // sent by a process, not a fault
    passOn(signal, info, context);
    return;
  }
  const auto address = reinterpret_cast<uintptr_t>(info->si_addr);
  const int used = g_slotsUsed.load(std::memory_order_acquire);
  for (int i = 0; i < used; ++i) {
    Slot& slot = g_slots[i];
    const size_t size = slot.size.load(std::memory_order_acquire);
    const uintptr_t base = slot.base.load(std::memory_order_relaxed);
    if (size == 0 || address < base || address - base >= size) continue;
    void* page = reinterpret_cast<void*>(address & ~(g_pageSize - 1));
    // mmap is a plain system call here: safe in the handler.
    if (::mmap(page, g_pageSize, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) ==
        MAP_FAILED) {
      break;
    }
    slot.faults.fetch_add(1, std::memory_order_relaxed);
    g_totalFaults.fetch_add(1, std::memory_order_release);
    return;
  }
  passOn(signal, info, context);
}

std::once_flag g_installed;

}  // namespace

void MappingGuard::install() {
  std::call_once(g_installed, [] {
    const long page = ::sysconf(_SC_PAGESIZE);
    if (page > 0) g_pageSize = static_cast<uintptr_t>(page);
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_sigaction = onBusError;
    // SA_NODEFER: a fault in a handler of the same signal is not held back.
    action.sa_flags = SA_SIGINFO | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGBUS, &action, &g_previous);
  });
}

int MappingGuard::registerMapping(const void* base, size_t size) {
  if (base == nullptr || size == 0) return -1;
  for (int i = 0; i < kSlots; ++i) {
    Slot& slot = g_slots[i];
    if (slot.size.load(std::memory_order_relaxed) != 0) continue;
    slot.faults.store(0, std::memory_order_relaxed);
    slot.base.store(reinterpret_cast<uintptr_t>(base), std::memory_order_relaxed);
    slot.size.store(size, std::memory_order_release);
    int used = g_slotsUsed.load(std::memory_order_relaxed);
    while (used < i + 1 &&
           !g_slotsUsed.compare_exchange_weak(used, i + 1, std::memory_order_release)) {
    }
    return i;
  }
  return -1;
}

void MappingGuard::unregisterMapping(int slot) {
  if (slot < 0 || slot >= kSlots) return;
  g_slots[slot].size.store(0, std::memory_order_release);
  g_slots[slot].base.store(0, std::memory_order_relaxed);
}

uint64_t MappingGuard::faultsIn(int slot) {
  if (slot < 0 || slot >= kSlots) return 0;
  return g_slots[slot].faults.load(std::memory_order_acquire);
}

uint64_t MappingGuard::totalFaults() { return g_totalFaults.load(std::memory_order_acquire); }

void prepareProcessSignals() {
  ::signal(SIGXFSZ, SIG_IGN);
  MappingGuard::install();
}

}  // namespace vorn
