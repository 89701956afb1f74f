/*
 * Checks the text of dates and times, both as written into a caller's buffer and as a returned
 * string.
 */
#include "base/iso_date.h"

#include <gtest/gtest.h>

#include <string>

namespace quill {
namespace {

TEST(IsoDate, WritesEveryFieldZeroPadded) {
  // Date, space and time take 10 + 1 + 8 = 19 characters; the '#' left at index 19 shows that
  // nothing, not even a closing zero, was written past them.
  std::string line(20, '#');
  char* end = PutIsoDate(line.data(), 7, 3, 5);
  *end = ' ';
  end = PutIsoTime(end + 1, 0, 9, 59);
  EXPECT_EQ(line.substr(0, static_cast<std::size_t>(end - line.data())), "0007-03-05 00:09:59");
  EXPECT_EQ(line.substr(19), "#");
}

TEST(IsoDate, ShowsAFieldOutsideItsColumnsAsItsNumber) {
  struct Case {
    int year;
    int month;
    int day;
    const char* text;
  };
  const Case cases[] = {
      {2016, 2, 29, "2016-02-29"},     {9999, 12, 31, "9999-12-31"}, {0, 0, 0, "0000-00-00"},
      {2017, 13, 1, "2017-13-01"},     {-1, 5, 3, "-1-05-03"},       {2017, -5, 99, "2017--5-99"},
      {10000, 1, 100, "10000-01-100"},
  };
  for (const Case& c : cases) EXPECT_EQ(IsoDate(c.year, c.month, c.day), c.text) << c.text;
}

}  // namespace
}  // namespace quill
