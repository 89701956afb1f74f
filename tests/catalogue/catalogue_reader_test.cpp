#include "catalogue/catalogue_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/fatal_error.h"
#include "catalogue/catalogue_text.h"
#include "support/memory_folder.h"

namespace quill {
namespace {

using testing::CatalogueLine;
using testing::Name;

struct Date {
  LocationName name;
  std::int32_t year;
  std::int32_t month;
  std::int32_t day;

  friend bool operator==(const Date& a, const Date& b) {
    return a.name == b.name && a.year == b.year && a.month == b.month && a.day == b.day;
  }
  friend std::ostream& operator<<(std::ostream& out, const Date& date) {
    return out << '"' << testing::NameText(date.name) << "\" " << date.year << '-' << date.month
               << '-' << date.day;
  }
};

class CatalogueReaderTest : public ::testing::Test {
 protected:
  std::unique_ptr<CatalogueReader> Open(const std::string& content) {
    folder_.files["AllPictures.txt"] = content;
    return OpenCatalogue(folder_);
  }

  // Every record of the filing read.
  std::vector<Date> ReadAll(const std::string& content) {
    const auto reader = Open(content);
    std::vector<Date> dates;
    CatalogueRecord record;
    while (reader->ReadCatalogueRecord(record)) {
      dates.push_back({record.name, record.year, record.month, record.day});
    }
    return dates;
  }

  testing::MemoryFolder folder_;
};

TEST_F(CatalogueReaderTest, OpenFailsWithoutAReadableCatalogue) {
  EXPECT_EQ(OpenCatalogue(folder_), nullptr);
  folder_.files["AllPictures.txt"] = CatalogueLine("A", "2017 07 14") + "\n";
  folder_.unreadable["AllPictures.txt"] = true;
  EXPECT_EQ(OpenCatalogue(folder_), nullptr);
}

TEST_F(CatalogueReaderTest, EmptyFileHasNoRecord) {
  const auto reader = Open("");
  ASSERT_NE(reader, nullptr);
  CatalogueRecord record;
  EXPECT_FALSE(reader->ReadSurveyRecord(record));
  reader->RewindCatalogue();
  EXPECT_FALSE(reader->ReadCatalogueRecord(record));
}

TEST_F(CatalogueReaderTest, LineEndsAndEmptyLines) {
  const std::string a = CatalogueLine("A", "2017 07 14");
  const std::string b = CatalogueLine("B", "2017 07 15");
  const std::vector<Date> a_and_b = {{Name("A"), 2017, 7, 14}, {Name("B"), 2017, 7, 15}};
  EXPECT_EQ(ReadAll(a + "\n" + b + "\n"), a_and_b);
  EXPECT_EQ(ReadAll(a + "\r\n" + b + "\r\n"), a_and_b);
  EXPECT_EQ(ReadAll(a + "\n" + b), a_and_b);

  // An empty line, a line of CR LF alone and an empty last line are records.
  const Date empty{LocationName::Blank(), 0, 0, 0};
  EXPECT_EQ(ReadAll(a + "\n\n\r\n" + b + "\n\n"),
            (std::vector<Date>{a_and_b[0], empty, empty, a_and_b[1], empty}));

  // Lines that end in a carriage return alone are one line.
  EXPECT_EQ(ReadAll(a + "\r" + b + "\r"), (std::vector<Date>{a_and_b[0]}));
}

TEST_F(CatalogueReaderTest, SurveyReadThenRewindThenFilingRead) {
  // The survey read stops after the year, so a bad month is no error there.
  const auto reader =
      Open(CatalogueLine("A", "2017 07 14") + "\n" + CatalogueLine("B", "2016 1x 01") + "\n");
  CatalogueRecord record;
  ASSERT_TRUE(reader->ReadSurveyRecord(record));
  EXPECT_EQ(record.year, 2017);
  ASSERT_TRUE(reader->ReadSurveyRecord(record));
  EXPECT_EQ(record.year, 2016);
  EXPECT_FALSE(reader->ReadSurveyRecord(record));
  EXPECT_EQ(reader->LinesTaken(), 2);

  reader->RewindCatalogue();
  EXPECT_EQ(reader->LinesTaken(), 0);
  ASSERT_TRUE(reader->ReadCatalogueRecord(record));
  EXPECT_TRUE(record.name == Name("A"));
  EXPECT_EQ(record.month, 7);
  try {
    reader->ReadCatalogueRecord(record);
    ADD_FAILURE() << "a month of 1x was read";
  } catch (const FatalError& failure) {
    // Counted within the filing pass: line 2, not line 4.
    const std::string diagnostic = failure.what();
    EXPECT_NE(diagnostic.find("AllPictures.txt"), std::string::npos) << diagnostic;
    EXPECT_NE(diagnostic.find("line 2"), std::string::npos) << diagnostic;
  }
}

TEST_F(CatalogueReaderTest, BadYearNamesItsLineInTheSurvey) {
  std::string content;
  for (int i = 0; i < 5000; ++i) content += CatalogueLine("A", "2017 07 14") + "\r\n";
  content += CatalogueLine("A", "2O17 07 14") + "\r\n";
  const auto reader = Open(content);
  CatalogueRecord record;
  try {
    while (reader->ReadSurveyRecord(record)) {
    }
    ADD_FAILURE() << "a year of 2O17 was read";
  } catch (const FatalError& failure) {
    const std::string diagnostic = failure.what();
    EXPECT_NE(diagnostic.find("AllPictures.txt"), std::string::npos) << diagnostic;
    EXPECT_NE(diagnostic.find("line 5001"), std::string::npos) << diagnostic;
  }
}

}  // namespace
}  // namespace quill
