/*
 * Checks the reader that takes ExifTool's JSON array as a stream and hands over one report for
 * each object. ReadInPieces cuts an output into pieces of a given size, feeds them in order, calls
 * Finish and flattens the reports into lines, so that a test can compare the same output cut in
 * several ways. The tests of refusals expect a FatalError, thrown by Read or Finish, and check its
 * wording or the byte it names.
 */
#include "quill/photos/exiftool_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/fatal_error.h"

namespace quill {
namespace {

// ExifTool's output as it writes it, with a name and values that need
// escapes, tags quill does not ask for, and a value of each kind.
constexpr std::string_view kOutput =
    "[{\n"
    "  \"SourceFile\": \"/photos/Station A/IMG_0001.JPG\",\n"
    "  \"DateTimeOriginal\": \"2019:05:03 10:00:00\",\n"
    "  \"CreateDate\": \"2019:05:03 10:00:01\"\n"
    "},\n"
    "{\n"
    "  \"SourceFile\": \"/photos/Stati\\u00f6n \\\"B\\\"/a\\\\b \\ud83e\\udd8a.mp4\",\n"
    "  \"FileType\": {\"nested\": [\"}\", \"]\"]},\n"
    "  \"CreateDate\": \"0000:00:00 00:00:00\",\n"
    "  \"MediaCreateDate\": \"2021:06:01 12:00:00\"\n"
    "},\n"
    "{\r\n"
    "  \"SourceFile\": \"/photos/Station B/broken.jpg\",\r\n"
    "  \"Error\": \"File format error\"\r\n"
    "},\r\n"
    "{\"SourceFile\":\"/photos/Station B/odd.jpg\",\"DateTimeOriginal\":2019,"
    "\"CreateDate\":[\"2019:05:03\",\"10:00:00\"],\"MediaCreateDate\":true}]\n";

// "source|error|DateTimeOriginal|CreateDate|MediaCreateDate" for each report.
std::vector<std::string> ReadInPieces(std::string_view output, std::size_t piece) {
  std::vector<std::string> reports;
  // The callback copies what it needs into a line at once, so the test keeps no reference to a
  // report after the call.
  ExifToolReportReader reader([&reports](const ExifToolReport& report) {
    std::string line = report.source_file + "|" + report.error;
    for (const std::string& date : report.dates) line += "|" + date;
    reports.push_back(line);
  });
  // The piece must not be zero, or the loop would not advance. The last piece may be shorter, as
  // substr stops at the end, and an empty output makes no call of Read at all.
  for (std::size_t at = 0; at < output.size(); at += piece) reader.Read(output.substr(at, piece));
  // Only Finish can tell that no more is coming, so it has to follow the last piece; an array
  // still open is refused there.
  reader.Finish();
  // The reader's own count has to agree with the number of callbacks made.
  EXPECT_EQ(reader.reports(), reports.size());
  return reports;
}

TEST(ExifToolReportTest, ReadsEachFilesReportWhereverTheOutputIsCut) {
  const std::vector<std::string> expected = {
      "/photos/Station A/IMG_0001.JPG||2019:05:03 10:00:00|2019:05:03 10:00:01|",
      "/photos/Stati\xc3\xb6n \"B\"/a\\b \xf0\x9f\xa6\x8a.mp4|||0000:00:00 00:00:00|2021:06:01 "
      "12:00:00",
      "/photos/Station B/broken.jpg|File format error|||",
      // Values that are no strings stay as ExifTool wrote them.
      "/photos/Station B/odd.jpg||2019|[\"2019:05:03\",\"10:00:00\"]|true",
  };
  for (const std::size_t piece : {kOutput.size(), std::size_t{1}, std::size_t{7}}) {
    EXPECT_EQ(ReadInPieces(kOutput, piece), expected) << "in pieces of " << piece;
  }
}

// A value of objects and lists within one another keeps each key where it
// stands.
TEST(ExifToolReportTest, KeepsANestedValueWithEveryKeyInItsPlace) {
  EXPECT_EQ(ReadInPieces("[{\"SourceFile\":\"a.jpg\",\"CreateDate\":{\"a\":{\"b\":1},\"c\":[2,"
                         "{\"d\":3}],\"e\":4}}]",
                         5),
            (std::vector<std::string>{"a.jpg|||{\"a\":{\"b\":1},\"c\":[2,{\"d\":3}],\"e\":4}|"}));
}

// With -G each tag comes with its group, perhaps from several groups: the
// value taken is EXIF's, else XMP's, else the first.
TEST(ExifToolReportTest, TakesEachTagFromThePreferredGroup) {
  std::vector<std::string> reports;
  ExifToolReportReader reader([&reports](const ExifToolReport& report) {
    std::string line = report.source_file + "|" + report.error;
    // Dates and groups run in parallel: index 0 is DateTimeOriginal, 1 is CreateDate and 2 is
    // MediaCreateDate.
    for (std::size_t tag = 0; tag < report.dates.size(); ++tag) {
      line += "|" + report.groups[tag] + " " + report.dates[tag];
    }
    reports.push_back(line);
  });
  reader.Read(
      "[{\"SourceFile\": \"/v.mp4\", \"QuickTime:CreateDate\": \"2019:05:03 02:03:00\",\n"
      "  \"XMP:CreateDate\": \"2020:01:01 00:00:00\", \"QuickTime:MediaCreateDate\": "
      "\"2019:05:03 02:03:01\"},\n"
      " {\"SourceFile\": \"/p.jpg\", \"XMP:DateTimeOriginal\": \"2021:01:01 00:00:00\",\n"
      "  \"EXIF:DateTimeOriginal\": \"2019:05:03 10:00:00\", \"MakerNotes:DateTimeOriginal\": "
      "\"2018:01:01 00:00:00\", \"ExifTool:Error\": \"Bad format\"}]");
  reader.Finish();
  // In the first object XMP's CreateDate replaces the QuickTime value read before it. In the
  // second EXIF replaces XMP, and the MakerNotes value that comes later does not replace EXIF. A
  // tag that is absent leaves group and date empty, so only the blank between them remains.
  EXPECT_EQ(reports, (std::vector<std::string>{
                         "/v.mp4|| |XMP 2020:01:01 00:00:00|QuickTime 2019:05:03 02:03:01",
                         "/p.jpg|Bad format|EXIF 2019:05:03 10:00:00| | "}));
}

// Nothing but white space is a valid end before the array has begun, unlike a lone '[', which
// Finish refuses.
TEST(ExifToolReportTest, TakesAnEmptyOutputOrArrayAsNoReports) {
  EXPECT_TRUE(ReadInPieces("", 1).empty());
  EXPECT_TRUE(ReadInPieces(" \n", 1).empty());
  EXPECT_TRUE(ReadInPieces("[ ]\n", 1).empty());
}

// The fault is the text after the byte position, so a row need not say where the reader stopped.
struct BadOutput {
  const char* output;
  const char* fault;
};

// The rows run from an output that is no array, through objects without a SourceFile and broken
// JSON inside an object, to text after the closing bracket.
TEST(ExifToolReportTest, RefusesWhatIsNotExifToolsArray) {
  for (const BadOutput& bad : {
           BadOutput{"    1 image files read\n", "it does not begin with '['"},
           BadOutput{"[\"SourceFile\"]", "an object was expected"},
           BadOutput{"[{}]", "an object has no SourceFile"},
           BadOutput{"[{\"CreateDate\": \"2019:05:03\"}]", "an object has no SourceFile"},
           BadOutput{"[{\"SourceFile\": \"a\"} {", "',' or ']' was expected"},
           BadOutput{"[{\"SourceFile\" \"a\"}]",
                     "syntax error while parsing object separator - unexpected string literal; "
                     "expected ':'"},
           BadOutput{"[{\"SourceFile\": \"a\";}]",
                     "syntax error while parsing object - invalid literal; last read: '\"a\";'; "
                     "expected '}'"},
           BadOutput{"[{SourceFile: \"a\"}]",
                     "syntax error while parsing object key - invalid literal; last read: '{S'; "
                     "expected string literal"},
           BadOutput{"[{\"SourceFile\": \"a\\qb\"}]",
                     "syntax error while parsing value - invalid string: forbidden character "
                     "after backslash; last read: '\"a\\q'"},
           BadOutput{"[{\"SourceFile\": \"a\\u00g0\"}]",
                     "syntax error while parsing value - invalid string: '\\u' must be followed "
                     "by 4 hex digits; last read: '\"a\\u00g'"},
           BadOutput{"[{\"SourceFile\": \"a\nb\"}]",
                     "syntax error while parsing value - invalid string: control character "
                     "U+000A (LF) must be escaped to \\u000A or \\n; last read: '\"a<U+000A>'"},
           BadOutput{"[{\"SourceFile\": \"a\", \"Error\": }]",
                     "syntax error while parsing value - unexpected '}'; expected '[', '{', or a "
                     "literal"},
           BadOutput{"[{\"SourceFile\": \"a\"}]]", "something follows the end of the array"},
       }) {
    try {
      ReadInPieces(bad.output, 3);
      ADD_FAILURE() << "read: " << bad.output;
    } catch (const FatalError& refusal) {
      const std::string message = refusal.what();
      // Searching backwards from position 0 can match only at the start, so this tests the prefix.
      EXPECT_EQ(message.rfind("ExifTool's output cannot be read (near byte ", 0), 0U) << message;
      // The first "): " closes the byte position; skipping its three characters leaves the fault
      // alone.
      EXPECT_EQ(message.substr(message.find("): ") + 3), bad.fault) << bad.output;
    }
  }
}

TEST(ExifToolReportTest, NamesTheByteWhereTheOutputGoesWrong) {
  // The second object's value is missing: byte 53 is the '}' in its place.
  const std::string output = "[{\"SourceFile\": \"a\"},\n {\"SourceFile\": \"b\", \"Error\": }]";
  // The index counts from 0 and the message from 1, so index 52 is byte 53.
  ASSERT_EQ(output[52], '}');
  // The position counts from the start of the output and not of the piece: in pieces of five, byte
  // 53 is the third byte of the eleventh piece.
  for (const std::size_t piece : {output.size(), std::size_t{5}}) {
    try {
      ReadInPieces(output, piece);
      ADD_FAILURE() << "read in pieces of " << piece;
    } catch (const FatalError& refusal) {
      EXPECT_EQ(
          std::string(refusal.what()).rfind("ExifTool's output cannot be read (near byte 53): ", 0),
          0U)
          << refusal.what();
    }
  }
}

// The outputs stop after the bracket, after a comma, inside an object, after an object and inside
// a number.
TEST(ExifToolReportTest, RefusesAnOutputThatEndsInsideTheArray) {
  for (const char* output :
       {"[", "[{\"SourceFile\": \"a\"},", "[{\"SourceFile\": \"a\"", "[{\"SourceFile\": \"a\"}",
        "[{\"SourceFile\": \"a\", \"Error\": 12"}) {
    ExifToolReportReader reader([](const ExifToolReport&) {});
    // Read stands outside the EXPECT_THROW because a cut output is still a valid beginning; an
    // exception here would fail the test.
    reader.Read(output);
    EXPECT_THROW(reader.Finish(), FatalError) << output;
  }
}

}  // namespace
}  // namespace quill
