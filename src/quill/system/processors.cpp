/*
 * Counts processors for sizing parallel work, falling back to 1 when the system gives no count.
 */
#include "quill/system/processors.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif
#ifdef __linux__
#include <sched.h>
#endif

namespace quill {

unsigned CountProcessors() {
#ifdef _WIN32
  const DWORD count = GetActiveProcessorCount(ALL_PROCESSOR_GROUPS);
  return count > 0 ? static_cast<unsigned>(count) : 1U;
#else
#ifdef __linux__
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  // This fails when the kernel's mask is larger than cpu_set_t; the count of processors online is
  // then used instead.
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
    const int count = CPU_COUNT(&allowed);
    if (count > 0) return static_cast<unsigned>(count);
  }
#endif
  const long count = sysconf(_SC_NPROCESSORS_ONLN);
  return count > 0 ? static_cast<unsigned>(count) : 1U;
#endif
}

}  // namespace quill
