/*
 * Checks that RenderIntegerField writes a number right-aligned into a field of given width, or
 * fills the field with asterisks when the number does not fit. Render supplies the buffer and
 * watches the bytes on either side of the field.
 */
#include "datelist/integer_field.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace quill {
namespace {

// The field as written, with a guard byte on each side that must stay as it was.
std::string Render(std::int32_t value, int width) {
  std::string buffer(static_cast<std::size_t>(width) + 2, '#');
  // The field starts one byte into the buffer, between the two guards.
  RenderIntegerField(value, static_cast<std::size_t>(width), buffer.data() + 1);
  EXPECT_EQ(buffer.front(), '#') << "wrote before the field";
  EXPECT_EQ(buffer.back(), '#') << "wrote past the field";
  return buffer.substr(1, static_cast<std::size_t>(width));
}

TEST(RenderIntegerField, RightAlignsOrFillsWithAsterisks) {
  struct Case {
    std::int32_t value;
    const char* width4;
    const char* width3;
    const char* width2;
  };
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  // The minus sign takes a column too: -99 fits three columns but not two, and -1000 needs five.
  const Case cases[] = {
      {2016, "2016", "***", "**"}, {100, " 100", "100", "**"},   {12, "  12", " 12", "12"},
      {7, "   7", "  7", " 7"},    {0, "   0", "  0", " 0"},     {-5, "  -5", " -5", "-5"},
      {-10, " -10", "-10", "**"},  {12345, "****", "***", "**"}, {9999, "9999", "***", "**"},
      {-999, "-999", "***", "**"}, {-1000, "****", "***", "**"}, {999, " 999", "999", "**"},
      {-99, " -99", "-99", "**"},  {99, "  99", " 99", "99"},    {-9, "  -9", " -9", "-9"},
      {1000, "1000", "***", "**"}, {kMin, "****", "***", "**"},  {kMax, "****", "***", "**"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(Render(c.value, 4), c.width4);
    EXPECT_EQ(Render(c.value, 3), c.width3);
    EXPECT_EQ(Render(c.value, 2), c.width2);
  }
}

TEST(RenderIntegerField, GivesTheMostNegativeValueAllTenDigitsInAWideField) {
  // The magnitude 2147483648 is one more than an int32_t can hold, so negating the value in that
  // type would overflow. With its sign it needs 11 columns, hence asterisks at 10, where the
  // largest positive value just fits.
  EXPECT_EQ(Render(std::numeric_limits<std::int32_t>::min(), 11), "-2147483648");
  EXPECT_EQ(Render(std::numeric_limits<std::int32_t>::min(), 12), " -2147483648");
  EXPECT_EQ(Render(std::numeric_limits<std::int32_t>::min(), 10), "**********");
  EXPECT_EQ(Render(std::numeric_limits<std::int32_t>::max(), 10), "2147483647");
}

}  // namespace
}  // namespace quill
