/*
 * Feeds small lists of pictures to a PictureCollection and checks the catalogue text it writes, or
 * the message with which it refuses them. Pictures go in one by one, each with its location, its
 * raw and parsed date and its source row; WriteCatalogue then sorts them and writes fixed columns
 * to a sink. The tests cover the order of the lines, the 25-byte limit on names, names that would
 * be written alike, and pictures without a usable place or date, which are refused or, under
 * CollectionRules, left out and counted.
 */
#include "quill/pictures/picture_collection.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "base/fatal_error.h"
#include "quill/pictures/catalogue_line.h"
#include "quill/pictures/short_names.h"

namespace quill {
namespace {

// Keeps the catalogue in memory, so that a test can compare its bytes, and notes whether the
// writer finished the sink.
class MemorySink : public ByteSink {
 public:
  void Write(std::string_view bytes) override { written.append(bytes); }
  void Finish() override { finished = true; }
  std::string written;
  bool finished = false;
};

struct Picture {
  std::string location;
  std::string name;
  std::string date;  // ISO
};

// These texts appear word for word in the refusals, after the row: "t.csv, row 3, column Station:
// ...".
const PictureFields kFields{"column Station", "column FileName", "column DateTimeOriginal",
                            kIsoForm};

// Adds the pictures as rows 2, 3, ... of "t.csv".
void AddAll(PictureCollection& collection, const std::vector<Picture>& pictures) {
  // Raised before each use, so the first picture is row 2 and the picture at index i is row i + 2.
  // The rows in the expected messages depend on this.
  std::uint64_t row = 1;
  for (const Picture& picture : pictures) {
    const SourcePlace place{"t.csv", ++row};
    // Called for each picture, also when the name came before; a repeated name must still be
    // listed only once in a refusal.
    const auto location = collection.AddLocation(picture.location, place, kFields.location);
    // The raw date goes in beside its reading because refusals quote it as it was written.
    collection.AddPicture(location, picture.name, picture.date, ReadIsoDate(picture.date), place,
                          kFields);
  }
}

// The catalogue must not depend on first_block_rows; the parameter lets a test choose a first
// block that a few pictures outgrow.
std::string Catalogue(const std::vector<Picture>& pictures, std::size_t first_block_rows) {
  PictureCollection collection({}, first_block_rows);
  AddAll(collection, pictures);
  MemorySink sink;
  collection.WriteCatalogue(ShortNames{}, sink);
  EXPECT_TRUE(sink.finished);
  return sink.written;
}

// Returns the message of the FatalError, whether it was thrown while adding the pictures or while
// writing them.
std::string Refusal(const std::vector<Picture>& pictures) {
  PictureCollection collection;
  try {
    AddAll(collection, pictures);
    MemorySink sink;
    collection.WriteCatalogue(ShortNames{}, sink);
    EXPECT_EQ(sink.written, "") << "written before the refusal";
  } catch (const FatalError& failure) {
    return failure.what();
  }
  ADD_FAILURE() << "not refused";
  return {};
}

TEST(PictureCollectionTest, WritesTheSameCatalogueInOrderWhateverTheSourceOrder) {
  std::vector<Picture> pictures = {
      {"b", "IMG_3.JPG", "2020-01-02 08:00:00"}, {"B", "IMG_1.JPG", "2020-01-01 09:00:00"},
      {"B", "IMG_2.JPG", "2020-01-01 09:00:00"}, {"B", "IMG_0.JPG", "2020-01-01"},
      {"B", "IMG_9.JPG", "2019-12-31 23:59:59"}, {"Ärz", "x", "2021-06-01T00:00:00+02:00"},
      {"b", "", "2020-01-02 07:59:59"},          {"B", "IMG_1.JPG", "2020-01-01 09:00:00"},
      {"b", "IMG_3.JPG", "2020-01-01 08:00:00"}};
  // Locations stand in byte order, 'B' before 'b' before 0xC3, and their pictures by date, then
  // name. A day without a time precedes the times of that day, and the picture given twice is
  // written twice. Padding counts bytes, so "Ärz" takes four of its 25 columns, and a zone leaves
  // the time as written.
  const std::string expected =
      "B                         IMG_9.JPG                 2019-12-31 23:59:59\r\n"
      "B                         IMG_0.JPG                 2020-01-01\r\n"
      "B                         IMG_1.JPG                 2020-01-01 09:00:00\r\n"
      "B                         IMG_1.JPG                 2020-01-01 09:00:00\r\n"
      "B                         IMG_2.JPG                 2020-01-01 09:00:00\r\n"
      "b                         IMG_3.JPG                 2020-01-01 08:00:00\r\n"
      "b                                                   2020-01-02 07:59:59\r\n"
      "b                         IMG_3.JPG                 2020-01-02 08:00:00\r\n"
      "\xC3\x84rz                      x                         2021-06-01 00:00:00\r\n";
  // A fixed seed repeats the same orders on each run, so a failure can be reproduced.
  std::mt19937 shuffle(7);
  for (int round = 0; round < 20; ++round) {
    std::shuffle(pictures.begin(), pictures.end(), shuffle);
    // "B" has five pictures and "b" three, so first blocks of one or two rows are too small for
    // them.
    for (const std::size_t first_block_rows :
         {std::size_t{1}, std::size_t{2}, PictureCollection::kFirstBlockRows}) {
      EXPECT_EQ(Catalogue(pictures, first_block_rows), expected)
          << first_block_rows << " rows in a first block";
    }
  }
}

// A location of thousands of pictures is sorted another way than a small
// one; the order must be the same: by date and time, then name.
TEST(PictureCollectionTest, OrdersALargeLocationAsASmallOne) {
  std::mt19937 random(11);
  std::vector<std::pair<std::uint64_t, std::string>> expected_order;
  std::vector<Picture> pictures;
  for (int i = 0; i < 3000; ++i) {
    // Few distinct moments, so that many pictures share one, and days
    // without a time among them.
    const int day = 1 + static_cast<int>(random() % 28);
    // Days stop at 28, so that each pair of day and month is a real date.
    const int month = 1 + static_cast<int>(random() % 12);
    const int year = 2015 + static_cast<int>(random() % 3);
    const int hour = static_cast<int>(random() % 3);
    const bool timed = random() % 5 != 0;
    char date[32];
    // The shorter form uses only the first three values; printf ignores arguments left over.
    std::snprintf(date, sizeof date, timed ? "%04d-%02d-%02d %02d:00:00" : "%04d-%02d-%02d", year,
                  month, day, hour);
    std::string name = "IMG_" + std::to_string(random() % 500) + ".JPG";
    // The key is built from the numbers and not from the text, so the expected order does not rest
    // on ReadIsoDate.
    const PictureDate key = timed ? PictureDate::OfMoment(year, month, day, hour, 0, 0)
                                  : PictureDate::OfDay(year, month, day);
    expected_order.emplace_back(key.key(), name);
    pictures.push_back({"Gate", name, date});
  }
  // Pairs compare by key and then by name, which is the order wanted as long as the keys ascend
  // with time and a bare day comes before its hours.
  std::sort(expected_order.begin(), expected_order.end());
  std::string expected;
  for (const auto& [key, name] : expected_order) {
    // FromKey has to give back the date the key was made from, including whether it has a time.
    AppendCatalogueLine(expected, "Gate", name, PictureDate::FromKey(key));
  }
  EXPECT_EQ(Catalogue(pictures, PictureCollection::kFirstBlockRows), expected);
}

// In the first name "ü" takes bytes 24 and 25 and is kept whole. In the second it would take bytes
// 25 and 26, so the name is cut to 24 bytes and one blank fills the column. Picture names are
// shortened without a refusal, unlike location names.
TEST(PictureCollectionTest, CutsPictureNamesAtACharacterBoundary) {
  // The 25th byte is the first of the two bytes of "ü": the cut falls before it.
  EXPECT_EQ(Catalogue({{"L", "Fuchs_am_Bach_2019_12_0\xC3\xBC.JPG", "2019-05-03"},
                       {"L", "Fuchs_am_Bach_2019_12_01\xC3\xBC.JPG", "2019-05-04"}},
                      PictureCollection::kFirstBlockRows),
            "L                         Fuchs_am_Bach_2019_12_0\xC3\xBC 2019-05-03\r\n"
            "L                         Fuchs_am_Bach_2019_12_01  2019-05-04\r\n");
}

TEST(PictureCollectionTest, ListsEveryLocationNameTooLongForItsColumns) {
  // The names are listed in byte order, not in source order, and the one that two pictures share
  // is listed once.
  EXPECT_EQ(Refusal({{"Northern ridge, camera 12 (new post)", "a", "2019-05-03"},
                     {"Short", "b", "2019-05-03"},
                     {"Alder brook trail camera 1", "c", "2019-05-03"},
                     {"Northern ridge, camera 12 (new post)", "d", "2019-05-04"}}),
            "2 location names are longer than the 25 bytes of columns 1-25; --shorten-names "
            "gives them short names and keeps the table of them beside the catalogue, and "
            "--write-names FILE writes that table alone, to edit and give to --names FILE:\n"
            "  'Alder brook trail camera 1' (26 bytes)\n"
            "  'Northern ridge, camera 12 (new post)' (36 bytes)");
}

// A name of exactly 25 bytes fills columns 1-25 and is written; one byte
// more is refused. A short name from --names is held to the same limit.
TEST(PictureCollectionTest, WritesANameOfTwentyFiveBytesAndRefusesOneOfTwentySix) {
  struct NameCase {
    std::string location;
    std::string short_name;  // none when empty
    std::string refusal;     // a part of it; none when the catalogue is written
  };
  // The two names differ only in the blank before the last digit, which makes the 26th byte.
  const std::string name25 = "Alder brook trail camera1";
  const std::string name26 = "Alder brook trail camera 1";
  const std::string long_name = "Northern ridge camera 12 (new post)";
  ASSERT_EQ(name25.size(), 25U);
  ASSERT_EQ(name26.size(), 26U);
  const std::vector<NameCase> cases = {
      {name25, "", ""},
      {name26, "", "1 location name is longer than the 25 bytes of columns 1-25"},
      {long_name, name25, ""},
      {long_name, name26, ", row 2, column short_name: '" + name26 + "' is longer than 25 bytes"},
  };
  // The process number keeps test programs that run at the same time from using the same file.
  const std::filesystem::path names =
      std::filesystem::temp_directory_path() /
      ("picture_collection_names_" + std::to_string(getpid()) + ".csv");
  for (const NameCase& test : cases) {
    SCOPED_TRACE(test.location + " / " + test.short_name);
    PictureCollection collection;
    AddAll(collection, {{test.location, "IMG_0001.JPG", "2019-05-03"}});
    MemorySink sink;
    std::string refusal;
    try {
      ShortNames short_names;
      if (!test.short_name.empty()) {
        // The temporary stream is destroyed at the end of this statement, which writes out and
        // closes the file before Read opens it. The location must hold no comma, since that is the
        // separator.
        std::ofstream(names) << "name,short_name\n"
                             << test.location << "," << test.short_name << "\n";
        short_names = ShortNames::Read(names.string(), ',');
      }
      // Inside the same try block as Read, so that a short name that is too long is caught
      // whichever of the two calls refuses it.
      collection.WriteCatalogue(short_names, sink);
    } catch (const FatalError& failure) {
      refusal = failure.what();
    }
    // Runs after success and refusal alike; a file that was never made is no error for remove.
    std::filesystem::remove(names);
    if (test.refusal.empty()) {
      EXPECT_EQ(refusal, "");
      const std::string written = test.short_name.empty() ? test.location : test.short_name;
      // A name of 25 bytes gets no padding, so just the one blank between the columns follows it.
      EXPECT_EQ(sink.written, written + " IMG_0001.JPG              2019-05-03\r\n");
    } else {
      // Only a part is looked for, because the path of the table changes with the process number.
      EXPECT_NE(refusal.find(test.refusal), std::string::npos) << refusal;
      EXPECT_EQ(sink.written, "");
    }
  }
}

// Names are padded with blanks, so blanks at the end of a name cannot be seen in the catalogue.
// The message has one line for each group of such names, worded "both" for two and "all" for
// three.
TEST(PictureCollectionTest, RefusesNamesWrittenAlikeNamingBoth) {
  EXPECT_EQ(Refusal({{"Pond", "a", "2019-05-03"},
                     {"Pond ", "b", "2019-05-03"},
                     {"Gate", "c", "2019-05-03"},
                     {"Pond  ", "d", "2019-05-03"},
                     {"Gate ", "e", "2019-05-03"}}),
            "location names that differ would be written alike in columns 1-25, which would merge "
            "their locations (--shorten-names gives them names of their own, and --write-names "
            "FILE writes a table of such names to edit and give to --names FILE):\n"
            "  'Gate' and 'Gate ' are both written as 'Gate'\n"
            "  'Pond', 'Pond ' and 'Pond  ' are all written as 'Pond'");
}

// The count and its verb come before this text, since they differ between one picture and several.
constexpr const char* kUnplacedHeader =
    " no place in the catalogue (--skip-unplaced leaves such pictures out):\n";

TEST(PictureCollectionTest, RefusesControlCharactersAndEmptyNamesWithTheirRow) {
  EXPECT_EQ(Refusal({{"Gate", "a", "2019-05-03"}, {"Gate\tB", "b", "2019-05-03"}}),
            std::string("1 picture has") + kUnplacedHeader +
                "  t.csv, row 3, column Station: the name 'Gate?B' holds a control character "
                "(0x09)");
  // Each control character is shown as '?', but the code given is that of the first one, here
  // 0x0D. A location name made only of blanks counts as none.
  EXPECT_EQ(Refusal({{"Gate", "a\r\n.JPG", "2019-05-03"}, {"  ", "b", "2019-05-03"}}),
            std::string("2 pictures have") + kUnplacedHeader +
                "  t.csv, row 2, column FileName: the name 'a??.JPG' holds a control character "
                "(0x0D)\n"
                "  t.csv, row 3, column Station: no location name");
  // DEL is a control character too, in a location's name and a picture's.
  EXPECT_EQ(Refusal({{"Gate\x7F"
                      "B",
                      "a", "2019-05-03"},
                     {"Gate", "IMG_0001\x7F.JPG", "2019-05-03"}}),
            std::string("2 pictures have") + kUnplacedHeader +
                "  t.csv, row 2, column Station: the name 'Gate?B' holds a control character "
                "(0x7F)\n"
                "  t.csv, row 3, column FileName: the name 'IMG_0001?.JPG' holds a control "
                "character (0x7F)");
}

// Pictures without a place and without a date are refused together, each
// kind with its own option.
TEST(PictureCollectionTest, RefusesUnplacedAndUndatedPicturesInOneMessage) {
  // Row 2 is in order and appears in neither list; the two faults lie in rows 3 and 4.
  EXPECT_EQ(Refusal({{"Gate", "a", "2019-05-03"}, {"", "b", "2019-05-03"}, {"Gate", "c", ""}}),
            std::string("1 picture has") + kUnplacedHeader +
                "  t.csv, row 3, column Station: no location name\n"
                "1 picture has no usable date (--skip-undated leaves such pictures out):\n"
                "  t.csv, row 4, column DateTimeOriginal: no date");
}

TEST(PictureCollectionTest, LeavesUnplacedPicturesOutWhenTold) {
  CollectionRules rules;
  rules.skip_unplaced = true;
  PictureCollection collection(rules);
  // Only the first picture can be placed. The others lack a location name, or hold a line break in
  // the location's or the picture's name. The location "Gate\nB" is not counted in the summary
  // either.
  AddAll(collection, {{"Gate", "a", "2019-05-03"},
                      {"", "b", "2019-05-03"},
                      {"Gate\nB", "c", "2019-05-03"},
                      {"Gate", "d\n.jpg", "2019-05-04"}});
  MemorySink sink;
  collection.WriteCatalogue(ShortNames{}, sink);
  EXPECT_EQ(sink.written, "Gate                      a                         2019-05-03\r\n");
  EXPECT_EQ(collection.unplaced_count(), 3U);
  EXPECT_EQ(collection.Summary(),
            "1 picture, 1 location, 3 pictures left out (0 undated, 3 unplaced)");
}

TEST(PictureCollectionTest, NamesDateFormatForDatesItCannotRead) {
  CollectionRules rules;
  rules.date_format_option = true;
  PictureCollection collection(rules);
  AddAll(collection, {{"Gate", "a", "03/05/2019"}, {"Gate", "b", "2019-02-30"}});
  try {
    // Refuses without a catalogue being written, so neither a sink nor short names are needed.
    collection.RefuseLeftOut();
    ADD_FAILURE() << "not refused";
  } catch (const FatalError& failure) {
    // The hint quotes the date whose form could not be read. '2019-02-30' has the right form but
    // names no real day, so it gets a reason of its own.
    EXPECT_EQ(std::string(failure.what()),
              "2 pictures have no usable date (--skip-undated leaves such pictures out; dates "
              "written like '03/05/2019' are read with --date-format, which gives their form, "
              "such as '%d/%m/%Y %H:%M' for 31/12/2019 23:59):\n"
              "  t.csv, row 2, column DateTimeOriginal: '03/05/2019' is not a date in the form "
              "YYYY-MM-DD hh:mm:ss\n"
              "  t.csv, row 3, column DateTimeOriginal: '2019-02-30' is no real date or time of "
              "day");
  }
}

// One dated picture in row 2, followed by the undated ones from row 3 on.
std::vector<Picture> WithUndated(int undated) {
  std::vector<Picture> pictures = {{"Gate", "dated", "2019-05-03"}};
  // Even numbers get a day that does not exist and odd ones no date at all, so both reasons occur
  // in turn.
  for (int i = 0; i < undated; ++i)
    pictures.push_back({"Pond", "undated", i % 2 ? "" : "2019-02-30"});
  return pictures;
}

TEST(PictureCollectionTest, RefusesUndatedPicturesListingTheFirstAndTheirCount) {
  // The twelve undated pictures are in rows 3 to 14. The first ten are listed, down to row 12, and
  // the last two only counted.
  EXPECT_EQ(
      Refusal(WithUndated(12)),
      "12 pictures have no usable date (--skip-undated leaves such pictures out):\n"
      "  t.csv, row 3, column DateTimeOriginal: '2019-02-30' is no real date or time of day\n"
      "  t.csv, row 4, column DateTimeOriginal: no date\n"
      "  t.csv, row 5, column DateTimeOriginal: '2019-02-30' is no real date or time of day\n"
      "  t.csv, row 6, column DateTimeOriginal: no date\n"
      "  t.csv, row 7, column DateTimeOriginal: '2019-02-30' is no real date or time of day\n"
      "  t.csv, row 8, column DateTimeOriginal: no date\n"
      "  t.csv, row 9, column DateTimeOriginal: '2019-02-30' is no real date or time of day\n"
      "  t.csv, row 10, column DateTimeOriginal: no date\n"
      "  t.csv, row 11, column DateTimeOriginal: '2019-02-30' is no real date or time of day\n"
      "  t.csv, row 12, column DateTimeOriginal: no date\n"
      "  and 2 more");
  EXPECT_EQ(Refusal(WithUndated(1)),
            "1 picture has no usable date (--skip-undated leaves such pictures out):\n"
            "  t.csv, row 3, column DateTimeOriginal: '2019-02-30' is no real date or time of day");
}

TEST(PictureCollectionTest, LeavesUndatedPicturesOutWhenTold) {
  CollectionRules rules;
  rules.skip_undated = true;
  PictureCollection collection(rules);
  AddAll(collection, WithUndated(3));
  MemorySink sink;
  collection.WriteCatalogue(ShortNames{}, sink);
  EXPECT_EQ(sink.written, "Gate                      dated                     2019-05-03\r\n");
  // "Pond" had nothing but undated pictures, so it does not count as a location.
  EXPECT_EQ(collection.Summary(),
            "1 picture, 1 location, 3 pictures left out (3 undated, 0 unplaced)");
}

}  // namespace
}  // namespace quill
