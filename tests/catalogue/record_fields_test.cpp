#include "catalogue/record_fields.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "base/fatal_error.h"
#include "catalogue/catalogue_text.h"

namespace quill {
namespace {

using test_support::CatalogueLine;
using test_support::Name;
using test_support::NameText;

// Which read of a line fails: none, the year (both reads), or the month or
// day (the filing read only, since the survey read stops after the year).
enum class Bad { kNone, kYear, kMonth, kDay };

struct DateColumnsCase {
  std::string_view from_column_53;
  std::int32_t year;
  std::int32_t month;
  std::int32_t day;
  Bad bad = Bad::kNone;
};

const DateColumnsCase kDateColumns[] = {
    {"2017 07 14", 2017, 7, 14},
    // Separator columns are never looked at.
    {"2017-07-14", 2017, 7, 14},
    {"2017/07/14", 2017, 7, 14},
    {"2017.07.14", 2017, 7, 14},
    {"2017\t07\t14", 2017, 7, 14},
    // Columns after 62 are never looked at.
    {"2017 07 14xyz.jpg", 2017, 7, 14},
    // No century is added; blanks around and inside digits are skipped.
    {"17   07 14", 17, 7, 14},
    {"  17 07 14", 17, 7, 14},
    {"2017 7  14", 2017, 7, 14},
    {"2017  7 14", 2017, 7, 14},
    {"2 17 07 14", 217, 7, 14},
    {"2 0  07 14", 20, 7, 14},
    // Comma rule: the field ends at its comma and later fields move left.
    {"2017,7,14", 2017, 7, 4},
    {"12,4 3x 19", 12, 3, 1},
    {"2017 ,7 14", 2017, 0, 1},
    {"2017 07 1,", 2017, 7, 1},
    {",    07 14", 0, 0, 7},
    // One leading sign, also with blanks around it.
    {"-016 07 14", -16, 7, 14},
    {"-    07 14", 0, 7, 14},
    {" - 1 07 14", -1, 7, 14},
    {"+ 12 07 14", 12, 7, 14},
    {"-999 -9 -9", -999, -9, -9},
    {"9999 99 99", 9999, 99, 99},
    // No range check.
    {"2017 13 00", 2017, 13, 0},
    // Blank extension of a short line: it ends after the month.
    {"2017 07", 2017, 7, 0},
    {"2017", 2017, 0, 0},
    // Bad bytes in the year end both reads.
    {"12.5 07 14", 0, 0, 0, Bad::kYear},
    {"20l7 07 14", 0, 0, 0, Bad::kYear},
    {"17-  07 14", 0, 0, 0, Bad::kYear},
    {"--17 07 14", 0, 0, 0, Bad::kYear},
    {"+-17 07 14", 0, 0, 0, Bad::kYear},
    {"\t017 07 14", 0, 0, 0, Bad::kYear},
    {"20\x01"
     "7 07 14",
     0, 0, 0, Bad::kYear},
    // Bad bytes in month or day end only the filing read.
    {"2017 1x 14", 2017, 0, 0, Bad::kMonth},
    {"2017 \t7 14", 2017, 0, 0, Bad::kMonth},
    {"2017 07 1x", 2017, 0, 0, Bad::kDay},
    // A carriage return that is not right before the line feed is data.
    {"2017 07 1\r", 2017, 0, 0, Bad::kDay},
};

std::string Visible(std::string_view bytes) {
  std::string shown;
  for (const char c : bytes) {
    if (c == '\t') {
      shown += "\\t";
    } else if (c == '\r') {
      shown += "\\r";
    } else if (static_cast<unsigned char>(c) < 32) {
      shown += "\\x" + std::to_string(static_cast<unsigned char>(c));
    } else {
      shown += c;
    }
  }
  return shown;
}

TEST(RecordFields, DateColumnsReadByBothReads) {
  for (const DateColumnsCase& c : kDateColumns) {
    SCOPED_TRACE("columns 53 on: \"" + Visible(c.from_column_53) + "\"");
    const std::string line = CatalogueLine("Harbour Lighthouse", c.from_column_53);

    CatalogueRecord survey;
    survey.month = 55;
    survey.day = 66;
    if (c.bad == Bad::kYear) {
      EXPECT_THROW(ReadSurveyFields(line, 1, survey), FatalError);
    } else {
      ASSERT_NO_THROW(ReadSurveyFields(line, 1, survey));
      EXPECT_EQ(survey.year, c.year);
      EXPECT_EQ(NameText(survey.name), "Harbour Lighthouse       ");
      // The survey read stops after the year.
      EXPECT_EQ(survey.month, 55);
      EXPECT_EQ(survey.day, 66);
    }

    CatalogueRecord full;
    if (c.bad != Bad::kNone) {
      EXPECT_THROW(ReadAllFields(line, 1, full), FatalError);
    } else {
      ASSERT_NO_THROW(ReadAllFields(line, 1, full));
      EXPECT_EQ(full.year, c.year);
      EXPECT_EQ(full.month, c.month);
      EXPECT_EQ(full.day, c.day);
    }
  }
}

TEST(RecordFields, WorkedExampleLine) {
  const std::string line =
      "Harbour Lighthouse       "
      " "
      "pier_dawn.jpg            "
      " "
      "2017 07 14";
  ASSERT_EQ(line.size(), 62u);
  CatalogueRecord record;
  ReadAllFields(line, 1, record);
  EXPECT_EQ(NameText(record.name), "Harbour Lighthouse       ");
  EXPECT_EQ(NameText(record.picture), "pier_dawn.jpg            ");
  EXPECT_EQ(record.year, 2017);
  EXPECT_EQ(record.month, 7);
  EXPECT_EQ(record.day, 14);
}

TEST(RecordFields, TextFieldsAreRawBytes) {
  // Tabs, commas, digits, a carriage return and bytes above 127 all belong to
  // the name; leading blanks too.
  const std::string name = " Lake\t1,\r\xC3\xA9";
  CatalogueRecord record;
  ReadAllFields(CatalogueLine(name, "2017 07 14", "a,b\t-5"), 1, record);
  EXPECT_EQ(NameText(record.name), test_support::Field25(name));
  EXPECT_EQ(NameText(record.picture), test_support::Field25("a,b\t-5"));
  EXPECT_EQ(record.year, 2017);
}

TEST(RecordFields, LongNameRunsOverIntoThePictureField) {
  // The 26th byte falls on the separator, the 27th on into the picture field;
  // the year still comes from columns 53 to 56.
  std::string line = "Harbour Lighthouse North Pier";
  line.resize(52, ' ');
  line += "2017 07 14";
  CatalogueRecord record;
  ReadAllFields(line, 1, record);
  EXPECT_EQ(NameText(record.name), "Harbour Lighthouse North ");
  EXPECT_EQ(NameText(record.picture), test_support::Field25("ier"));
  EXPECT_EQ(record.year, 2017);
  EXPECT_EQ(record.month, 7);
  EXPECT_EQ(record.day, 14);
}

TEST(RecordFields, ShortAndEmptyLinesReadAsBlanks) {
  CatalogueRecord record;
  record.year = record.month = record.day = 9;
  ReadAllFields("North gate", 1, record);
  EXPECT_TRUE(record.name == Name("North gate"));
  EXPECT_TRUE(record.picture == NameField::Blank());
  EXPECT_EQ(record.year, 0);
  EXPECT_EQ(record.month, 0);
  EXPECT_EQ(record.day, 0);

  record.year = 9;
  ReadSurveyFields("", 1, record);
  EXPECT_TRUE(record.name == NameField::Blank());
  EXPECT_TRUE(record.picture == NameField::Blank());
  EXPECT_EQ(record.year, 0);
}

std::string DiagnosticOf(void (*read)(std::string_view, std::int64_t, CatalogueRecord&),
                         const std::string& line, std::int64_t line_number) {
  CatalogueRecord record;
  try {
    read(line, line_number, record);
  } catch (const FatalError& failure) {
    return failure.what();
  }
  return "no failure";
}

TEST(RecordFields, DiagnosticNamesTheCatalogueAndTheLine) {
  const std::string year = DiagnosticOf(ReadSurveyFields, CatalogueLine("A", "20l7 07 14"), 3);
  EXPECT_NE(year.find("AllPictures.txt"), std::string::npos) << year;
  EXPECT_NE(year.find("line 3"), std::string::npos) << year;

  const std::string day =
      DiagnosticOf(ReadAllFields, CatalogueLine("A", "2017 07 1x"), 4000000000LL);
  EXPECT_NE(day.find("AllPictures.txt"), std::string::npos) << day;
  EXPECT_NE(day.find("line 4000000000"), std::string::npos) << day;
}

}  // namespace
}  // namespace quill
