/*
 * Checks the reading of a catalogue held in memory, from opening it to the records and diagnostics
 * of both passes. The fixture puts content under the catalogue's file name in a memory folder,
 * opens a reader on it and collects what each pass hands to its callback. The survey pass is
 * checked by its years alone, the filing pass by name and date. One reader can serve several
 * passes, so the tests also hold it to its line count, to its end and to a rewind in between.
 */
#include "catalogue/catalogue_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/fatal_error.h"
#include "catalogue/catalogue_text.h"
#include "support/memory_folder.h"

namespace quill {
namespace {

using test_support::CatalogueLine;
using test_support::Name;

// The fields a filing read is compared by; the stream operator lets a failed comparison show them
// as text.
struct Date {
  NameField name;
  std::int32_t year;
  std::int32_t month;
  std::int32_t day;

  friend bool operator==(const Date& a, const Date& b) {
    return a.name == b.name && a.year == b.year && a.month == b.month && a.day == b.day;
  }
  friend std::ostream& operator<<(std::ostream& out, const Date& date) {
    return out << '"' << test_support::NameText(date.name) << "\" " << date.year << '-'
               << date.month << '-' << date.day;
  }
};

class CatalogueReaderTest : public ::testing::Test {
 protected:
  std::unique_ptr<CatalogueReader> Open(const std::string& content) {
    // Replaces the content of an earlier call, as folder_ holds one file of this name.
    folder_.files["AllPictures.txt"] = content;
    return OpenCatalogue(folder_);
  }

  // Every record of the filing read.
  std::vector<Date> ReadAll(const std::string& content) {
    const auto reader = Open(content);
    return ReadFilingPass(*reader);
  }

  static std::vector<Date> ReadFilingPass(CatalogueReader& reader) {
    std::vector<Date> dates;
    CatalogueRecord record;
    reader.ReadEveryCatalogueRecord(record, [&](const CatalogueRecord& read) {
      // Copied field by field, since one record object serves the whole pass.
      dates.push_back({read.name, read.year, read.month, read.day});
    });
    return dates;
  }

  static std::vector<std::int32_t> ReadSurveyYears(CatalogueReader& reader) {
    std::vector<std::int32_t> years;
    CatalogueRecord record;
    reader.ReadEverySurveyRecord(record,
                                 [&](const CatalogueRecord& read) { years.push_back(read.year); });
    return years;
  }

  // The diagnostic that ends `pass`, or nothing when it goes through.
  template <typename Pass>
  static std::string DiagnosticOf(Pass pass) {
    // Only a FatalError is turned into text; other exceptions pass on and fail the test.
    try {
      pass();
    } catch (const FatalError& failure) {
      return failure.what();
    }
    return {};
  }

  test_support::MemoryFolder folder_;
};

TEST_F(CatalogueReaderTest, OpenFailsWithoutAReadableCatalogue) {
  EXPECT_EQ(OpenCatalogue(folder_), nullptr);
  folder_.files["AllPictures.txt"] = CatalogueLine("A", "2017 07 14") + "\n";
  folder_.unreadable["AllPictures.txt"] = true;
  // A file that exists but cannot be read gives a null reader as well, not a throw.
  EXPECT_EQ(OpenCatalogue(folder_), nullptr);
}

TEST_F(CatalogueReaderTest, EmptyFileHasNoRecord) {
  const auto reader = Open("");
  ASSERT_NE(reader, nullptr);
  EXPECT_EQ(ReadSurveyYears(*reader), std::vector<std::int32_t>{});
  reader->RewindCatalogue();
  EXPECT_EQ(ReadFilingPass(*reader), std::vector<Date>{});
}

TEST_F(CatalogueReaderTest, LineEndsAndEmptyLines) {
  const std::string a = CatalogueLine("A", "2017 07 14");
  const std::string b = CatalogueLine("B", "2017 07 15");
  const std::vector<Date> a_and_b = {{Name("A"), 2017, 7, 14}, {Name("B"), 2017, 7, 15}};
  EXPECT_EQ(ReadAll(a + "\n" + b + "\n"), a_and_b);
  EXPECT_EQ(ReadAll(a + "\r\n" + b + "\r\n"), a_and_b);
  EXPECT_EQ(ReadAll(a + "\n" + b), a_and_b);

  // An empty line, a line of CR LF alone and an empty last line are records.
  const Date empty{NameField::Blank(), 0, 0, 0};
  // Five records: A, the line feed alone, the CR LF alone, B and the last empty line.
  EXPECT_EQ(ReadAll(a + "\n\n\r\n" + b + "\n\n"),
            (std::vector<Date>{a_and_b[0], empty, empty, a_and_b[1], empty}));

  // Lines that end in a carriage return alone are one line.
  EXPECT_EQ(ReadAll(a + "\r" + b + "\r"), (std::vector<Date>{a_and_b[0]}));
}

TEST_F(CatalogueReaderTest, SurveyReadThenRewindThenFilingRead) {
  // The survey read stops after the year, so a bad month is no error there.
  const auto reader =
      Open(CatalogueLine("A", "2017 07 14") + "\n" + CatalogueLine("B", "2016 1x 01") + "\n" +
           CatalogueLine("C", "2015 01 01") + "\n");
  EXPECT_EQ(ReadSurveyYears(*reader), (std::vector<std::int32_t>{2017, 2016, 2015}));
  EXPECT_EQ(reader->LinesTaken(), 3);
  EXPECT_EQ(ReadSurveyYears(*reader), std::vector<std::int32_t>{}) << "the end stays the end";

  reader->RewindCatalogue();
  EXPECT_EQ(reader->LinesTaken(), 0);
  std::vector<Date> filed;
  CatalogueRecord record;
  const std::string diagnostic = DiagnosticOf([&] {
    reader->ReadEveryCatalogueRecord(record, [&](const CatalogueRecord& read) {
      filed.push_back({read.name, read.year, read.month, read.day});
    });
  });
  // Counted within the filing pass: line 2, not line 5.
  EXPECT_NE(diagnostic.find("AllPictures.txt, line 2:"), std::string::npos) << diagnostic;
  EXPECT_NE(diagnostic.find("month"), std::string::npos) << diagnostic;
  // The bad line counts as taken although its record was not handed over.
  EXPECT_EQ(reader->LinesTaken(), 2);
  EXPECT_EQ(filed, (std::vector<Date>{{Name("A"), 2017, 7, 14}})) << "the records before it";
  // A pass stopped by a bad line can be rewound and read again.
  reader->RewindCatalogue();
  EXPECT_EQ(ReadSurveyYears(*reader), (std::vector<std::int32_t>{2017, 2016, 2015}));
}

TEST_F(CatalogueReaderTest, BadYearNamesItsLineInTheSurvey) {
  std::string content;
  for (int i = 0; i < 5000; ++i) content += CatalogueLine("A", "2017 07 14") + "\r\n";
  content += CatalogueLine("A", "2O17 07 14") + "\r\n";
  const auto reader = Open(content);
  const std::string diagnostic = DiagnosticOf([&] { ReadSurveyYears(*reader); });
  EXPECT_NE(diagnostic.find("AllPictures.txt, line 5001:"), std::string::npos) << diagnostic;
  EXPECT_NE(diagnostic.find("year"), std::string::npos) << diagnostic;
  EXPECT_EQ(reader->LinesTaken(), 5001);
}

}  // namespace
}  // namespace quill
