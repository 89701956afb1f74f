#pragma once

#include <cstdint>
#include <string>

namespace quill::e2e {

// A catalogue of `pictures` lines made from `seed`: a handful of locations
// (names that differ only in case or blanks among them), each running for a
// season with outages of days to weeks, in random order, with the rarer
// lines a real catalogue holds: dates written with another separator, day
// numbers shared by different dates (1 February as 32 January), days 0,
// pictures of year 0, empty lines and CR LF line ends. The same seed gives
// the same bytes.
std::string GenerateCatalogue(std::uint32_t seed, int pictures);

}  // namespace quill::e2e
