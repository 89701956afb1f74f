#include "catalogue/location_table.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace quill {
namespace {

// Names drawn so that many of them share all but one byte, with every byte
// value 0 to 255 possible: the index must tell them apart exactly.
std::vector<LocationName> NearlyEqualNames(std::size_t count, std::mt19937& random) {
  std::vector<LocationName> names;
  LocationName base = LocationName::Blank();
  for (std::size_t i = 0; i < count; ++i) {
    if (i % 64 == 0) {
      for (char& byte : base.bytes) {
        byte = static_cast<char>(std::uniform_int_distribution<int>(0, 255)(random));
      }
    }
    LocationName name = base;
    const auto column = std::uniform_int_distribution<std::size_t>(0, kNameWidth - 1)(random);
    name.bytes[column] = static_cast<char>(std::uniform_int_distribution<int>(0, 255)(random));
    names.push_back(name);
  }
  return names;
}

TEST(LocationTable, FindOrAddMatchesALinearSearch) {
  std::mt19937 random(27182818);
  const std::vector<LocationName> names = NearlyEqualNames(2500, random);
  for (const std::size_t reserved : {std::size_t{0}, std::size_t{10}, std::size_t{5000}}) {
    SCOPED_TRACE(::testing::Message() << "reserved " << reserved);
    LocationTable table;
    table.Reserve(reserved);
    std::vector<LocationName> seen;  // first-occurrence order, searched in order
    for (int lookup = 0; lookup < 12000; ++lookup) {
      const LocationName& name =
          names[std::uniform_int_distribution<std::size_t>(0, names.size() - 1)(random)];
      std::size_t expected = 0;
      while (expected < seen.size() && !(seen[expected] == name)) ++expected;
      if (expected == seen.size()) seen.push_back(name);
      ASSERT_EQ(table.FindOrAdd(name), expected) << "lookup " << lookup;
    }
    ASSERT_EQ(table.size(), seen.size());
    for (std::size_t i = 0; i < seen.size(); ++i) {
      EXPECT_TRUE(table[i].name == seen[i]) << "entry " << i;
      EXPECT_EQ(table[i].picture_count, 0);
    }
  }
}

}  // namespace
}  // namespace quill
