#pragma once

namespace quill {

// Asks for the memory at `at` to be brought into the cache, for a reader
// that knows where it will look before it looks there. Only a hint: it
// does nothing where the compiler has no way to give it.
inline void PrefetchMemory(const void* at) {
#if defined(__GNUC__)
  __builtin_prefetch(at);
#else
  static_cast<void>(at);
#endif
}

// The same for memory that is about to be written: it is brought in ready
// for writing.
inline void PrefetchForWriting(const void* at) {
#if defined(__GNUC__)
  __builtin_prefetch(at, 1);
#else
  static_cast<void>(at);
#endif
}

}  // namespace quill
