/*
 * Checks which of a file's three date tags is taken as its date. Each row gives ChooseMediaDate
 * the three values and names the date and the tag expected back. The rows cover the order of
 * preference, clocks that were not set, text that is no date and a file without values.
 */
#include "quill/photos/media_date_choice.h"

#include <gtest/gtest.h>

#include <string>

namespace quill {
namespace {

// The values stand in order of preference, and an empty string is a tag the file lacks. Date and
// tag are checked together because two tags can hold the same text.
struct ChoiceCase {
  const char* name;
  MediaDateValues values;  // DateTimeOriginal, CreateDate, MediaCreateDate
  const char* date;
  const char* tag;
};

class MediaDateChoiceTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(MediaDateChoiceTest, TakesTheFirstTagThatHoldsADate) {
  const ChosenDate chosen = ChooseMediaDate(GetParam().values);
  EXPECT_EQ(chosen.date, GetParam().date);
  EXPECT_EQ(chosen.tag, GetParam().tag);
}

// The zeros are one form of an unset clock; the row with blanks between the colons is the other.
constexpr const char* kUnset = "0000:00:00 00:00:00";

// An unset clock gives way to a later tag with a value, but it is not thrown away: OnlyUnsetClocks
// returns the first of the two, under CreateDate, so the result differs from NoTag, where date and
// tag are both empty. Other text is not judged here, which is why "garbage" wins over the readable
// CreateDate after it.
INSTANTIATE_TEST_SUITE_P(
    Tags, MediaDateChoiceTest,
    ::testing::Values(ChoiceCase{"OriginalFirst",
                                 {"2019:05:03 10:00:00", "2019:05:03 10:00:07",
                                  "2019:05:03 08:00:00"},
                                 "2019:05:03 10:00:00",
                                 "DateTimeOriginal"},
                      // As ExifTool reports it: subseconds and a zone stay.
                      ChoiceCase{"OriginalAsWritten",
                                 {"2019:05:03 10:00:00.25+02:00", "", ""},
                                 "2019:05:03 10:00:00.25+02:00",
                                 "DateTimeOriginal"},
                      ChoiceCase{"CreateDateWithoutOriginal",
                                 {"", "2019:05:03 10:00:07", ""},
                                 "2019:05:03 10:00:07",
                                 "CreateDate"},
                      ChoiceCase{"VideoTrackTime",
                                 {"", "", "2021:06:01 12:00:00"},
                                 "2021:06:01 12:00:00",
                                 "MediaCreateDate"},
                      // A movie header left at zero, a track that holds the time.
                      ChoiceCase{"UnsetClockPassedOver",
                                 {"", kUnset, "2021:06:01 12:00:00"},
                                 "2021:06:01 12:00:00",
                                 "MediaCreateDate"},
                      ChoiceCase{"BlankClockPassedOver",
                                 {"    :  :     :  :  ", "2019:05:03 10:00:07", ""},
                                 "2019:05:03 10:00:07",
                                 "CreateDate"},
                      ChoiceCase{"OnlyUnsetClocks", {"", kUnset, kUnset}, kUnset, "CreateDate"},
                      // Not an unset clock: refused later as a date that cannot be read.
                      ChoiceCase{"UnreadableTaken",
                                 {"garbage", "2019:05:03 10:00:07", ""},
                                 "garbage",
                                 "DateTimeOriginal"},
                      ChoiceCase{"NoTag", {"", "", ""}, "", ""}),
    [](const ::testing::TestParamInfo<ChoiceCase>& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace quill
