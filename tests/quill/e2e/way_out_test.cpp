// Where a user is stuck, the message points to the way out: each case runs
// the real program on a small fixture and expects the words that name the
// option or the step to take.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "quill_fixture.h"

namespace quill::e2e {
namespace {

// One row of the table below: the files to lay out, the command line to run on them, and the exit
// status and message that must come back. The rows fill it by position, so a field added or moved
// here changes the meaning of each row.
struct WayOutCase {
  // Becomes the end of the test's name, so it must be unique among the rows and hold only letters,
  // digits and underscores, as GoogleTest requires.
  const char* name;
  // An empty list runs the command without any file written for it, as the export row does.
  std::vector<std::pair<std::string, std::string>> files;  // name, bytes
  std::vector<std::string> arguments;
  int status;
  std::string diagnostics;  // whole, from the first "quill: "
};

// Adds only the parameter: the folder and the way to run quill come from QuillTest, and GoogleTest
// makes a new object for each row, so no row sees another's members.
class WayOutTest : public QuillTest, public ::testing::WithParamInterface<WayOutCase> {};

// The files must be there before quill starts, since most rows depend on what it finds in them.
TEST_P(WayOutTest, TheMessageNamesTheWayOut) {
  for (const auto& [name, bytes] : GetParam().files) {
    folder_.WriteFile(name, bytes);
  }
  const RunOutcome outcome = Quill(GetParam().arguments);
  // A wrong status does not end the test, so the message is still compared and a failure shows
  // both.
  EXPECT_TRUE(EndedWith(outcome, GetParam().status));
  // Compares the whole text, not a part of it: one more warning, or a changed word in the advice,
  // fails the row.
  EXPECT_EQ(outcome.diagnostics, GetParam().diagnostics);
}

// Without --delimiter its header is a single column, the whole first line. The row with '-x.csv'
// writes it too, but there the command line already fails, so its contents play no part.
const char* const kSemicolonTable =
    "Station;DateTimeOriginal;FileName\r\nGate;2019-05-03 10:00:00;a.jpg\r\n";
// The station's name has 31 characters, more than the 25 that a location gets in the date list;
// the names table of its row gives the 7-character 'Ridge 4' instead.
const char* const kLongName =
    "Station,DateTimeOriginal,FileName\nNorthern ridge camera station 4,2019-05-03 "
    "10:00:00,a.jpg\n";

// Status 1 goes with a file that is missing or does not fit, 2 with a command line that cannot be
// understood, and 0 with the row that must succeed although its two tables use different
// delimiters. The tab row has a header and no records, which is enough because the columns are
// looked up first. The export and chart rows expect the same text, one without AllPictures.txt and
// one with an empty one, so the advice hangs on DateList.txt alone.
INSTANTIATE_TEST_SUITE_P(
    Messages, WayOutTest,
    ::testing::Values(
        WayOutCase{"SemicolonsSuggestTheDelimiter",
                   {{"records.csv", kSemicolonTable}},
                   {"catalogue", "camtrapr", "records.csv"},
                   1,
                   "quill: records.csv: no column is called 'Station'; the columns are "
                   "'Station;DateTimeOriginal;FileName'; the header is one column that holds ';': "
                   "a table whose fields are separated by ';' needs --delimiter ';'\n"},
        WayOutCase{"TabsSuggestTheDelimiter",
                   {{"export.csv", "File\tRelativePath\tDateTime\r\n"}},
                   {"catalogue", "timelapse", "export.csv"},
                   1,
                   "quill: export.csv: no column is called 'RelativePath'; the columns are "
                   "'File\tRelativePath\tDateTime'; the header is one column that holds tabs: a "
                   "table whose fields are separated by tabs needs --delimiter tab\n"},
        // The names table's header shows its own delimiter, whatever the
        // source's: a spreadsheet's ';' beside a comma-separated record table.
        WayOutCase{
            "ANamesTableWithSemicolonsIsReadAsItIs",
            {{"records.csv", kLongName},
             {"names.csv", "name;short_name\r\nNorthern ridge camera station 4;Ridge 4\r\n"}},
            {"catalogue", "camtrapr", "records.csv", "--names", "names.csv"},
            0,
            "quill: AllPictures.txt: 1 picture, 1 location, 0 pictures left out\n"},
        WayOutCase{"ExportWithoutADateListNamesTheStepBefore",
                   {},
                   {"export", "cttable"},
                   1,
                   "quill: DateList.txt is not there yet; 'quill periods --days N' makes it from "
                   "AllPictures.txt, N being the longest gap in days that still counts as one "
                   "stretch of operation (2 to 30; 'quill thresholds' shows what each gives)\n"},
        WayOutCase{"ChartWithoutADateListNamesTheStepBefore",
                   {{"AllPictures.txt", ""}},
                   {"chart"},
                   1,
                   "quill: DateList.txt is not there yet; 'quill periods --days N' makes it from "
                   "AllPictures.txt, N being the longest gap in days that still counts as one "
                   "stretch of operation (2 to 30; 'quill thresholds' shows what each gives)\n"},
        WayOutCase{"ASourceBeginningWithADashPointsToTheEndOfOptions",
                   {{"-x.csv", kSemicolonTable}},
                   {"catalogue", "csv", "--location-column", "Station", "-x.csv"},
                   2,
                   "quill: SOURCE is required\n"
                   "quill: '-x.csv' was read as an option; a file or folder whose name begins "
                   "with '-' goes after '--': quill catalogue csv --location-column Station -- "
                   "-x.csv\n"
                   "quill: run 'quill catalogue --help' to see how it is used\n"},
        // On Windows too, where CLI11 would take /name for an option and
        // SOURCE for missing.
        WayOutCase{"ASourceBeginningWithASlashIsAPath",
                   {},
                   {"catalogue", "camtrapr", "/no-such-folder/records.csv"},
                   1,
                   "quill: /no-such-folder/records.csv cannot be opened: No such file or "
                   "directory\n"}),
    [](const ::testing::TestParamInfo<WayOutCase>& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace quill::e2e
