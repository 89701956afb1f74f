#pragma once

#include <cstdint>

namespace quill::bench {

// splitmix64: small, fast, and the same sequence on every platform, so that
// the same seed gives the same catalogue or table everywhere (the standard
// library's distributions differ between implementations).
class RandomNumbers {
 public:
  explicit RandomNumbers(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
  }
  // A whole number from 0 to bound - 1 (bound > 0).
  std::uint64_t Below(std::uint64_t bound) { return Next() % bound; }
  // A real number in [0, 1).
  double Unit() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }

 private:
  std::uint64_t state_;
};

}  // namespace quill::bench
