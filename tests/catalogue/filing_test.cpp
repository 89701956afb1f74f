#include "catalogue/filing.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "base/findday.h"
#include "catalogue/catalogue_text.h"
#include "run/main_run.h"
#include "support/memory_console.h"
#include "support/memory_folder.h"

namespace quill {
namespace {

using test_support::CatalogueLine;
using test_support::Name;
using test_support::NameText;

// A row as the test writes it: year, month, day, DayNumber.
struct Row {
  std::int32_t year;
  std::int32_t month;
  std::int32_t day;
  std::int32_t day_number;

  friend bool operator==(const Row& a, const Row& b) {
    return a.year == b.year && a.month == b.month && a.day == b.day && a.day_number == b.day_number;
  }
  friend std::ostream& operator<<(std::ostream& out, const Row& row) {
    return out << row.year << '-' << row.month << '-' << row.day << " #" << row.day_number;
  }
};

struct Location {
  std::string name;  // 25 bytes
  std::vector<Row> rows;

  friend bool operator==(const Location& a, const Location& b) {
    return a.name == b.name && a.rows == b.rows;
  }
  friend std::ostream& operator<<(std::ostream& out, const Location& location) {
    out << '"' << location.name << "\":";
    for (const Row& row : location.rows) out << ' ' << row;
    return out;
  }
};

// Both passes over `content`, as the run makes them; `changed_content`, when
// given, replaces the file after the survey, as a user could while the
// question waits.
class FilingTest : public ::testing::Test {
 protected:
  std::vector<Location> File(const std::string& content,
                             const std::string* changed_content = nullptr) {
    folder_.files["AllPictures.txt"] = content;
    const auto reader = OpenCatalogue(folder_);
    CatalogueRecord record;
    SurveyCatalogue(*reader, record, survey_);
    reader->RewindCatalogue();
    if (changed_content != nullptr) folder_.files["AllPictures.txt"] = *changed_content;
    SizeTables(survey_, tables_);
    FilePictures(*reader, record, survey_.counts.base_year, tables_);

    std::vector<Location> filed;
    EXPECT_EQ(tables_.pictures.locations(), tables_.locations.size());
    for (std::size_t l = 0; l < tables_.locations.size(); ++l) {
      Location location{NameText(tables_.locations[l].name), {}};
      for (const PictureRow& row : tables_.pictures.RowsOf(l)) {
        location.rows.push_back({row.year, row.month, row.day, row.day_number});
      }
      EXPECT_EQ(static_cast<std::size_t>(tables_.locations[l].picture_count), location.rows.size());
      filed.push_back(location);
    }
    return filed;
  }

  test_support::MemoryFolder folder_;
  SurveyState survey_;
  CatalogueTables tables_;
};

std::string Line(std::string_view name, std::string_view date) {
  return CatalogueLine(name, date) + "\n";
}

std::string Field(std::string_view name) { return test_support::Field25(name); }

TEST_F(FilingTest, LocationsInOrderOfFirstOccurrence) {
  const std::string content = Line("A", "2015 01 01") + Line("A", "2015 01 03") +
                              Line("B", "2015 03 01") + Line("B", "2015 01 02") +
                              Line("B", "2016 03 01") + Line("C", "2015 12 31");
  EXPECT_EQ(File(content), (std::vector<Location>{
                               {Field("A"), {{2015, 1, 1, 1}, {2015, 1, 3, 3}}},
                               {Field("B"), {{2015, 3, 1, 60}, {2015, 1, 2, 2}, {2016, 3, 1, 426}}},
                               {Field("C"), {{2015, 12, 31, 365}}},
                           }));
}

TEST_F(FilingTest, NamesAreComparedAsRawBytes) {
  const std::string content = Line("Lake", "2016 01 01") + Line("LAKE", "2016 01 02") +
                              Line(" Lake", "2016 01 03") + Line("Lake", "2016 01 04");
  EXPECT_EQ(File(content), (std::vector<Location>{
                               {Field("Lake"), {{2016, 1, 1, 1}, {2016, 1, 4, 4}}},
                               {Field("LAKE"), {{2016, 1, 2, 2}}},
                               {Field(" Lake"), {{2016, 1, 3, 3}}},
                           }));
}

TEST_F(FilingTest, EmptyCatalogueFilesNothing) {
  EXPECT_TRUE(File("").empty());
  EXPECT_EQ(survey_.counts.base_year, 3000);
}

TEST_F(FilingTest, DayNumbersCountFromTheBaseYear) {
  // Every year after 3000: the base year stays 3000 (a leap year here, as is
  // 3004).
  EXPECT_EQ(File(Line("A", "3005 01 01") + Line("A", "3000 01 01")),
            (std::vector<Location>{{Field("A"), {{3005, 1, 1, 1828}, {3000, 1, 1, 1}}}}));
}

TEST_F(FilingTest, DayNumbersOfEveryMonthAgreeWithFindday) {
  // Years within and beyond the months whose day 0 filing keeps, months
  // before January and past December, each date met twice, and neighbours
  // of other months between, so that every way to a day number is taken.
  const std::vector<int> years = {2000, 2001, 2063, 2064, 2070};
  const std::vector<int> months = {-9, 0, 1, 2, 12, 13, 25, 99};
  std::string content;
  std::vector<Row> expected;
  for (int round = 0; round < 2; ++round) {
    for (const int day : {1, 31}) {
      for (const int month : months) {
        for (const int year : years) {
          char date[16];
          std::snprintf(date, sizeof date, "%4d %2d %2d", year, month, day);
          content += Line("A", date);
          expected.push_back({year, month, day, FINDDAY(2000, year, month, day)});
        }
      }
    }
  }
  EXPECT_EQ(File(content), (std::vector<Location>{{Field("A"), expected}}));
}

TEST_F(FilingTest, YearZeroAndBelowSetTheBaseYear) {
  // -4 is a leap year.
  EXPECT_EQ(
      File(Line("A", "  -4 03 01") + Line("A", "  -3 01 01") + Line("A", "   0 01 01")),
      (std::vector<Location>{{Field("A"), {{-4, 3, 1, 61}, {-3, 1, 1, 367}, {0, 1, 1, 1462}}}}));
  EXPECT_EQ(survey_.counts.base_year, -4);
}

TEST_F(FilingTest, BlankNamedFirstRecordsBecomeALocation) {
  // The survey sees one run; filing finds two locations.
  const std::string content =
      Line("", "2016 01 01") + Line("", "2016 01 02") + Line("A", "2016 01 03");
  EXPECT_EQ(File(content), (std::vector<Location>{
                               {Field(""), {{2016, 1, 1, 1}, {2016, 1, 2, 2}}},
                               {Field("A"), {{2016, 1, 3, 3}}},
                           }));
  EXPECT_EQ(survey_.counts.location_runs, 1);
}

TEST_F(FilingTest, LocationInSeveralStretchesHoldsAllItsPictures) {
  std::string content;
  std::vector<Row> a_rows;
  for (int stretch = 0; stretch < 4; ++stretch) {
    for (int day = 1; day <= 3; ++day) {
      const int d = stretch * 3 + day;
      content += Line("A", "2016 01 " + std::to_string(d));
      a_rows.push_back({2016, 1, d, d});
    }
    content += Line("B", "2016 02 01");
  }
  const std::vector<Location> filed = File(content);
  EXPECT_EQ(survey_.counts.longest_run, 3);
  ASSERT_EQ(filed.size(), 2u);
  EXPECT_EQ(filed[0].rows, a_rows);  // 12 rows, four times the longest run
  EXPECT_EQ(filed[1].rows.size(), 4u);
}

TEST_F(FilingTest, FirstOccurrenceOrderWithManyLocations) {
  // A few thousand names that differ in one byte anywhere, in case, or in a
  // trailing blank, met in stretches in random order: the order and the rows
  // must be those of a linear search over the names seen so far.
  std::mt19937 random(314159);
  std::vector<std::string> names;
  for (int i = 0; i < 2000; ++i) {
    std::string name = Field("Camera trap at the ridge");
    const auto column = std::uniform_int_distribution<std::size_t>(0, 24)(random);
    name[column] = static_cast<char>(std::uniform_int_distribution<int>(32, 255)(random));
    names.push_back(name);
  }
  std::string content;
  std::vector<std::string> order;
  std::vector<std::vector<Row>> rows;
  for (int record = 0; record < 12000;) {
    const std::string& name =
        names[std::uniform_int_distribution<std::size_t>(0, names.size() - 1)(random)];
    const int stretch = std::uniform_int_distribution<int>(1, 4)(random);
    std::size_t found = 0;
    while (found < order.size() && order[found] != name) ++found;
    if (found == order.size()) {
      order.push_back(name);
      rows.emplace_back();
    }
    for (int k = 0; k < stretch; ++k, ++record) {
      const int day = record % 28 + 1;
      content += Line(name, "2016 02 " + std::to_string(day));
      rows[found].push_back({2016, 2, day, 31 + day});
    }
  }
  const std::vector<Location> filed = File(content);
  ASSERT_EQ(filed.size(), order.size());
  for (std::size_t l = 0; l < order.size(); ++l) {
    SCOPED_TRACE(::testing::Message() << "location " << l);
    EXPECT_EQ(filed[l].name, order[l]);
    EXPECT_EQ(filed[l].rows, rows[l]);
  }
}

TEST_F(FilingTest, CatalogueChangedAfterTheSurvey) {
  // The survey saw one location in 2016; by the filing pass the file holds
  // more locations and more pictures, some of them before 2016.
  const std::string before = Line("A", "2016 05 01") + Line("A", "2016 05 03");
  std::string after = Line("A", "2016 05 01") + Line("A", "2015 01 01") + Line("B", "2016 06 01") +
                      Line("C", "2010 01 01");
  for (int i = 0; i < 1000; ++i) after += Line("D", "2016 01 01");
  const std::vector<Location> filed = File(before, &after);
  EXPECT_EQ(survey_.counts.location_runs, 1);
  EXPECT_EQ(survey_.counts.longest_run, 2);
  ASSERT_EQ(filed.size(), 4u);
  EXPECT_EQ(filed[0], (Location{Field("A"), {{2016, 5, 1, 122}, {0, 0, 0, 0}}}));
  EXPECT_EQ(filed[1], (Location{Field("B"), {{2016, 6, 1, 153}}}));
  EXPECT_EQ(filed[2], (Location{Field("C"), {{0, 0, 0, 0}}}));
  EXPECT_EQ(filed[3].rows, std::vector<Row>(1000, Row{2016, 1, 1, 1}));
}

TEST(FilingChanged, FilesTheCatalogueAsItIsAtTheFilingPass) {
  // Whatever the survey saw, the tables are those of filing the catalogue as
  // the filing pass reads it: rows, counts, order of first occurrence, and
  // which locations are known to be in order.
  const std::string a = Line("A", "2016 05 01") + Line("A", "2016 05 03");
  const std::string b = Line("B", "2016 06 01") + Line("B", "2016 06 09");
  const std::string c = Line("C", "2016 07 04");
  const std::string shuffled_b = Line("B", "2016 06 09") + Line("B", "2016 06 01");
  struct Case {
    const char* what;
    std::string surveyed;
    std::string filed;
  };
  const Case cases[] = {
      {"fewer pictures of a name", a + b + c, Line("A", "2016 05 01") + b + c},
      {"the last name gone", a + b + c, a + b},
      {"a name in the middle gone", a + b + c, a + c},
      {"everything gone", a + b + c, ""},
      {"names met in another order", a + b + c, b + a + c},
      {"a new name", a + b, a + c + b},
      {"a new name at the end", a + b, a + b + c},
      {"more pictures of a name", a + b, a + b + Line("A", "2016 05 20")},
      {"more pictures, out of order", a + b, a + shuffled_b + b},
      {"pictures where the survey saw none", "", a + c},
      {"the same pictures, interleaved", a + b,
       Line("A", "2016 05 01") + b + Line("A", "2016 05 03")},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    test_support::MemoryFolder folder;
    CatalogueTables tables[2];
    for (int changed = 0; changed < 2; ++changed) {
      folder.files["AllPictures.txt"] = changed != 0 ? test.surveyed : test.filed;
      const auto reader = OpenCatalogue(folder);
      CatalogueRecord record;
      SurveyState survey;
      SurveyCatalogue(*reader, record, survey);
      reader->RewindCatalogue();
      folder.files["AllPictures.txt"] = test.filed;
      SizeTables(survey, tables[changed]);
      // The base year of the catalogue filed, so that no row is one of zeros.
      FilePictures(*reader, record, 2016, tables[changed]);
    }
    const CatalogueTables& expected = tables[0];
    const CatalogueTables& got = tables[1];
    ASSERT_EQ(got.locations.size(), expected.locations.size());
    ASSERT_EQ(got.pictures.locations(), expected.locations.size());
    for (std::size_t l = 0; l < expected.locations.size(); ++l) {
      SCOPED_TRACE(::testing::Message() << "location " << l);
      EXPECT_EQ(NameText(got.locations[l].name), NameText(expected.locations[l].name));
      EXPECT_EQ(got.locations[l].picture_count, expected.locations[l].picture_count);
      EXPECT_EQ(got.pictures.KnownInOrder(l), expected.pictures.KnownInOrder(l));
      const auto rows = got.pictures.RowsOf(l);
      const auto expected_rows = expected.pictures.RowsOf(l);
      ASSERT_EQ(rows.size(), expected_rows.size());
      for (std::size_t r = 0; r < rows.size(); ++r) {
        EXPECT_TRUE(rows[r].SameDate(expected_rows[r]));
        EXPECT_EQ(rows[r].day_number, expected_rows[r].day_number);
        EXPECT_EQ(rows[r].gap, expected_rows[r].gap);
      }
    }
  }
}

TEST(FilingChanged, LocationsInOrderAreKnownInEveryCatalogueOrder) {
  // Interleaved, each location in date order, except B, whose pictures go
  // back in time; C's picture of day number 0 still ascends.
  test_support::MemoryFolder folder;
  folder.files["AllPictures.txt"] = Line("A", "2016 05 01") + Line("B", "2016 05 02") +
                                    Line("C", "2016 01 00") + Line("A", "2016 05 03") +
                                    Line("B", "2016 05 01") + Line("C", "2016 01 05") +
                                    Line("A", "2016 05 03");
  const auto reader = OpenCatalogue(folder);
  CatalogueRecord record;
  SurveyState survey;
  SurveyCatalogue(*reader, record, survey);
  reader->RewindCatalogue();
  CatalogueTables tables;
  SizeTables(survey, tables);
  FilePictures(*reader, record, survey.counts.base_year, tables);
  ASSERT_EQ(tables.pictures.locations(), 3u);
  EXPECT_TRUE(tables.pictures.KnownInOrder(0));
  EXPECT_FALSE(tables.pictures.KnownInOrder(1));
  EXPECT_TRUE(tables.pictures.KnownInOrder(2));
  // The gaps of a location known in order are measured: A's are 0, 2, 0;
  // C's second is 0, after a day number of 0.
  EXPECT_EQ(tables.pictures.RowsOf(0)[1].gap, 2);
  EXPECT_EQ(tables.pictures.RowsOf(0)[2].gap, 0);
  EXPECT_EQ(tables.pictures.RowsOf(2)[1].gap, 0);
}

void IgnoreDiagnostic(const char*) {}

// The date list of a whole run in memory on `catalogue`, answered 7.
std::string DateListAt7(const std::string& catalogue) {
  test_support::MemoryFolder folder;
  folder.files["AllPictures.txt"] = catalogue;
  test_support::MemoryConsole console("7\n\n");
  EXPECT_EQ(MAIN(console, folder, IgnoreDiagnostic), 0);
  return folder.files["DateList.txt"];
}

TEST(FilingRun, NoCutAfterAPictureWhoseDayNumberIsZero) {
  // In date order, so that filing measures the gaps itself: 2016-01-00 has
  // day number 0, so the gap to 2016-03-05 is 0, not 65, and the three
  // pictures make one period.
  EXPECT_EQ(DateListAt7(Line("Gate", "2016-01-00") + Line("Gate", "2016-03-05") +
                        Line("Gate", "2016-03-06")),
            Field("Gate") + " 000000 0000000 0000\r\n  1\r\n2016  1  0 2016  3  6\r\n");
}

TEST(FilingRun, CatalogueReplacedWhileTheQuestionWaits) {
  test_support::MemoryFolder folder;
  folder.files["AllPictures.txt"] = Line("A", "2016 05 01") + Line("A", "2016 05 03");
  std::string replaced = Line("A", "2016 05 01") + Line("A", "2015 01 01") +
                         Line("A", "2016 05 20") + Line("B", "2016 06 01") +
                         Line("C", "2010 01 01");
  for (int day = 1; day <= 28; ++day) replaced += Line("D", "2016 02 " + std::to_string(day));
  test_support::MemoryConsole console("7\n\n");
  bool changed = false;
  console.before_read = [&](const std::string& output) {
    if (!changed && output.find("Enter the number of days") != std::string::npos) {
      folder.files["AllPictures.txt"] = replaced;
      changed = true;
    }
  };
  ASSERT_EQ(MAIN(console, folder, IgnoreDiagnostic), 0);
  EXPECT_TRUE(changed);
  // The counts shown are the survey's, of the file before the change.
  const std::string blanks(13, ' ');
  EXPECT_NE(console.output.find(" There are" + blanks + "1  locations\r\n"), std::string::npos);
  EXPECT_NE(
      console.output.find(" The maximum number of pictures at a location is" + blanks + "2\r\n"),
      std::string::npos);
  // The row of 2015 lies below the base year 2016 and is filed as zeros: it
  // belongs to no period, and C has no period at all.
  const std::string header = " 000000 0000000 0000\r\n";
  EXPECT_EQ(folder.files["DateList.txt"],
            Field("A") + header + "  2\r\n" + "2016  5  1 2016  5  1\r\n" +
                "2016  5 20 2016  5 20\r\n" +                                    //
                Field("B") + header + "  1\r\n" + "2016  6  1 2016  6  1\r\n" +  //
                Field("C") + header + "  0\r\n" +                                //
                Field("D") + header + "  1\r\n" + "2016  2  1 2016  2 28\r\n");
}

}  // namespace
}  // namespace quill
