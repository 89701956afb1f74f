#include "catalogue/location_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace quill {
namespace {

// Families of names that share all but one byte, each family differing in
// another column, every byte value 0 to 255 possible: the index must tell
// them apart exactly.
std::vector<NameField> NearlyEqualNames(std::size_t count, std::mt19937& random) {
  constexpr std::size_t kFamily = 100;
  std::vector<NameField> names;
  NameField base = NameField::Blank();
  for (std::size_t i = 0; i < count; ++i) {
    if (i % kFamily == 0) {
      for (char& byte : base.bytes) {
        byte = static_cast<char>(std::uniform_int_distribution<int>(0, 255)(random));
      }
    }
    NameField name = base;
    const std::size_t column = i / kFamily % kNameWidth;
    name.bytes[column] = static_cast<char>(std::uniform_int_distribution<int>(0, 255)(random));
    names.push_back(name);
  }
  return names;
}

TEST(LocationTable, FindOrAddMatchesALinearSearch) {
  std::mt19937 random(27182818);
  const std::vector<NameField> names = NearlyEqualNames(2500, random);
  // The lookups and the entry a linear search over the names seen so far,
  // in first-occurrence order, gives for each.
  std::vector<std::size_t> lookups;
  std::vector<std::uint32_t> expected;
  std::vector<NameField> seen;
  for (int lookup = 0; lookup < 12000; ++lookup) {
    lookups.push_back(std::uniform_int_distribution<std::size_t>(0, names.size() - 1)(random));
    const NameField& name = names[lookups.back()];
    std::size_t found = 0;
    while (found < seen.size() && !(seen[found] == name)) ++found;
    if (found == seen.size()) seen.push_back(name);
    expected.push_back(static_cast<std::uint32_t>(found));
  }
  for (const std::size_t reserved : {std::size_t{0}, std::size_t{10}, std::size_t{5000}}) {
    SCOPED_TRACE(::testing::Message() << "reserved " << reserved);
    LocationTable table;
    table.Reserve(reserved);
    for (std::size_t i = 0; i < lookups.size(); ++i) {
      ASSERT_EQ(table.FindOrAdd(names[lookups[i]]), expected[i]) << "lookup " << i;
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
