// Long location names without handwork: quill catalogue --write-names
// writes the table of short names that --names reads, and --shorten-names
// uses it at once, keeping it beside the catalogue.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "quill_fixture.h"

namespace quill::e2e {
namespace {

using CatalogueNamesTest = QuillTest;

// The two Northern names have 31 characters and share their first 25, so plain cutting would make
// them one. "Gate " differs from "Gate" only by a blank that padding would hide. Pond's picture
// has no date.
const char* const kRecords =
    "Station,DateTimeOriginal,FileName\n"
    "Northern ridge camera station 4,2019-05-03 10:00:00,a.jpg\n"
    "Gate,2019-05-03 10:00:00,b.jpg\n"
    "Northern ridge camera station 5,2019-05-04 10:00:00,c.jpg\n"
    "Gate ,2019-05-05 10:00:00,d.jpg\n"
    "Pond,,e.jpg\n";

// Every location, the undated one's too; cut names told apart by a suffix,
// and the name that a blank at its end would merge with another.
const char* const kNamesTable =
    "name,short_name\n"
    "Gate,Gate\n"
    "\"Gate \",Gate~1\n"
    "Northern ridge camera station 4,Northern ridge camera s~1\n"
    "Northern ridge camera station 5,Northern ridge camera s~2\n"
    "Pond,Pond\n";

// Locations stand in name order, not in the order of the records, so d.jpg comes before a.jpg. The
// shortened Northern names fill all 25 columns, which leaves just the blank of column 26 before
// the picture. Pond is absent because its only picture is undated.
const char* const kCatalogue =
    "Gate                      b.jpg                     2019-05-03 10:00:00\r\n"
    "Gate~1                    d.jpg                     2019-05-05 10:00:00\r\n"
    "Northern ridge camera s~1 a.jpg                     2019-05-03 10:00:00\r\n"
    "Northern ridge camera s~2 c.jpg                     2019-05-04 10:00:00\r\n";

// Three runs share one folder and build on each other: the first writes names.csv, the second must
// refuse to replace it, and the third reads it to make the catalogue.
TEST_F(CatalogueNamesTest, WritesTheTableOfShortNamesThatNamesReads) {
  folder_.WriteFile("records.csv", kRecords);
  const RunOutcome written =
      Quill({"catalogue", "camtrapr", "records.csv", "--write-names", "names.csv"});
  EXPECT_TRUE(EndedWith(written, 0));
  // The three changed names are "Gate " and the two Northern ones; Gate and Pond already fit.
  EXPECT_EQ(written.diagnostics,
            "quill: names.csv: 5 location names, 3 of them changed to fit columns 1-25\n");
  EXPECT_EQ(folder_.ReadFile("names.csv"), kNamesTable);
  // The exact set of entries shows that writing the table makes no catalogue.
  EXPECT_EQ(folder_.Entries(), (std::set<std::string>{"names.csv", "records.csv"}));

  const RunOutcome kept =
      Quill({"catalogue", "camtrapr", "records.csv", "--write-names", "names.csv"});
  EXPECT_TRUE(EndedWith(kept, 1));
  EXPECT_EQ(kept.diagnostics, "quill: names.csv exists already; --force replaces it\n");

  // Pond's undated record is skipped here by option; the runs that wrote only names did not need
  // it.
  const RunOutcome used =
      Quill({"catalogue", "camtrapr", "records.csv", "--names", "names.csv", "--skip-undated"});
  EXPECT_TRUE(EndedWith(used, 0));
  EXPECT_EQ(folder_.ReadFile("AllPictures.txt"), kCatalogue);
}

// Does in one run what the test above does in two, then checks when the table may be replaced and
// where it goes. The steps depend on the files left by the earlier ones, so their order matters.
TEST_F(CatalogueNamesTest, ShortensNamesKeepingTheTableBesideTheCatalogue) {
  folder_.WriteFile("records.csv", kRecords);
  const RunOutcome outcome =
      Quill({"catalogue", "camtrapr", "records.csv", "--shorten-names", "--skip-undated"});
  EXPECT_TRUE(EndedWith(outcome, 0));
  // The table counts 5 names but the catalogue 4 locations, since Pond keeps its row in the table
  // while its picture is left out. The header counts as row 1, which makes Pond's record row 6.
  EXPECT_EQ(outcome.diagnostics,
            "quill: left out: records.csv, row 6, column DateTimeOriginal: no date\n"
            "quill: AllPictures.txt: 4 pictures, 4 locations, 1 picture left out (1 undated, 0 "
            "unplaced)\n"
            "quill: AllPictures.names.csv: 5 location names, 3 of them changed to fit columns "
            "1-25\n");
  EXPECT_EQ(folder_.ReadFile("AllPictures.txt"), kCatalogue);
  EXPECT_EQ(folder_.ReadFile("AllPictures.names.csv"), kNamesTable);

  // The table is a kept file: replaced only with --force, even where the
  // catalogue is not there.
  std::filesystem::remove(folder_.path() / "AllPictures.txt");
  // Different content under the table's name makes any overwriting visible, and with the catalogue
  // gone only the table can cause the refusal.
  folder_.WriteFile("AllPictures.names.csv", "kept");
  const RunOutcome kept =
      Quill({"catalogue", "camtrapr", "records.csv", "--shorten-names", "--skip-undated"});
  EXPECT_TRUE(EndedWith(kept, 1));
  EXPECT_EQ(kept.diagnostics, "quill: AllPictures.names.csv exists already; --force replaces it\n");
  EXPECT_EQ(folder_.ReadFile("AllPictures.names.csv"), "kept");
  // The refused run must not leave a catalogue without its matching table.
  EXPECT_FALSE(folder_.ReadFile("AllPictures.txt"));
  EXPECT_TRUE(EndedWith(Quill({"catalogue", "camtrapr", "records.csv", "--shorten-names",
                               "--skip-undated", "--force"}),
                        0));
  EXPECT_EQ(folder_.ReadFile("AllPictures.names.csv"), kNamesTable);

  // Beside another catalogue, after its name.
  folder_.MakeFolder("survey");
  // Pictures.txt gives Pictures.names.csv in the same folder. No --force is needed, although
  // AllPictures.names.csv still stands in the working folder, because only the files to be written
  // count.
  EXPECT_TRUE(EndedWith(Quill({"catalogue", "camtrapr", "records.csv", "--shorten-names",
                               "--skip-undated", "-o", "survey/Pictures.txt"}),
                        0));
  EXPECT_EQ(folder_.EntriesOf("survey"),
            (std::set<std::string>{"Pictures.names.csv", "Pictures.txt"}));
}

// The names of a photo folder's locations come from its folders alone:
// nothing is dated, so ExifTool is not needed.
TEST_F(CatalogueNamesTest, WritesTheNamesOfPhotoFoldersWithoutReadingTheirDates) {
  // Parents come before their subfolders, as MakeFolder creates a single level at a time.
  for (const char* folder : {"photos", "photos/Northern ridge camera station 4",
                             "photos/Northern ridge camera station 5", "photos/Gate"}) {
    folder_.MakeFolder(folder);
  }
  // The contents are plain text without any date, so the run can succeed only if it does not
  // depend on dates from the pictures.
  folder_.WriteFile("photos/Northern ridge camera station 4/IMG_0001.JPG", "not read");
  folder_.WriteFile("photos/Northern ridge camera station 5/IMG_0001.JPG", "not read");
  folder_.WriteFile("photos/Gate/IMG_0001.JPG", "not read");
  // A picture directly in photos belongs to no location folder and must add no row to the table.
  folder_.WriteFile("photos/site_map.jpg", "above the location level");
  const RunOutcome outcome = Quill({"catalogue", "photos", "photos", "--write-names", "names.csv"});
  EXPECT_TRUE(EndedWith(outcome, 0));
  EXPECT_EQ(folder_.ReadFile("names.csv"),
            "name,short_name\n"
            "Gate,Gate\n"
            "Northern ridge camera station 4,Northern ridge camera s~1\n"
            "Northern ridge camera station 5,Northern ridge camera s~2\n");
}

// n.csv is never created, yet the message speaks only of the clashing options. Wrong usage ends
// with status 2, unlike the status 1 of a refused overwrite.
TEST_F(CatalogueNamesTest, TakesOneWayToNameTheLocations) {
  folder_.WriteFile("records.csv", kRecords);
  const RunOutcome outcome =
      Quill({"catalogue", "camtrapr", "records.csv", "--names", "n.csv", "--shorten-names"});
  EXPECT_TRUE(EndedWith(outcome, 2));
  EXPECT_EQ(outcome.diagnostics,
            "quill: --names, --write-names and --shorten-names are three ways to name the "
            "locations: give one of them\n"
            "quill: run 'quill catalogue --help' to see how it is used\n");
}

}  // namespace
}  // namespace quill::e2e
