// `quill catalogue` on each kind of table, run as the real program in a
// fresh folder: the catalogue it writes, byte for byte, its summary and its
// exit status.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quill_fixture.h"

namespace quill::e2e {
namespace {

// Catalogue lines, each ended by CR LF.
std::string Lines(const std::vector<std::string>& lines) {
  // The last line gets its CR LF as well, and an empty list gives an empty text.
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// A test may call ExpectCatalogue more than once in the same folder. From the second call on it
// has to pass --force, because the first has left an AllPictures.txt behind and quill would
// otherwise end with status 1.
class CatalogueSourcesTest : public QuillTest {
 protected:
  // Runs quill catalogue and expects it to write `catalogue` into
  // AllPictures.txt, with the summary on standard error after `warnings`
  // (whole lines).
  void ExpectCatalogue(const std::vector<std::string>& arguments, const std::string& catalogue,
                       const std::string& summary, const std::string& warnings = "") {
    std::vector<std::string> command = {"catalogue"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    const RunOutcome outcome = Quill(command);
    EXPECT_TRUE(EndedWith(outcome, 0));
    // Nothing goes to standard output, even when the run succeeds; the summary is a diagnostic.
    EXPECT_EQ(outcome.output, "");
    // The whole text is compared, so a call that passes no warnings also checks that none was
    // given.
    EXPECT_EQ(outcome.diagnostics, warnings + "quill: AllPictures.txt: " + summary + "\n");
    EXPECT_EQ(folder_.ReadFile("AllPictures.txt"), catalogue);
  }
};

// A camtrapR record table as R's write.csv saves it: every text quoted, a
// first column of row names, CR LF on Windows.
TEST_F(CatalogueSourcesTest, CamtraprRecordTable) {
  // Station, DateTimeOriginal and FileName are found by their names among columns that the
  // catalogue does not use. The rows are out of order, and the last two share their station and
  // time, so that only the file names can decide which comes first.
  folder_.WriteFile(
      "record_table.csv",
      "\"\",\"Station\",\"Species\",\"DateTimeOriginal\",\"Date\",\"Time\",\"delta.time.secs\","
      "\"Directory\",\"FileName\"\r\n"
      "\"1\",\"StationB\",\"PBE\",\"2009-04-21 00:40:00\",\"2009-04-21\",\"00:40:00\",0,"
      "\"C:/traps/StationB/PBE\",\"PBE__2009-04-21__00-40-00(1).JPG\"\r\n"
      "\"2\",\"StationA\",\"VTA\",\"2009-05-07 17:08:00\",\"2009-05-07\",\"17:08:00\",0,"
      "\"C:/traps/StationA/VTA\",\"VTA__2009-05-07__17-08-00(1).JPG\"\r\n"
      "\"3\",\"StationA\",\"PBE\",\"2009-04-10 05:07:00\",\"2009-04-10\",\"05:07:00\",0,"
      "\"C:/traps/StationA/PBE\",\"PBE__2009-04-10__05-07-00(1).JPG\"\r\n"
      "\"4\",\"StationA\",\"PBE\",\"2009-04-10 05:07:00\",\"2009-04-10\",\"05:07:00\",0,"
      "\"C:/traps/StationA/PBE\",\"A.JPG\"\r\n");
  // Sorted by location, then by date, then by picture: A.JPG comes before the PBE picture of the
  // same second though it is later in the table. A picture's name is cut after 25 bytes, where a
  // location's would be refused: 'PBE__2009-04-10__05-07-00' has exactly 25, so '(1).JPG' is
  // dropped, and without a warning.
  ExpectCatalogue(
      {"camtrapr", "record_table.csv"},
      Lines({"StationA                  A.JPG                     2009-04-10 05:07:00",
             "StationA                  PBE__2009-04-10__05-07-00 2009-04-10 05:07:00",
             "StationA                  VTA__2009-05-07__17-08-00 2009-05-07 17:08:00",
             "StationB                  PBE__2009-04-21__00-40-00 2009-04-21 00:40:00"}),
      "4 pictures, 2 locations, 0 pictures left out");
}

TEST_F(CatalogueSourcesTest, CamtraprColumnsOverridden) {
  // The table also has the usual Station column, with S1 on both rows. Had it been used, there
  // would be one location; the two in the catalogue show that Camera took its place. FileName is
  // not overridden and is still found.
  folder_.WriteFile("records.csv",
                    "Camera,Station,Taken,FileName\n"
                    "C1,S1,03/05/2019 10:00,a.jpg\n"
                    "C2,S1,04/05/2019 11:30,b.jpg\n");
  // The day comes first in the format, so 03/05/2019 is 3 May. The catalogue writes its dates in
  // one form, whatever the form of the table.
  ExpectCatalogue(
      {"camtrapr", "records.csv", "--location-column", "Camera", "--date-column", "Taken",
       "--date-format", "%d/%m/%Y %H:%M"},
      Lines({"C1                        a.jpg                     2019-05-03 10:00:00",
             "C2                        b.jpg                     2019-05-04 11:30:00"}),
      "2 pictures, 2 locations, 0 pictures left out");
}

// A Camtrap DP package: locations through the deployments, timestamps with
// their zones, the date as written (23:10 at -05:00 is still 30 May), the
// times in UTC too, with a warning.
TEST_F(CatalogueSourcesTest, CamtrapDpPackage) {
  // Counts m2 and m4, whose times end in Z; those with an offset, such as m3's +02:00, are not
  // counted. Both runs below give the same text, since the choice of location field does not touch
  // the times.
  const std::string kTwoUtcTimes =
      "quill: package/media.csv: 2 times are in UTC (Z) and were taken as written, so their "
      "dates are UTC dates; --utc-offset with the offset of the cameras' clocks (such as +02:00 "
      "or -05:00) gives their local dates\n";
  folder_.MakeFolder("package");
  // dep1 and dep3 are two deployments at one place, so three deployments make two locations. The
  // comma in the quoted 'Pond, east' belongs to the name.
  folder_.WriteFile(
      "package/deployments.csv",
      "deploymentID,locationID,locationName,latitude,longitude,deploymentStart,deploymentEnd\n"
      "dep1,loc-7,North gate,51.5,4.7,2020-05-01T00:00:00-05:00,2020-07-01T00:00:00-05:00\n"
      "dep2,loc-3,\"Pond, east\",51.2,5.6,2020-05-01T00:00:00-05:00,2020-07-01T00:00:00-05:00\n"
      "dep3,loc-7,North gate,51.5,4.7,2020-07-01T00:00:00-05:00,2020-09-01T00:00:00-05:00\n");
  // The table begins with the three bytes of a UTF-8 byte-order mark. In C++ a hexadecimal escape
  // goes on for as long as hexadecimal digits follow, so a first column that began with a letter
  // from a to f would be drawn into the last escape; the m ends it.
  folder_.WriteFile(
      "package/media.csv",
      "\xEF\xBB\xBFmediaID,deploymentID,captureMethod,timestamp,filePath,filePublic,fileName,"
      "fileMediatype\r\n"
      "m1,dep1,motionDetection,2020-05-30T23:10:00-05:00,media/m1.jpg,true,IMG_0001.JPG,"
      "image/jpeg\r\n"
      "m2,dep2,timeLapse,2020-06-02T12:00:00Z,media/m2.jpg,true,,image/jpeg\r\n"
      "m3,dep3,motionDetection,2020-07-14T06:30:12.5+02:00,media/m3.jpg,true,IMG_0003.JPG,"
      "image/jpeg\r\n"
      "m4,dep2,motionDetection,2020-06-01T08:00:00Z,media/m4.mp4,false,MOV_0004.MP4,video/mp4\r\n");
  // m2 has no fileName, and its picture columns stay blank: the file's path is not used instead.
  // The half second of m3 is dropped, so 06:30:12.5 becomes 06:30:12. The video counts as a
  // picture like the others, although its filePublic is false.
  ExpectCatalogue(
      {"camtrap-dp", "package"},
      Lines({"North gate                IMG_0001.JPG              2020-05-30 23:10:00",
             "North gate                IMG_0003.JPG              2020-07-14 06:30:12",
             "Pond, east                MOV_0004.MP4              2020-06-01 08:00:00",
             "Pond, east                                          2020-06-02 12:00:00"}),
      "4 pictures, 2 locations, 0 pictures left out", kTwoUtcTimes);
  // The same tables again, now with a descriptor that names them, to show that SOURCE may be the
  // descriptor itself as well as the folder.
  folder_.WriteFile("package/datapackage.json",
                    R"({"resources": [{"name": "deployments", "path": "deployments.csv"},
                                      {"name": "media", "path": "media.csv"}]})");
  // With the IDs as locations the order turns round: the pond, loc-3, now comes before the gate,
  // loc-7, which stood first by name.
  ExpectCatalogue(
      {"camtrap-dp", "package/datapackage.json", "--location-field", "locationID", "--force"},
      Lines({"loc-3                     MOV_0004.MP4              2020-06-01 08:00:00",
             "loc-3                                               2020-06-02 12:00:00",
             "loc-7                     IMG_0001.JPG              2020-05-30 23:10:00",
             "loc-7                     IMG_0003.JPG              2020-07-14 06:30:12"}),
      "4 pictures, 2 locations, 0 pictures left out", kTwoUtcTimes);
}

// A descriptor in the shape of Camtrap DP 1.0's example package that keeps
// its tables in a subfolder, beside plain-named tables that are not the
// package's; SOURCE names the folder, or a descriptor of another name.
TEST_F(CatalogueSourcesTest, CamtrapDpTablesWhereTheDescriptorSaysTheyAre) {
  // The media's path is a list of one file, which is read like a plain path; a list of two is
  // refused. The observations lie at a URL and the individuals have their data in the descriptor
  // itself, neither of which stops the run, because the catalogue needs only the deployments and
  // the media.
  const std::string descriptor = R"({
  "resources": [
    {"name": "deployments", "path": "tables/deployments.csv", "profile": "tabular-data-resource",
     "format": "csv", "mediatype": "text/csv", "encoding": "utf-8",
     "schema": "https://raw.githubusercontent.com/tdwg/camtrap-dp/1.0.2/deployments-table-schema.json"},
    {"name": "media", "path": ["tables/media.csv"], "profile": "tabular-data-resource"},
    {"name": "observations", "path": "https://example.org/observations.csv"},
    {"name": "individuals", "data": [{"id": 1, "individualName": "Reinaert"}]}
  ],
  "profile": "https://raw.githubusercontent.com/tdwg/camtrap-dp/1.0.2/camtrap-dp-profile.json",
  "name": "camtrap-dp-example-dataset",
  "created": "2023-02-06T11:23:03Z"
})";
  folder_.MakeFolder("package");
  folder_.MakeFolder("package/tables");
  folder_.WriteFile("package/datapackage.json", descriptor);
  // The same descriptor under another name, which can be found only because the second run names
  // it.
  folder_.WriteFile("package/other_name.json", descriptor);
  folder_.WriteFile("package/tables/deployments.csv",
                    "deploymentID,locationID,locationName\nd1,l1,Weir\n");
  folder_.WriteFile("package/tables/media.csv",
                    "mediaID,deploymentID,timestamp,fileName\n"
                    "m1,d1,2020-05-30T04:57:37+02:00,RCNX0001.JPG\n");
  // These two would give a catalogue of their own, with the location 'Wrong' and a picture of
  // 2001, and a warning about a time in UTC. If either were read in place of its namesake in
  // tables, the result would differ from the one expected.
  folder_.WriteFile("package/deployments.csv", "deploymentID,locationName\nd1,Wrong\n");
  folder_.WriteFile("package/media.csv",
                    "mediaID,deploymentID,timestamp\nm9,d1,2001-01-01T00:00:00Z\n");
  // One text for both runs, since the way in which the descriptor is found must not change the
  // result.
  const std::string catalogue =
      Lines({"Weir                      RCNX0001.JPG              2020-05-30 04:57:37"});
  const std::string summary = "1 picture, 1 location, 0 pictures left out";
  ExpectCatalogue({"camtrap-dp", "package"}, catalogue, summary);
  ExpectCatalogue({"camtrap-dp", "package/other_name.json", "--force"}, catalogue, summary);
}

// A package of Camtrap DP 0.1.5 and before: the media in a resource called
// multimedia, the field names in snake_case.
TEST_F(CatalogueSourcesTest, CamtrapDpMultimediaOfOlderPackages) {
  folder_.MakeFolder("package");
  // The descriptor lists an observations.csv that is never written into the folder. The catalogue
  // does not need that table, so its absence must not matter.
  folder_.WriteFile(
      "package/datapackage.json",
      R"({"profile": "https://raw.githubusercontent.com/tdwg/camtrap-dp/0.1.5/camtrap-dp-profile.json",
          "resources": [{"name": "deployments", "path": "deployments.csv"},
                        {"name": "multimedia", "path": "multimedia.csv"},
                        {"name": "observations", "path": "observations.csv"}]})");
  // The location is in location_name here, and the deployments are joined to the media by
  // deployment_id; the run without options has to find both under these spellings.
  folder_.WriteFile("package/deployments.csv",
                    "deployment_id,location_id,location_name,longitude,latitude,start,end\n"
                    "d1,l1,Weir,4.7,51.5,2020-05-01T00:00:00Z,2020-06-01T00:00:00Z\n");
  folder_.WriteFile("package/multimedia.csv",
                    "multimedia_id,deployment_id,sequence_id,timestamp,file_path,file_name,"
                    "file_mediatype\n"
                    "m1,d1,s1,2020-05-03T10:00:00+02:00,https://example.org/m1,IMG_1.JPG,"
                    "image/jpeg\n");
  ExpectCatalogue(
      {"camtrap-dp", "package"},
      Lines({"Weir                      IMG_1.JPG                 2020-05-03 10:00:00"}),
      "1 picture, 1 location, 0 pictures left out");
  // The option takes the older spelling too, and the location changes from the name Weir to the ID
  // l1.
  ExpectCatalogue(
      {"camtrap-dp", "package", "--location-field", "location_id", "--force"},
      Lines({"l1                        IMG_1.JPG                 2020-05-03 10:00:00"}),
      "1 picture, 1 location, 0 pictures left out");
}

// An Agouti package of Camtrap DP 0.1.6, its timestamps in UTC: at +02:00
// a picture taken at 23:30 UTC lies on the next day; --utc-offset takes a
// minus as a word of its own.
TEST_F(CatalogueSourcesTest, CamtrapDpPackageInUtc) {
  folder_.MakeFolder("package");
  folder_.WriteFile(
      "package/datapackage.json",
      R"({"profile": "https://raw.githubusercontent.com/tdwg/camtrap-dp/0.1.6/camtrap-dp-profile.json",
          "resources": [{"name": "deployments", "path": "deployments.csv"},
                        {"name": "media", "path": "media.csv"},
                        {"name": "observations", "path": "observations.csv"}]})");
  folder_.WriteFile("package/deployments.csv",
                    "deploymentID,locationID,locationName\nd1,l1,Weir\n");
  // The two times lie on either side of 22:00 UTC, which is midnight at +02:00, so that the offset
  // moves one of them to the next day and leaves the other on its own.
  folder_.WriteFile("package/media.csv",
                    "mediaID,deploymentID,sequenceID,captureMethod,timestamp,filePath,fileName\n"
                    "m1,d1,s1,motion detection,2020-06-19T21:00:00Z,https://example.org/1,A.JPG\n"
                    "m2,d1,s1,motion detection,2020-06-19T23:30:00Z,https://example.org/2,B.JPG\n");
  // Without an offset the times are written as they stand, and the warning says that the dates may
  // not be those of the place.
  ExpectCatalogue(
      {"camtrap-dp", "package"},
      Lines({"Weir                      A.JPG                     2020-06-19 21:00:00",
             "Weir                      B.JPG                     2020-06-19 23:30:00"}),
      "2 pictures, 1 location, 0 pictures left out",
      "quill: package/media.csv: 2 times are in UTC (Z) and were taken as written, so "
      "their dates are UTC dates; --utc-offset with the offset of the cameras' clocks "
      "(such as +02:00 or -05:00) gives their local dates\n");
  // 21:00 becomes 23:00 on the same day, and 23:30 becomes 01:30 on 20 June. No warning is
  // expected now, because the times have been converted.
  ExpectCatalogue(
      {"camtrap-dp", "package", "--utc-offset", "+02:00", "--force"},
      Lines({"Weir                      A.JPG                     2020-06-19 23:00:00",
             "Weir                      B.JPG                     2020-06-20 01:30:00"}),
      "2 pictures, 1 location, 0 pictures left out");
  // Five hours back give 16:00 and 18:30, both still on 19 June.
  ExpectCatalogue(
      {"camtrap-dp", "package", "--utc-offset", "-05:00", "--force"},
      Lines({"Weir                      A.JPG                     2020-06-19 16:00:00",
             "Weir                      B.JPG                     2020-06-19 18:30:00"}),
      "2 pictures, 1 location, 0 pictures left out");
}

// Times with several offsets, +00:00 among them, and one in UTC: without
// the option each keeps the date written in its own offset, and only the
// one in Z is counted; with it, all come to the one offset.
TEST_F(CatalogueSourcesTest, CamtrapDpPackageWithMixedOffsets) {
  folder_.MakeFolder("package");
  // No descriptor is written, so the tables are found by their plain names.
  folder_.WriteFile("package/deployments.csv", "deploymentID,locationName\nd1,Weir\n");
  // The first four times lie within half an hour of each other, from 23:30 UTC for m1 to midnight
  // UTC for m2, though their local dates differ. The offset +00:00 means the same time as Z, but
  // it is an offset that was written down. The last picture has a date and no time.
  folder_.WriteFile("package/media.csv",
                    "mediaID,deploymentID,timestamp,fileName\n"
                    "m1,d1,2020-06-20T01:30:00+02:00,A.JPG\n"
                    "m2,d1,2020-06-19T19:00:00-05:00,B.JPG\n"
                    "m3,d1,2020-06-19T23:45:00+00:00,C.JPG\n"
                    "m4,d1,2020-06-19T23:50:00Z,D.JPG\n"
                    "m5,d1,2020-06-19,E.JPG\n");
  // Sorted by the times as written and not by the moments they stand for: B, the last to be taken
  // of the four with a time, comes before C, D and A. A date without a time goes before the times
  // of the same day. The count of 1 is D alone; C with its +00:00 is not in it.
  ExpectCatalogue(
      {"camtrap-dp", "package"},
      Lines({"Weir                      E.JPG                     2020-06-19",
             "Weir                      B.JPG                     2020-06-19 19:00:00",
             "Weir                      C.JPG                     2020-06-19 23:45:00",
             "Weir                      D.JPG                     2020-06-19 23:50:00",
             "Weir                      A.JPG                     2020-06-20 01:30:00"}),
      "5 pictures, 1 location, 0 pictures left out",
      "quill: package/media.csv: 1 time is in UTC (Z) and was taken as written, so its "
      "date is a UTC date; --utc-offset with the offset of the cameras' clocks (such "
      "as +02:00 or -05:00) gives its local date\n");
  // All now stand in the one offset: A was taken at 23:30 UTC and becomes 00:30, and B at 00:00
  // UTC becomes 01:00, so the order is that of the moments themselves. E has no time to convert
  // and keeps its date. The option and its value are joined by = here.
  ExpectCatalogue(
      {"camtrap-dp", "package", "--utc-offset=+01:00", "--force"},
      Lines({"Weir                      E.JPG                     2020-06-19",
             "Weir                      A.JPG                     2020-06-20 00:30:00",
             "Weir                      C.JPG                     2020-06-20 00:45:00",
             "Weir                      D.JPG                     2020-06-20 00:50:00",
             "Weir                      B.JPG                     2020-06-20 01:00:00"}),
      "5 pictures, 1 location, 0 pictures left out");
}

// The table kinds: a zone that --date-format reads (%z), and one that ends
// an ISO time in the default form.
TEST_F(CatalogueSourcesTest, TablesWithZonesInTheirDates) {
  // In UTC the first time is 23:10 - 2:00 = 21:10 on 30 May, and the second 00:10 + 1:00 = 01:10
  // on 31 May.
  folder_.WriteFile("sightings.csv",
                    "Site,Taken\n"
                    "Bog,30.05.2020 23:10 +0200\n"
                    "Bog,31.05.2020 00:10 -0100\n");
  ExpectCatalogue(
      {"csv", "sightings.csv", "--location-column", "Site", "--date-column", "Taken",
       "--date-format", "%d.%m.%Y %H:%M %z", "--utc-offset", "+00:00"},
      Lines({"Bog                                                 2020-05-30 21:10:00",
             "Bog                                                 2020-05-31 01:10:00"}),
      "2 pictures, 1 location, 0 pictures left out");
  // No --date-format is given for this table: a zone may follow the time in the default form,
  // either as Z or as an offset.
  folder_.WriteFile("records.csv",
                    "Station,DateTimeOriginal,FileName\n"
                    "Gate,2009-04-21 03:40:00Z,a.jpg\n"
                    "Gate,2009-04-21 06:00:00+01:00,b.jpg\n");
  // 03:40 UTC is 22:40 of the day before at -05:00. 06:00 at +01:00 is 05:00 UTC, which comes to
  // midnight exactly and is written as 00:00:00.
  ExpectCatalogue(
      {"camtrapr", "records.csv", "--utc-offset", "-05:00", "--force"},
      Lines({"Gate                      a.jpg                     2009-04-20 22:40:00",
             "Gate                      b.jpg                     2009-04-21 00:00:00"}),
      "2 pictures, 1 location, 0 pictures left out");
}

// A current Timelapse export, made on Windows: folders separated by \.
TEST_F(CatalogueSourcesTest, TimelapseExport) {
  folder_.WriteFile("TimelapseData.csv",
                    "File,RelativePath,DateTime,DeleteFlag,Species\r\n"
                    "IMG_0002.JPG,Ridge\\Camera 2,2016-02-10 09:00:01,false,deer\r\n"
                    "IMG_0001.JPG,Ridge\\Camera 1,2016-02-09 13:00:00,false,\r\n"
                    "RCNX0001.JPG,Valley\\Camera 1\\100RECNX,2016-03-01T00:00:00,false,fox\r\n");
  ExpectCatalogue(
      {"timelapse", "TimelapseData.csv"},
      Lines({"Ridge                     IMG_0001.JPG              2016-02-09 13:00:00",
             "Ridge                     IMG_0002.JPG              2016-02-10 09:00:01",
             "Valley                    RCNX0001.JPG              2016-03-01 00:00:00"}),
      "3 pictures, 2 locations, 0 pictures left out");
  // At level 2 a location is the name of that folder alone, without the one above it. The 'Camera
  // 1' of Ridge and that of Valley thus become one location, which is why the count is still 2 and
  // no warning is given.
  ExpectCatalogue(
      {"timelapse", "TimelapseData.csv", "--location-level", "2", "--force"},
      Lines({"Camera 1                  IMG_0001.JPG              2016-02-09 13:00:00",
             "Camera 1                  RCNX0001.JPG              2016-03-01 00:00:00",
             "Camera 2                  IMG_0002.JPG              2016-02-10 09:00:01"}),
      "3 pictures, 2 locations, 0 pictures left out");
}

// An older export: the local date as DD-Mon-YYYY and the time apart; its
// DateTime, in UTC, is not the picture's date.
TEST_F(CatalogueSourcesTest, OlderTimelapseExport) {
  // The first DateTime is 07:30 UTC on 6 January, which at -8 hours is 23:30 on 5 January, as Date
  // and Time say. Taking DateTime as written would put the picture on the wrong day. The second
  // row has a day of one digit.
  folder_.WriteFile(
      "old.csv",
      "File,RelativePath,Folder,Date,Time,ImageQuality,DeleteFlag,DateTime,UtcOffset\n"
      "IMG_0001.JPG,Site 4/Cam,Images,05-Jan-2016,23:30:00,Ok,false,2016-01-06T07:30:00.000Z,"
      "-8.00\n"
      "IMG_0002.JPG,Site 4/Cam,Images,6-Jan-2016,08:00:00,Dark,false,2016-01-06T16:00:00.000Z,"
      "-8.00\n");
  // No warning about times in UTC is expected, although DateTime ends in Z, because that column is
  // not used.
  ExpectCatalogue(
      {"timelapse", "old.csv"},
      Lines({"Site 4                    IMG_0001.JPG              2016-01-05 23:30:00",
             "Site 4                    IMG_0002.JPG              2016-01-06 08:00:00"}),
      "2 pictures, 1 location, 0 pictures left out");
}

// A spreadsheet saved with semicolons and a byte-order mark, dates in a
// format of its own, some with a time; no picture names.
TEST_F(CatalogueSourcesTest, AnyTable) {
  // The byte-order mark stands before Site, the very column asked for, so it has to be removed for
  // the column to be found. The semicolon in the quoted note does not part two fields. The row of
  // separators alone is no picture and is not counted as left out. In 1.6.2020 the day and the
  // month have one digit each.
  folder_.WriteFile("sightings.csv",
                    "\xEF\xBB\xBFSite;Taken;Notes\r\n"
                    "Bog;30.05.2020;\"two; roe deer\"\r\n"
                    "Bog;29.05.2020 18:05:00;\r\n"
                    ";;\r\n"
                    "Alder;1.6.2020;\r\n");
  // The format describes a date alone, yet the time after 29.05.2020 is read and written too. The
  // other dates stay without a time; no midnight is made up for them.
  ExpectCatalogue({"csv", "sightings.csv", "--delimiter", ";", "--location-column", "Site",
                   "--date-column", "Taken", "--date-format", "%d.%m.%Y"},
                  Lines({"Alder                                               2020-06-01",
                         "Bog                                                 2020-05-29 18:05:00",
                         "Bog                                                 2020-05-30"}),
                  "3 pictures, 2 locations, 0 pictures left out");
}

TEST_F(CatalogueSourcesTest, AnyTableWithTheDefaultDateFormatAndATimeAfterIt) {
  folder_.WriteFile("pictures.csv",
                    "where,file,when\n"
                    "Gate,b.jpg,2021-03-04T05:06:07+01:00\n"
                    "Gate,a.jpg,2021-03-04\n");
  // Runs quill directly, because ExpectCatalogue looks for the result in AllPictures.txt and -o
  // puts it elsewhere.
  const RunOutcome outcome =
      Quill({"catalogue", "csv", "pictures.csv", "--location-column", "where", "--picture-column",
             "file", "--date-column", "when", "-o", "elsewhere.txt"});
  EXPECT_TRUE(EndedWith(outcome, 0));
  // The summary names the file that was written. A time with the offset +01:00 gives no warning.
  EXPECT_EQ(outcome.diagnostics,
            "quill: elsewhere.txt: 2 pictures, 1 location, 0 pictures left out\n");
  // The time is written as it stands at +01:00. The picture without a time comes first on the day
  // they share.
  EXPECT_EQ(folder_.ReadFile("elsewhere.txt"),
            Lines({"Gate                      a.jpg                     2021-03-04",
                   "Gate                      b.jpg                     2021-03-04 05:06:07"}));
  // The file named by -o takes the place of the usual one; both must not be written.
  EXPECT_FALSE(folder_.ReadFile("AllPictures.txt"));
}

// The catalogue goes on to quillanderby, which reads it and cuts its
// periods: a gap of more than 7 days at StationA cuts it in two.
TEST_F(CatalogueSourcesTest, CatalogueGoesThroughQuillanderby) {
  // The stations are mixed and StationA's dates are out of order, so the periods below come out
  // right only if the catalogue has been sorted.
  folder_.WriteFile("record_table.csv",
                    "Station,Species,DateTimeOriginal,FileName\n"
                    "StationB,PBE,2009-04-21 00:40:00,b1.jpg\n"
                    "StationA,VTA,2009-05-07 17:08:00,a3.jpg\n"
                    "StationA,PBE,2009-04-10 05:07:00,a1.jpg\n"
                    "StationB,PBE,2009-04-23 12:00:00,b2.jpg\n"
                    "StationA,PBE,2009-04-13 05:07:00,a2.jpg\n");
  // An ASSERT, because quillanderby reads the catalogue that this run writes; going on without it
  // would only add failures that hide the first.
  ASSERT_TRUE(EndedWith(Quill({"catalogue", "camtrapr", "record_table.csv"}), 0));
  // The text is what the program reads as its input: the 7 is the gap in days, and the second line
  // is left empty.
  const RunOutcome run = Quillanderby("7\n\n");
  EXPECT_EQ(run.ExitStatus(), 0) << run.Describe() << "\n" << run.diagnostics;
  // StationA has 3 days between 10 and 13 April and then 24 days to 7 May, more than 7, so it gets
  // two periods, the second of a single day. StationB has 2 days between its pictures and gets
  // one. The number of periods follows each station, and months and days are filled up with
  // blanks, not zeros.
  EXPECT_EQ(folder_.ReadFile("DateList.txt"),
            Lines({"StationA                  000000 0000000 0000", "  2", "2009  4 10 2009  4 13",
                   "2009  5  7 2009  5  7", "StationB                  000000 0000000 0000", "  1",
                   "2009  4 21 2009  4 23"}));
}

}  // namespace
}  // namespace quill::e2e
