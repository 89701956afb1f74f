#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string_view>

#include "base/catalogue_source.h"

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

// Bytes handed out in reads of varying size (a byte, a few, a block, all
// that is asked for), as a pipe or a slow disk may: up to `capacity` bytes
// of `bytes` from `offset` on, which moves past them.
inline std::size_t TakeChunk(std::string_view bytes, std::size_t& offset, Sequence& sizes,
                             char* destination, std::size_t capacity) {
  if (offset >= bytes.size()) return 0;
  constexpr std::size_t kSizes[] = {1, 3, 61, 4096, SIZE_MAX};
  std::size_t size = kSizes[sizes.Next() % (sizeof kSizes / sizeof kSizes[0])];
  size = std::min({size, capacity, bytes.size() - offset});
  std::memcpy(destination, bytes.data() + offset, size);
  offset += size;
  return size;
}

// Runs `check` on one input: any exception that leaves it (it catches the
// FatalError it expects itself) ends the process as a crash.
template <typename Check>
void RunWithoutEscapes(Check check) {
  try {
    check();
  } catch (const std::exception& escaped) {
    std::fprintf(stderr, "an exception other than FatalError escaped: %s\n", escaped.what());
    std::abort();
  }
}

}  // namespace quill::fuzz

// Checks an invariant in every build type (assert would vanish under NDEBUG).
#define FUZZ_CHECK(condition) \
  ((condition) ? static_cast<void>(0) : ::quill::fuzz::FailCheck(#condition, __FILE__, __LINE__))

namespace quill::fuzz {

// A file in memory (a catalogue, a table) that hands out its bytes in reads
// of varying size, as a pipe or a slow disk may (TakeChunk), and checks that
// it is not read once it is closed.
class ChunkedSource : public CatalogueSource {
 public:
  ChunkedSource(std::string_view bytes, std::uint64_t seed) : bytes_(bytes), sizes_(seed) {}

  std::size_t ReadSome(char* destination, std::size_t capacity) override {
    FUZZ_CHECK(!closed_);
    FUZZ_CHECK(capacity > 0);
    return TakeChunk(bytes_, offset_, sizes_, destination, capacity);
  }
  void Rewind() override {
    FUZZ_CHECK(!closed_);
    offset_ = 0;
  }
  void Close() override {
    FUZZ_CHECK(!closed_);
    closed_ = true;
  }

 private:
  std::string_view bytes_;
  Sequence sizes_;
  std::size_t offset_ = 0;
  bool closed_ = false;
};

}  // namespace quill::fuzz
