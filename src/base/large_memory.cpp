#include "base/large_memory.h"

#include <new>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace quill {
namespace {

// A large page of x86-64 and of most other 64-bit systems; a block from
// this size on is laid out on whole large pages.
constexpr std::size_t kLargePage = std::size_t{2} << 20;

bool IsLarge(std::size_t bytes) { return bytes >= kLargePage; }

std::size_t WholeLargePages(std::size_t bytes) {
  return (bytes + kLargePage - 1) / kLargePage * kLargePage;
}

}  // namespace

void* AllocateLargeMemory(std::size_t bytes) {
  if (!IsLarge(bytes)) return ::operator new(bytes);
  const std::size_t whole = WholeLargePages(bytes);
  if (whole < bytes) throw std::bad_alloc();
  void* memory = ::operator new (whole, std::align_val_t{kLargePage});
#ifdef __linux__
  // Only advice: without large pages the block works all the same.
  madvise(memory, whole, MADV_HUGEPAGE);
#endif
  return memory;
}

void FreeLargeMemory(void* memory, std::size_t bytes) noexcept {
  if (IsLarge(bytes)) {
    ::operator delete (memory, std::align_val_t{kLargePage});
  } else {
    ::operator delete(memory);
  }
}

}  // namespace quill
