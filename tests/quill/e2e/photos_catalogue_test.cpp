// quill catalogue photos: a folder tree of pictures and videos, dated by
// ExifTool, into the catalogue, byte for byte. Skipped where ExifTool is not
// installed and where quill runs under a launcher (Wine), which cannot run
// the ExifTool of this system; the missing ExifTool is tested everywhere.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "media_fixtures.h"
#include "quill_fixture.h"

namespace quill::e2e {
namespace {

namespace fs = std::filesystem;
using media_fixtures::MinimalJpeg;
using media_fixtures::SetTagsWithExifTool;
using media_fixtures::TagsToSet;

// A line of the catalogue: location and picture in 25 bytes each, the date
// and the time of day, CR LF.
std::string Line(const std::string& location, const std::string& picture, const std::string& date,
                 const std::string& time) {
  const auto padded = [](std::string text) {
    text.resize(25, ' ');
    return text;
  };
  return padded(location) + " " + padded(picture) + " " + date + " " + time + "\r\n";
}

class PhotosCatalogueTest : public QuillTest {
 protected:
  void SetUp() override {
    QuillTest::SetUp();
    if (LauncherInUse()) GTEST_SKIP() << "quill runs under a launcher, without this ExifTool";
    if (!media_fixtures::ExifToolInstalled()) GTEST_SKIP() << "ExifTool is not installed";
    folder_.MakeFolder("photos");
  }

  // Makes the file `relative` under the source folder "photos", with the
  // folders that lead to it; its path.
  fs::path Put(const std::string& relative, const std::string& bytes = MinimalJpeg()) const {
    fs::create_directories((folder_.path() / "photos" / relative).parent_path());
    folder_.WriteFile("photos/" + relative, bytes);
    return folder_.path() / "photos" / relative;
  }

  // A picture taken at `date` ("2019:05:03 10:00:00").
  TagsToSet Taken(const std::string& relative, const std::string& date) const {
    return {Put(relative), {"-DateTimeOriginal=" + date}};
  }
};

TEST_F(PhotosCatalogueTest, ListsEveryPictureByLocationThenDateAndName) {
  SetTagsWithExifTool({
      Taken("Station B/IMG_0001.JPG", "2019:05:03 10:00:00"),
      Taken("Station A/IMG_0002.jpg", "2019:05:04 09:00:00"),
      Taken("Station A/IMG_0001.jpg", "2019:05:04 09:00:00"),
      {Put("Station A/day 1/IMG_0003.jpeg"), {"-CreateDate=2019:05:02 18:30:00"}},
      {Put("Station A/CLIP_0001.MP4", media_fixtures::MinimalMp4()),
       {"-MediaCreateDate=2019:05:05 06:00:00"}},
      Taken("Station A/.thumbnails/IMG_0004.jpg", "2019:05:01 00:00:00"),
  });
  Put("Station A/notes.txt", "not a picture");
  const RunOutcome outcome = Quill({"catalogue", "photos", "photos"});
  ASSERT_TRUE(EndedWith(outcome, 0));
  EXPECT_EQ(outcome.output, "");
  EXPECT_EQ(outcome.diagnostics.rfind("quill: ", 0), 0U) << outcome.diagnostics;  // the summary
  EXPECT_NE(outcome.diagnostics.find('5'), std::string::npos) << outcome.diagnostics;
  const std::string catalogue = Line("Station A", "IMG_0003.jpeg", "2019-05-02", "18:30:00") +
                                Line("Station A", "IMG_0001.jpg", "2019-05-04", "09:00:00") +
                                Line("Station A", "IMG_0002.jpg", "2019-05-04", "09:00:00") +
                                Line("Station A", "CLIP_0001.MP4", "2019-05-05", "06:00:00") +
                                Line("Station B", "IMG_0001.JPG", "2019-05-03", "10:00:00");
  EXPECT_EQ(folder_.ReadFile("AllPictures.txt"), catalogue);
  // quillanderby takes the catalogue on.
  const RunOutcome run = Quillanderby("7\n\n");
  EXPECT_EQ(run.ExitStatus(), 0) << run.Describe() << run.diagnostics;
  EXPECT_TRUE(folder_.ReadFile("DateList.txt").has_value());
}

TEST_F(PhotosCatalogueTest, TakesTheLocationFromTheFolderAtTheLevelGiven) {
  SetTagsWithExifTool({
      Taken("North/Station 1/2019/IMG_0001.JPG", "2019:05:03 10:00:00"),
      Taken("North/Station 2/IMG_0001.JPG", "2019:05:03 11:00:00"),
  });
  const RunOutcome outcome =
      Quill({"catalogue", "photos", "photos", "--location-level", "2", "-o", "stations.txt"});
  ASSERT_TRUE(EndedWith(outcome, 0));
  EXPECT_EQ(folder_.ReadFile("stations.txt"),
            Line("Station 1", "IMG_0001.JPG", "2019-05-03", "10:00:00") +
                Line("Station 2", "IMG_0001.JPG", "2019-05-03", "11:00:00"));
}

TEST_F(PhotosCatalogueTest, NamesReachTheCatalogueAsTheyAreAndChangeNothingThatRuns) {
  // "Ölbaum café" is 13 bytes; the long name is cut to 25 bytes, never
  // inside its "é".
  SetTagsWithExifTool({
      Taken("-Station $(id)/-x.jpg", "2019:05:03 10:00:00"),
      Taken("-Station $(id)/$(touch pwned).jpg", "2019:05:03 10:01:00"),
      Taken("-Station $(id)/it's \"quoted\".jpg", "2019:05:03 10:02:00"),
      Taken("-Station $(id)/\xc3\x96lbaum caf\xc3\xa9.jpg", "2019:05:03 10:03:00"),
      Taken("-Station $(id)/abcdefghijklmnopqrstuvwx\xc3\xa9.jpg", "2019:05:03 10:04:00"),
  });
  const RunOutcome outcome = Quill({"catalogue", "photos", "photos"});
  ASSERT_TRUE(EndedWith(outcome, 0));
  EXPECT_EQ(folder_.ReadFile("AllPictures.txt"),
            Line("-Station $(id)", "-x.jpg", "2019-05-03", "10:00:00") +
                Line("-Station $(id)", "$(touch pwned).jpg", "2019-05-03", "10:01:00") +
                Line("-Station $(id)", "it's \"quoted\".jpg", "2019-05-03", "10:02:00") +
                Line("-Station $(id)", "\xc3\x96lbaum caf\xc3\xa9.jpg", "2019-05-03", "10:03:00") +
                Line("-Station $(id)", "abcdefghijklmnopqrstuvwx", "2019-05-03", "10:04:00"));
  EXPECT_FALSE(fs::exists(folder_.path() / "pwned"));
  EXPECT_FALSE(fs::exists(folder_.path() / "photos" / "-Station $(id)" / "pwned"));
}

TEST_F(PhotosCatalogueTest, UndatedPicturesFailTheRunUnlessLeftOutAndListed) {
  SetTagsWithExifTool({
      Taken("Station A/IMG_0001.jpg", "2019:05:03 10:00:00"),
      {Put("Station A/IMG_0003.jpg"), {"-DateTimeOriginal#=0000:00:00 00:00:00"}},
  });
  Put("Station A/IMG_0002.jpg");      // no date tag
  Put("Station A/IMG_0004.jpg", "");  // nothing ExifTool can read
  const RunOutcome failed = Quill({"catalogue", "photos", "photos"});
  EXPECT_TRUE(EndedWith(failed, 1));
  EXPECT_FALSE(folder_.ReadFile("AllPictures.txt").has_value());
  for (const char* name : {"IMG_0002.jpg", "IMG_0003.jpg", "IMG_0004.jpg"}) {
    EXPECT_NE(failed.diagnostics.find(name), std::string::npos) << failed.diagnostics;
  }
  EXPECT_EQ(failed.diagnostics.find("IMG_0001.jpg"), std::string::npos) << failed.diagnostics;

  const RunOutcome skipped = Quill({"catalogue", "photos", "photos", "--skip-undated"});
  ASSERT_TRUE(EndedWith(skipped, 0));
  EXPECT_EQ(folder_.ReadFile("AllPictures.txt"),
            Line("Station A", "IMG_0001.jpg", "2019-05-03", "10:00:00"));
  for (const char* name : {"IMG_0002.jpg", "IMG_0003.jpg", "IMG_0004.jpg"}) {
    EXPECT_NE(skipped.diagnostics.find(name), std::string::npos) << skipped.diagnostics;
  }
}

// Videos' QuickTime dates are taken as written, as camtrapR reads them;
// with --video-times utc they are UTC, converted to --utc-offset, and the
// EXIF dates of photos beside them stay as written.
TEST_F(PhotosCatalogueTest, VideoTimesAsWrittenOrInUtc) {
  const auto video = [this](const std::string& relative, const std::string& date) {
    return TagsToSet{Put(relative, media_fixtures::MinimalMp4()),
                     {"-QuickTime:CreateDate=" + date, "-QuickTime:MediaCreateDate=" + date}};
  };
  SetTagsWithExifTool({
      video("Sabah/PHONE_0001.MP4", "2019:05:03 02:03:00"),
      video("Sabah/CLIP_0002.MP4", "2019:05:03 20:00:00"),
      Taken("Sabah/IMG_0003.JPG", "2019:05:03 23:30:00"),
  });
  const RunOutcome as_written = Quill({"catalogue", "photos", "photos"});
  ASSERT_TRUE(EndedWith(as_written, 0));
  EXPECT_EQ(as_written.diagnostics,
            "quill: AllPictures.txt: 3 pictures, 1 location, 0 pictures left out\n");
  EXPECT_EQ(folder_.ReadFile("AllPictures.txt"),
            Line("Sabah", "PHONE_0001.MP4", "2019-05-03", "02:03:00") +
                Line("Sabah", "CLIP_0002.MP4", "2019-05-03", "20:00:00") +
                Line("Sabah", "IMG_0003.JPG", "2019-05-03", "23:30:00"));

  const RunOutcome in_utc = Quill({"catalogue", "photos", "photos", "--video-times", "utc",
                                   "--utc-offset", "+08:00", "--force"});
  ASSERT_TRUE(EndedWith(in_utc, 0));
  EXPECT_EQ(folder_.ReadFile("AllPictures.txt"),
            Line("Sabah", "PHONE_0001.MP4", "2019-05-03", "10:03:00") +
                Line("Sabah", "IMG_0003.JPG", "2019-05-03", "23:30:00") +
                Line("Sabah", "CLIP_0002.MP4", "2019-05-04", "04:00:00"));
}

TEST_F(PhotosCatalogueTest, RefusesPicturesAboveTheLocationLevel) {
  SetTagsWithExifTool({
      Taken("Station A/IMG_0001.jpg", "2019:05:03 10:00:00"),
      Taken("IMG_0100.jpg", "2019:05:03 10:00:00"),
  });
  const RunOutcome outcome = Quill({"catalogue", "photos", "photos"});
  EXPECT_TRUE(EndedWith(outcome, 1));
  EXPECT_NE(outcome.diagnostics.find("above the location level"), std::string::npos)
      << outcome.diagnostics;
  EXPECT_NE(outcome.diagnostics.find("IMG_0100.jpg"), std::string::npos) << outcome.diagnostics;
  EXPECT_FALSE(folder_.ReadFile("AllPictures.txt").has_value());
}

// A stray file at the top of the survey folder, and a file whose name holds a
// line break, are left out and listed with --skip-unplaced; the files passed
// over for their extension are counted after the summary, and a file that
// ExifTool cannot read is listed with its reason.
TEST_F(PhotosCatalogueTest, LeavesOutWhatHasNoPlaceWhenTold) {
  SetTagsWithExifTool({
      Taken("Station A/IMG_0001.jpg", "2019:05:03 10:00:00"),
      Taken("site_map.jpg", "2019:05:03 10:00:00"),
  });
  Put("Station A/line\nbreak.jpg");
  Put("Station A/IMG_0002.jpg", "");  // nothing ExifTool can read
  Put("Station A/notes.txt", "not a picture");
  Put("Station A/IMG_0001.CR2", "not a picture");
  const RunOutcome outcome =
      Quill({"catalogue", "photos", "photos", "--skip-unplaced", "--skip-undated"});
  ASSERT_TRUE(EndedWith(outcome, 0));
  EXPECT_EQ(folder_.ReadFile("AllPictures.txt"),
            Line("Station A", "IMG_0001.jpg", "2019-05-03", "10:00:00"));
  const std::string& said = outcome.diagnostics;
  EXPECT_NE(said.find("quill: left out: Station A/IMG_0002.jpg: ExifTool: "), std::string::npos)
      << said;
  EXPECT_NE(said.find("quill: left out: Station A/line?break.jpg: the name 'line?break.jpg' "
                      "holds a control character (0x0A)\n"),
            std::string::npos)
      << said;
  EXPECT_NE(said.find("quill: left out: site_map.jpg: it lies above the location level 1, where "
                      "no folder names a location\n"),
            std::string::npos)
      << said;
  EXPECT_NE(said.find("quill: AllPictures.txt: 1 picture, 1 location, 3 pictures left out (1 "
                      "undated, 2 unplaced)\n"
                      "quill: 2 files under photos were passed over for their extension: 1 .cr2, "
                      "1 .txt (--ext names the extensions to read)\n"),
            std::string::npos)
      << said;
}

// Without ExifTool, under a launcher too: the message says how to install
// it, and no catalogue is written.
using PhotosWithoutExifToolTest = QuillTest;

TEST_F(PhotosWithoutExifToolTest, SaysHowToInstallExifTool) {
  fs::create_directories(folder_.path() / "photos" / "Station A");
  folder_.WriteFile("photos/Station A/IMG_0001.jpg", MinimalJpeg());
  folder_.MakeFolder("empty");
  const char* path = std::getenv("PATH");
  const std::string earlier_path = path != nullptr ? path : "";
  // The launcher's own system has no exiftool.exe; this one's is taken off PATH.
  if (!LauncherInUse()) setenv("PATH", (folder_.path() / "empty").c_str(), 1);
  const RunOutcome outcome = Quill({"catalogue", "photos", "photos"});
  setenv("PATH", earlier_path.c_str(), 1);
  EXPECT_TRUE(EndedWith(outcome, 1));
  EXPECT_NE(outcome.diagnostics.find("sudo apt-get install libimage-exiftool-perl"),
            std::string::npos)
      << outcome.diagnostics;
  EXPECT_NE(outcome.diagnostics.find("exiftool.exe"), std::string::npos) << outcome.diagnostics;
  EXPECT_FALSE(folder_.ReadFile("AllPictures.txt").has_value());
}

}  // namespace
}  // namespace quill::e2e
