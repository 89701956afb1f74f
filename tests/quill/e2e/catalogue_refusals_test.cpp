// What `quill catalogue` refuses, run as the real program: each refusal
// ends with status 1 and a message that names the file, the row and the
// field, and leaves no catalogue (and an earlier one as it was). The
// command lines that cannot be run end with status 2.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "quill_fixture.h"

namespace quill::e2e {
namespace {

// Runs the real program over small tables written into the test's folder and compares the exit
// status, the diagnostics and the files left behind with exact texts. Tests of a refusal write
// their inputs first and then call ExpectRefusal, which puts this text in place as the earlier
// catalogue, adds --force and checks that the text survives; a test may then change its inputs and
// call it again. Tests that need a successful run, or one without --force, call Quill themselves.
// Two parameterized suites take one case per package descriptor and one per command line; the
// second expects status 2 and so does not use ExpectRefusal.
constexpr const char* kEarlier = "an earlier catalogue\r\n";

class CatalogueRefusalsTest : public QuillTest {
 protected:
  // Runs quill catalogue over an earlier AllPictures.txt and expects it to
  // refuse with `diagnostic`, leaving the folder as it was.
  void ExpectRefusal(const std::vector<std::string>& arguments, const std::string& diagnostic) {
    // Written anew on each call, so that several refusals in one test each start from an intact
    // earlier catalogue.
    folder_.WriteFile("AllPictures.txt", kEarlier);
    // Taken once the inputs and the earlier catalogue are there, so that the comparison at the end
    // sees only what the run itself added or removed.
    const std::set<std::string> before = folder_.Entries();
    std::vector<std::string> command = {"catalogue"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    // Without --force the run could end with status 1 merely because AllPictures.txt exists, and
    // the refusal under test would never show. It also makes the check stricter: the run has leave
    // to replace the catalogue and still must not touch it.
    command.emplace_back("--force");
    const RunOutcome outcome = Quill(command);
    EXPECT_TRUE(EndedWith(outcome, 1));
    EXPECT_EQ(outcome.output, "");
    // Only the start of the text gets the prefix here, and only its end the line break. A
    // diagnostic of several lines brings its inner breaks and any further 'quill: ' with it, as
    // the one for undated.csv does.
    EXPECT_EQ(outcome.diagnostics, "quill: " + diagnostic + "\n");
    // The set of entries holds names alone, so a catalogue rewritten under the same name would
    // pass the check below; its text is compared for that reason.
    EXPECT_EQ(folder_.ReadFile("AllPictures.txt"), kEarlier);
    EXPECT_EQ(folder_.Entries(), before);  // no temporary file left behind
  }
};

// Two names over the limit of 25 bytes, of 31 and 27 bytes, and Gate, which fits. The longest
// stands on the first and the last row and ahead of Alder, so a report that repeats names or keeps
// the table's order differs from the one expected.
const char* const kLongNames =
    "Station,DateTimeOriginal,FileName\n"
    "Northern ridge camera station 4,2019-05-03 10:00:00,a.jpg\n"
    "Gate,2019-05-03 10:00:00,b.jpg\n"
    "Alder brook trail camera 11,2019-05-04 10:00:00,c.jpg\n"
    "Northern ridge camera station 4,2019-05-05 10:00:00,d.jpg\n";

// The count is of names, not of rows: three rows hold a name that is too long, but two of them
// hold the same one. The list is sorted, which puts Alder before Northern, and gives each length
// in bytes, the unit of the limit.
TEST_F(CatalogueRefusalsTest, ListsEveryLocationNameLongerThan25Bytes) {
  folder_.WriteFile("records.csv", kLongNames);
  ExpectRefusal({"camtrapr", "records.csv"},
                "2 location names are longer than the 25 bytes of columns 1-25; --shorten-names "
                "gives them short names and keeps the table of them beside the catalogue, and "
                "--write-names FILE writes that table alone, to edit and give to --names FILE:\n"
                "  'Alder brook trail camera 11' (27 bytes)\n"
                "  'Northern ridge camera station 4' (31 bytes)");
}

TEST_F(CatalogueRefusalsTest, TakesShortNamesFromTheNamesFile) {
  folder_.WriteFile("records.csv", kLongNames);
  // Gives short names for the two that are too long and none for Gate, which fits and is written
  // as it stands. A name that no picture has is no error. The lines end with CR LF here and with
  // LF in the tests below, and both are read.
  folder_.WriteFile("names.csv",
                    "name,short_name\r\n"
                    "Northern ridge camera station 4,Ridge 4\r\n"
                    "Alder brook trail camera 11,Alder 11\r\n"
                    "Not in the table,Unused\r\n");
  // No earlier catalogue is in the folder, so the run needs no --force.
  const RunOutcome outcome =
      Quill({"catalogue", "camtrapr", "records.csv", "--names", "names.csv"});
  EXPECT_TRUE(EndedWith(outcome, 0));
  // The location is padded to 25 columns and followed by a blank, the picture likewise, so the
  // date starts in column 53. Rows are sorted by location and then by date, which brings the two
  // of Ridge 4 together though they were the first and the last of the table.
  EXPECT_EQ(folder_.ReadFile("AllPictures.txt"),
            "Alder 11                  c.jpg                     2019-05-04 10:00:00\r\n"
            "Gate                      b.jpg                     2019-05-03 10:00:00\r\n"
            "Ridge 4                   a.jpg                     2019-05-03 10:00:00\r\n"
            "Ridge 4                   d.jpg                     2019-05-05 10:00:00\r\n");
}

TEST_F(CatalogueRefusalsTest, RefusesShortNamesThatCannotStandInTheColumns) {
  folder_.WriteFile("records.csv", kLongNames);
  // The short name given for Alder has 26 bytes, one more than the columns hold, so a short name
  // meets the same limit as the name it replaces. The header is row 1, which makes this row 3. The
  // Northern name has no entry and is too long as well, yet the message speaks of names.csv alone:
  // an unusable names file is reported before the names of the table.
  folder_.WriteFile("names.csv",
                    "name,short_name\n"
                    "Gate,Gate\n"
                    "Alder brook trail camera 11,Alder brook trail camera 1\n");
  ExpectRefusal({"camtrapr", "records.csv", "--names", "names.csv"},
                "names.csv, row 3, column short_name: 'Alder brook trail camera 1' is longer "
                "than 25 bytes");
}

TEST_F(CatalogueRefusalsTest, RefusesNamesWrittenAlikeNamingBoth) {
  folder_.WriteFile("records.csv", kLongNames);
  // Gives the Northern station the name Gate, which another location of records.csv already bears
  // without an entry here. The clash can only be found by comparing the names as they will be
  // written, those given and those kept together.
  folder_.WriteFile("names.csv",
                    "name,short_name\n"
                    "Northern ridge camera station 4,Gate\n"
                    "Alder brook trail camera 11,Alder\n");
  // Both full names are shown with the text they share, since the shared text alone would not tell
  // which locations would merge.
  ExpectRefusal({"camtrapr", "records.csv", "--names", "names.csv"},
                "location names that differ would be written alike in columns 1-25, which would "
                "merge their locations (--shorten-names gives them names of their own, and "
                "--write-names FILE writes a table of such names to edit and give to --names "
                "FILE):\n"
                "  'Gate' and 'Northern ridge camera station 4' are both written as 'Gate'");
  // The blank at the end makes this a different name in the table, but the column is filled up
  // with blanks, so 'Gate' and 'Gate ' would look the same in the catalogue. No names file is
  // involved in this clash.
  folder_.WriteFile("blanks.csv",
                    "Station,DateTimeOriginal,FileName\n"
                    "\"Gate \",2019-05-03 10:00:00,a.jpg\n"
                    "Gate,2019-05-03 10:00:00,b.jpg\n");
  ExpectRefusal({"camtrapr", "blanks.csv"},
                "location names that differ would be written alike in columns 1-25, which would "
                "merge their locations (--shorten-names gives them names of their own, and "
                "--write-names FILE writes a table of such names to edit and give to --names "
                "FILE):\n"
                "  'Gate' and 'Gate ' are both written as 'Gate'");
}

// The part of the message between the count and the list. The callers put '1 picture has' in
// front, because the noun and the verb depend on the number, and wrap it in std::string, because
// two character pointers cannot be joined with +.
constexpr const char* kNoPlace =
    " no place in the catalogue (--skip-unplaced leaves such pictures out):\n";

TEST_F(CatalogueRefusalsTest, RefusesAControlCharacterInANameWithItsRow) {
  // The line feed stands inside quotes, so it belongs to the file name and does not end the row.
  // The row is well formed as CSV; it is refused because a catalogue holds one picture per line,
  // and such a name would break its line in two.
  folder_.WriteFile("records.csv",
                    "Station,DateTimeOriginal,FileName\n"
                    "Gate,2019-05-03 10:00:00,a.jpg\n"
                    "Gate,2019-05-03 10:00:00,\"b\n.jpg\"\n");
  // The message shows a question mark in place of the character, which keeps the message itself on
  // one line, and gives the character's code after it.
  ExpectRefusal({"camtrapr", "records.csv"},
                std::string("1 picture has") + kNoPlace +
                    "  records.csv, row 3, column FileName: the name 'b?.jpg' holds a control "
                    "character (0x0A)");
  // The tab lies in the first folder of the path. The message quotes 'Site?1' without '/Cam',
  // because the location is the folder at level 1 unless --location-level says otherwise, and only
  // that name would be written.
  folder_.WriteFile("export.csv",
                    "File,RelativePath,DateTime\nx.jpg,Site\t1/Cam,2016-01-05 10:00:00\n");
  ExpectRefusal({"timelapse", "export.csv"},
                std::string("1 picture has") + kNoPlace +
                    "  export.csv, row 2, column RelativePath: the name 'Site?1' holds a control "
                    "character (0x09)");
}

// One usable picture and six that fail: a day that February does not have, an empty field, the NA
// that R writes for a missing value, a date of zeros, the year 0 with a real month and day, and a
// date in another form. The header is row 1, so the failures are rows 3 to 8. The refusal and
// --skip-undated are both tested on this table, so that each reason is seen in both.
const char* const kUndated =
    "Station,DateTimeOriginal,FileName\n"
    "Gate,2019-05-03 10:00:00,a.jpg\n"
    "Gate,2019-02-30 10:00:00,b.jpg\n"
    "Gate,,c.jpg\n"
    "Pond,NA,d.jpg\n"
    "Pond,0000-00-00 00:00:00,e.jpg\n"
    "Pond,0000-05-03 10:00:00,f.jpg\n"
    "Pond,03/05/2019 10:00,g.jpg\n";

TEST_F(CatalogueRefusalsTest, RefusesPicturesWithoutAUsableDate) {
  folder_.WriteFile("records.csv", kUndated);
  // The hint about --date-format is there because row 8 holds a date in another form, and it
  // quotes that date as its example. The table of empty dates in the next test gets the same
  // message without the hint. The empty field and NA are both reported as 'no date'.
  ExpectRefusal(
      {"camtrapr", "records.csv"},
      "6 pictures have no usable date (--skip-undated leaves such pictures out; dates written "
      "like '03/05/2019 10:00' are read with --date-format, which gives their form, such as "
      "'%d/%m/%Y %H:%M' for 31/12/2019 23:59):\n"
      "  records.csv, row 3, column DateTimeOriginal: '2019-02-30 10:00:00' is no real date or "
      "time of day\n"
      "  records.csv, row 4, column DateTimeOriginal: no date\n"
      "  records.csv, row 5, column DateTimeOriginal: no date\n"
      "  records.csv, row 6, column DateTimeOriginal: '0000-00-00 00:00:00' is the date of a "
      "camera whose clock was not set\n"
      "  records.csv, row 7, column DateTimeOriginal: '0000-05-03 10:00:00': the year must be "
      "from 1 to 9999\n"
      "  records.csv, row 8, column DateTimeOriginal: '03/05/2019 10:00' is not a date in the "
      "form %Y-%m-%d %H:%M:%S");
}

TEST_F(CatalogueRefusalsTest, ListsTheFirstTenOfManyUndatedPictures) {
  std::string table = "Station,DateTimeOriginal,FileName\n";
  // Gives 25 pictures without a date, on rows 2 to 26.
  for (int i = 0; i < 25; ++i) table += "Gate,,p" + std::to_string(i) + ".jpg\n";
  folder_.WriteFile("records.csv", table);
  std::string listed;
  // Ten rows are listed, 2 to 11, which leaves 25 - 10 = 15 for the last line. Each entry begins
  // with its line break and has none at its end, so the list can follow the colon directly and
  // 'and 15 more' can follow the list.
  for (int row = 2; row < 12; ++row) {
    listed += "\n  records.csv, row " + std::to_string(row) + ", column DateTimeOriginal: no date";
  }
  ExpectRefusal({"camtrapr", "records.csv"},
                "25 pictures have no usable date (--skip-undated leaves such pictures out):" +
                    listed + "\n  and 15 more");
}

TEST_F(CatalogueRefusalsTest, LeavesUndatedPicturesOutWhenTold) {
  folder_.WriteFile("records.csv", kUndated);
  // The same table that is refused above now ends with status 0, because the option allows the
  // catalogue to be written without these pictures.
  const RunOutcome outcome = Quill({"catalogue", "camtrapr", "records.csv", "--skip-undated"});
  EXPECT_TRUE(EndedWith(outcome, 0));
  // The reasons are those of the refusal, but each line now carries its own prefix and the summary
  // closes the text. Of the 7 pictures 6 are left out, and the count of locations is 1, since Pond
  // has no picture left and is not counted.
  EXPECT_EQ(
      outcome.diagnostics,
      "quill: left out: records.csv, row 3, column DateTimeOriginal: '2019-02-30 10:00:00' is "
      "no real date or time of day\n"
      "quill: left out: records.csv, row 4, column DateTimeOriginal: no date\n"
      "quill: left out: records.csv, row 5, column DateTimeOriginal: no date\n"
      "quill: left out: records.csv, row 6, column DateTimeOriginal: '0000-00-00 00:00:00' is "
      "the date of a camera whose clock was not set\n"
      "quill: left out: records.csv, row 7, column DateTimeOriginal: '0000-05-03 10:00:00': the "
      "year must be from 1 to 9999\n"
      "quill: left out: records.csv, row 8, column DateTimeOriginal: '03/05/2019 10:00' is not a "
      "date in the form %Y-%m-%d %H:%M:%S\n"
      "quill: AllPictures.txt: 1 picture, 1 location, 6 pictures left out (6 undated, 0 "
      "unplaced)\n");
  EXPECT_EQ(folder_.ReadFile("AllPictures.txt"),
            "Gate                      a.jpg                     2019-05-03 10:00:00\r\n");
}

TEST_F(CatalogueRefusalsTest, NeverReplacesACatalogueWithoutForce) {
  // The date has no time of day, which is allowed: the catalogue then shows the date alone.
  folder_.WriteFile("records.csv", "Station,DateTimeOriginal,FileName\nGate,2019-05-03,a.jpg\n");
  folder_.WriteFile("AllPictures.txt", kEarlier);
  // The two commands differ in --force alone, so the option accounts for the difference in
  // outcome. ExpectRefusal cannot be used for the first, since it adds that option itself.
  const RunOutcome kept = Quill({"catalogue", "csv", "records.csv", "--location-column", "Station",
                                 "--date-column", "DateTimeOriginal"});
  EXPECT_TRUE(EndedWith(kept, 1));
  EXPECT_EQ(kept.diagnostics, "quill: AllPictures.txt exists already; --force replaces it\n");
  EXPECT_EQ(folder_.ReadFile("AllPictures.txt"), kEarlier);
  const RunOutcome replaced = Quill({"catalogue", "csv", "records.csv", "--location-column",
                                     "Station", "--date-column", "DateTimeOriginal", "--force"});
  EXPECT_TRUE(EndedWith(replaced, 0));
  // No --picture-column was given, so the picture's columns stay blank and the date still starts
  // in column 53.
  EXPECT_EQ(folder_.ReadFile("AllPictures.txt"),
            "Gate                                                2019-05-03\r\n");
  // Compares the whole folder, so a temporary file or a copy of the replaced catalogue would fail
  // the test.
  EXPECT_EQ(folder_.Entries(), (std::set<std::string>{"AllPictures.txt", "records.csv"}));
}

TEST_F(CatalogueRefusalsTest, ListsTheColumnsWhenOneIsMissing) {
  // The first column has an empty name, as R's write.csv gives the column of row names, and the
  // message lists it as ''. The table has no rows either, and the missing column is what is
  // reported: the header is checked first.
  folder_.WriteFile("records.csv", "\"\",\"Camera\",\"DateTimeOriginal\",\"FileName\"\n");
  ExpectRefusal({"camtrapr", "records.csv"},
                "records.csv: no column is called 'Station'; the columns are '', 'Camera', "
                "'DateTimeOriginal', 'FileName'");
}

TEST_F(CatalogueRefusalsTest, RefusesWhatASourceGetsWrong) {
  folder_.MakeFolder("package");
  // Deployment d2 has no location name. That alone is no reason to refuse: the first run below
  // says nothing of it, because no media row uses d2 yet.
  folder_.WriteFile("package/deployments.csv", "deploymentID,locationName\nd1,Gate\nd2,\n");
  folder_.WriteFile("package/media.csv",
                    "mediaID,deploymentID,timestamp,fileName\n"
                    "m1,d1,2020-05-30T23:10:00Z,a.jpg\n"
                    "m2,d9,2020-05-30T23:10:00Z,b.jpg\n");
  // A deployment that does not exist is a broken reference and not a picture without a place, so
  // the message offers no --skip-unplaced, unlike the next one.
  ExpectRefusal({"camtrap-dp", "package"},
                "package/media.csv, row 3, column deploymentID: 'd9' is no deployment of "
                "package/deployments.csv");
  // Replaces the media table and keeps the deployments, so that a picture now uses d2. The message
  // names both places: the media row that needs the location, and row 3 of the deployments, where
  // it is lacking.
  folder_.WriteFile("package/media.csv",
                    "mediaID,deploymentID,timestamp,fileName\nm1,d2,2020-05-30T23:10:00Z,a.jpg\n");
  ExpectRefusal({"camtrap-dp", "package"},
                std::string("1 picture has") + kNoPlace +
                    "  package/media.csv, row 2: deployment 'd2' has no location in "
                    "package/deployments.csv, row 3, column locationName (--location-field "
                    "locationID takes its ID)");
  // An empty path has no folder in it at all, so even level 1, the first, cannot be found.
  folder_.WriteFile("export.csv", "File,RelativePath,DateTime\nx.jpg,,2016-01-05 10:00:00\n");
  ExpectRefusal({"timelapse", "export.csv"},
                std::string("1 picture has") + kNoPlace +
                    "  export.csv, row 2, column RelativePath: '' has no folder at level 1 "
                    "(--location-level)");
  // The quote before the date is never closed, so the comma, the file name and the line break all
  // become part of the field until the file ends. The message names row 2, where the quote was
  // opened.
  folder_.WriteFile("open.csv", "Station,DateTimeOriginal,FileName\nGate,\"2019-05-03,a.jpg\n");
  ExpectRefusal({"camtrapr", "open.csv"},
                "open.csv, row 2: a quoted field is not closed before the end of the file");
  // The text after the colon is the system's own for a file that does not exist.
  ExpectRefusal({"camtrapr", "missing.csv"},
                "missing.csv cannot be opened: No such file or directory");
}

// A source that gives no picture is no success: the message says where quill
// looked, and for a folder which files it passed over for their extension.
TEST_F(CatalogueRefusalsTest, RefusesASourceWithoutPicturesSayingWhereItLooked) {
  folder_.MakeFolder("photos");
  folder_.MakeFolder("photos/Station A");
  // Four of these five files are counted. The extensions are compared without regard to case, so
  // .CR2 and .cr2 add up to 2; README counts as a file without an extension. The hidden file is
  // neither read, though its extension is jpg, nor counted as passed over.
  for (const char* name : {"photos/Station A/IMG_0001.CR2", "photos/Station A/IMG_0002.cr2",
                           "photos/Station A/notes.txt", "photos/README", "photos/.hidden.jpg"}) {
    folder_.WriteFile(name, "not a picture");
  }
  ExpectRefusal({"photos", "photos"},
                "no picture to write: no media file lies in photos or the folders below it, of "
                "the extensions read (jpg, jpeg, tif, tiff, png, avi, mp4, mov, mts, in any case; "
                "--ext names others); 4 files were passed over for their extension: 2 .cr2, 1 "
                "without an extension, 1 .txt");
  // The only line below the header holds nothing but empty fields. It counts as no row, so the
  // message says that there are none and does not report a picture without date or place.
  folder_.WriteFile("records.csv", "Station,DateTimeOriginal,FileName\r\n,,\r\n");
  ExpectRefusal({"camtrapr", "records.csv"},
                "no picture to write: records.csv has no rows below its header");
  folder_.MakeFolder("package");
  folder_.WriteFile("package/deployments.csv", "deploymentID,locationName\nd1,Gate\n");
  // The header alone: the package is in order and gives no picture.
  folder_.WriteFile("package/media.csv", "mediaID,deploymentID,timestamp,fileName\n");
  ExpectRefusal({"camtrap-dp", "package"},
                "no picture to write: package/media.csv has no rows below its header");
  // Every picture left out: the lines that list them come first.
  folder_.WriteFile("undated.csv", "Station,DateTimeOriginal,FileName\nGate,,a.jpg\n,,b.jpg\n");
  // ExpectRefusal puts the first prefix in front, so the lines after it bring their own.
  ExpectRefusal({"camtrapr", "undated.csv", "--skip-undated", "--skip-unplaced"},
                "left out: undated.csv, row 2, column DateTimeOriginal: no date\n"
                "quill: left out: undated.csv, row 3, column Station: no location name\n"
                "quill: no picture to write: all 2 rows of undated.csv were left out (1 undated, "
                "1 unplaced)");
}

TEST_F(CatalogueRefusalsTest, LeavesPicturesWithoutAPlaceOutWhenTold) {
  folder_.WriteFile("export.csv",
                    "File,RelativePath,DateTime\r\n"
                    "x.jpg,,2016-01-05 10:00:00\r\n"
                    "y.jpg,Site 1\\Cam,2016-01-05 11:00:00\r\n"
                    "\"z\nq.jpg\",Site 1\\Cam,2016-01-06 10:00:00\r\n"
                    "w.jpg,\"Site\t2/Cam\",2016-01-07 10:00:00\r\n");
  const RunOutcome outcome = Quill({"catalogue", "timelapse", "export.csv", "--skip-unplaced"});
  EXPECT_TRUE(EndedWith(outcome, 0));
  // No picture is counted twice: 3 unplaced and 0 undated make the 3 left out, and the one that
  // remains gives the one location.
  EXPECT_EQ(outcome.diagnostics,
            "quill: left out: export.csv, row 2, column RelativePath: '' has no folder at level 1 "
            "(--location-level)\n"
            "quill: left out: export.csv, row 4, column File: the name 'z?q.jpg' holds a control "
            "character (0x0A)\n"
            "quill: left out: export.csv, row 5, column RelativePath: the name 'Site?2' holds a "
            "control character (0x09)\n"
            "quill: AllPictures.txt: 1 picture, 1 location, 3 pictures left out (0 undated, 3 "
            "unplaced)\n");
  EXPECT_EQ(folder_.ReadFile("AllPictures.txt"),
            "Site 1                    y.jpg                     2016-01-05 11:00:00\r\n");
}

// What a package's descriptor names that quill does not read, refused with
// the resource and the descriptor before any table is read.
struct PackageCase {
  // Becomes the last part of the test's name through the function given at the instantiation, so
  // it must be unique in its suite and made of characters that GoogleTest allows there, such as
  // letters and digits.
  const char* name;
  const char* media;  // the media resource as the descriptor gives it
  // Follows the descriptor's path directly, so it starts with its own ': ' or, where the sentence
  // runs on as for NoMedia, with a blank.
  const char* message;
};

// ExpectRefusal comes from the first base. WithParamInterface adds GetParam alone; TestWithParam
// would bring a second ::testing::Test with it.
class PackageRefusalsTest : public CatalogueRefusalsTest,
                            public ::testing::WithParamInterface<PackageCase> {};

TEST_P(PackageRefusalsTest, NamesTheResource) {
  folder_.MakeFolder("package");
  // Tables with the plain names lie in the folder, so the refusal cannot come from a missing
  // table; it has to come from what the descriptor says.
  folder_.WriteFile("package/deployments.csv", "deploymentID,locationName\nd1,Gate\n");
  folder_.WriteFile("package/media.csv",
                    "mediaID,deploymentID,timestamp\nm1,d1,2020-05-30T23:10:00+02:00\n");
  // The deployments are described correctly in each case, and the case's text is put in as it
  // stands for the second resource. It must therefore be a complete JSON object, or the run would
  // fail on the syntax instead.
  folder_.WriteFile(
      "package/datapackage.json",
      std::string(R"({"resources": [{"name": "deployments", "path": "deployments.csv"}, )") +
          GetParam().media + "]}");
  ExpectRefusal({"camtrap-dp", "package"},
                std::string("package/datapackage.json") + GetParam().message);
}

// In the path of DrivePath the raw string hands both backslashes to the JSON parser, which makes
// one of them; in the message the C++ compiler does the same, so both mean C:\Survey\media.csv.
// The path tables/../../media.csv goes down one folder and up two, so it ends beside the package,
// though it begins inside it.
INSTANTIATE_TEST_SUITE_P(
    Descriptors, PackageRefusalsTest,
    ::testing::Values(
        PackageCase{"Url",
                    R"({"name": "media", "path": "https://multimedia.example.org/media.csv"})",
                    ": resource 'media' has the path 'https://multimedia.example.org/media.csv', "
                    "which is a URL: quill reads only files inside the package's folder "
                    "(download the file into it and give its path there)"},
        PackageCase{"PackedTable", R"({"name": "media", "path": "media.csv.gz"})",
                    ": resource 'media' has the path 'media.csv.gz', which is a packed file: "
                    "quill reads tables as plain CSV (unpack it in the package's folder and "
                    "name the unpacked file in datapackage.json)"},
        PackageCase{"AbsolutePath", R"({"name": "media", "path": "/etc/media.csv"})",
                    ": resource 'media' has the path '/etc/media.csv', which is an absolute "
                    "path: a data package names its files relative to its datapackage.json"},
        PackageCase{"DrivePath", R"({"name": "media", "path": "C:\\Survey\\media.csv"})",
                    ": resource 'media' has the path 'C:\\Survey\\media.csv', which is an "
                    "absolute path: a data package names its files relative to its "
                    "datapackage.json"},
        PackageCase{"PathOutOfTheFolder", R"({"name": "media", "path": "tables/../../media.csv"})",
                    ": resource 'media' has the path 'tables/../../media.csv', which leads out "
                    "of the package's folder with '..': a data package's files stay inside its "
                    "folder"},
        PackageCase{"SeveralFiles", R"({"name": "media", "path": ["m1.csv", "m2.csv"]})",
                    ": resource 'media' is split into 2 files, which quill does not read: join "
                    "them into one file and give its path"},
        PackageCase{"NoMedia", R"({"name": "observations", "path": "observations.csv"})",
                    " lists no resource 'media'; it lists 'deployments', 'observations'"}),
    [](const ::testing::TestParamInfo<PackageCase>& test) { return std::string(test.param.name); });

TEST_F(CatalogueRefusalsTest, RefusesAFolderThatIsNoPackage) {
  // An empty folder: with neither the descriptor nor the deployments there is nothing to start
  // from.
  folder_.MakeFolder("package");
  ExpectRefusal({"camtrap-dp", "package"},
                "package holds neither datapackage.json nor deployments.csv");
  // The list is opened and never closed. '{"resources": [' takes 15 characters, so the brace that
  // cannot stand there is at column 16, the one the message gives.
  folder_.WriteFile("package/datapackage.json", "{\"resources\": [}");
  ExpectRefusal({"camtrap-dp", "package"},
                "package/datapackage.json cannot be read as a data package's descriptor (JSON): "
                "parse error at line 1, column 16: syntax error while parsing value - unexpected "
                "'}'; expected '[', '{', or a literal");
}

// The arguments are those after 'catalogue', and the message is what stands between the first
// prefix and the line that points to --help.
struct UsageCase {
  const char* name;
  std::vector<std::string> arguments;
  const char* message;
};

// Built on QuillTest directly, since ExpectRefusal expects status 1 and adds --force, while these
// command lines must run as they are given.
class CatalogueUsageTest : public QuillTest, public ::testing::WithParamInterface<UsageCase> {};

TEST_P(CatalogueUsageTest, EndsWithStatusTwo) {
  // Lets the cases name a source that exists, with the columns a and b that some of them ask for,
  // so that the command line is the only thing at fault.
  folder_.WriteFile("t.csv", "a,b\n");
  std::vector<std::string> command = {"catalogue"};
  command.insert(command.end(), GetParam().arguments.begin(), GetParam().arguments.end());
  const RunOutcome outcome = Quill(command);
  EXPECT_TRUE(EndedWith(outcome, 2));
  // Two lines, each with the prefix: what is wrong, and where the usage is explained.
  EXPECT_EQ(outcome.diagnostics,
            std::string("quill: ") + GetParam().message +
                "\nquill: run 'quill catalogue --help' to see how it is used\n");
  // The result of ReadFile tests as false when the file does not exist: no catalogue may come of a
  // command line that cannot be run.
  EXPECT_FALSE(folder_.ReadFile("AllPictures.txt"));
}

// Values just outside a range show where it ends: --jobs 0 and 17 for 1 to 16, --location-level 0
// for a range from 1. For --utc-offset, '+02' fails by its form and '-13:00' by its size, with the
// same message. VideoTimesForATable gives the offset that utc needs, so that the wrong kind of
// source is the one fault left to report.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, CatalogueUsageTest,
    ::testing::Values(
        UsageCase{"UnknownKind",
                  {"photo", "t.csv"},
                  "KIND: photo not in {photos,camtrap-dp,camtrapr,timelapse,csv}"},
        UsageCase{"NoSource", {"csv"}, "SOURCE is required"},
        UsageCase{"OptionOfAnotherKind",
                  {"camtrapr", "t.csv", "--location-field", "locationID"},
                  "--location-field is for camtrap-dp, not camtrapr"},
        UsageCase{"ExtensionsForATable",
                  {"csv", "t.csv", "--ext", "jpg"},
                  "--ext is for photos, not csv"},
        UsageCase{"CsvWithoutLocation",
                  {"csv", "t.csv", "--date-column", "b"},
                  "csv needs --location-column: the column that names each picture's location"},
        UsageCase{"CsvWithoutDate",
                  {"csv", "t.csv", "--location-column", "a"},
                  "csv needs --date-column: the column of each picture's date"},
        UsageCase{"LongDelimiter",
                  {"camtrapr", "t.csv", "--delimiter", ";;"},
                  "--delimiter takes one character (or tab), not ';;'"},
        UsageCase{"FormatWithoutADay",
                  {"camtrapr", "t.csv", "--date-format", "%H:%M"},
                  "--date-format '%H:%M' does not name a year, a month and a day"},
        UsageCase{"NamesTableWithAnOutput",
                  {"camtrapr", "t.csv", "--write-names", "names.csv", "-o", "x.txt"},
                  "--write-names writes no catalogue for -o to name: its FILE is the table"},
        UsageCase{"UtcOffsetWithoutMinutes",
                  {"camtrapr", "t.csv", "--utc-offset", "+02"},
                  "--utc-offset takes the offset of the cameras' clocks from UTC as +hh:mm or "
                  "-hh:mm, from -12:00 to +14:00 (such as +02:00 or -05:00), not '+02'"},
        UsageCase{"UtcOffsetBeyondTheZones",
                  {"camtrap-dp", "t.csv", "--utc-offset", "-13:00"},
                  "--utc-offset takes the offset of the cameras' clocks from UTC as +hh:mm or "
                  "-hh:mm, from -12:00 to +14:00 (such as +02:00 or -05:00), not '-13:00'"},
        UsageCase{"VideoTimesInUtcWithoutOffset",
                  {"photos", "t.csv", "--video-times", "utc"},
                  "--video-times utc needs --utc-offset: the offset of the cameras' clocks (such "
                  "as +08:00), to which the videos' UTC times are converted"},
        UsageCase{"VideoTimesForATable",
                  {"camtrapr", "t.csv", "--video-times", "utc", "--utc-offset", "+08:00"},
                  "--video-times is for photos, not camtrapr"},
        UsageCase{"VideoTimesUnknown",
                  {"photos", "t.csv", "--video-times", "local"},
                  "--video-times: local not in {as-written,utc}"},
        UsageCase{"LevelZero",
                  {"timelapse", "t.csv", "--location-level", "0"},
                  "--location-level: Value 0 not in range 1 to 1000"},
        UsageCase{"NoJobs", {"photos", ".", "--jobs", "0"}, "--jobs: Value 0 not in range 1 to 16"},
        UsageCase{"TooManyJobs",
                  {"photos", ".", "--jobs", "17"},
                  "--jobs: Value 17 not in range 1 to 16"},
        UsageCase{"JobsThatAreNoNumber",
                  {"photos", ".", "--jobs", "all"},
                  "--jobs: Value all not in range 1 to 16"},
        UsageCase{
            "JobsForATable", {"csv", "t.csv", "--jobs", "2"}, "--jobs is for photos, not csv"}),
    [](const ::testing::TestParamInfo<UsageCase>& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace quill::e2e
