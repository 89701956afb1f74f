#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace quill::fuzz {

// Ends the process with a message; libFuzzer then saves the input as a crash.
[[noreturn]] inline void FailCheck(const char* condition, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, condition);
  std::abort();
}

// A 64-bit hash of the input, to derive choices (read sizes, a disk that
// fills up) that must be the same every time the input is replayed.
inline std::uint64_t HashBytes(std::string_view bytes) {
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  for (const char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3ULL;
  }
  return hash;
}

// A small deterministic generator (splitmix64).
class Sequence {
 public:
  explicit Sequence(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
  }

 private:
  std::uint64_t state_;
};

}  // namespace quill::fuzz

// Checks an invariant in every build type (assert would vanish under NDEBUG).
#define FUZZ_CHECK(condition) \
  ((condition) ? static_cast<void>(0) : ::quill::fuzz::FailCheck(#condition, __FILE__, __LINE__))
