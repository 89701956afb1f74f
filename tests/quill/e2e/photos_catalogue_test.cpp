// quill catalogue photos: a folder tree of pictures and videos, dated by
// ExifTool, into the catalogue, byte for byte. Skipped where ExifTool is not
// installed and where quill runs under a launcher (Wine), which cannot run
// the ExifTool of this system; the missing ExifTool is tested everywhere.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <optional>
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

// 7 as "07".
std::string TwoDigits(int value) {
  std::string digits(2, '0');
  digits[0] = static_cast<char>('0' + value / 10 % 10);
  digits[1] = static_cast<char>('0' + value % 10);
  return digits;
}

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

TEST_F(PhotosCatalogueTest, WritesTheSameCatalogueForAnyNumberOfJobs) {
  // Four stations of ten pictures and a video, each taken at its own time.
  std::vector<TagsToSet> tags;
  for (int picture = 0; picture < 44; ++picture) {
    const std::string station = "Station " + std::string(1, static_cast<char>('A' + picture % 4));
    const std::string number = std::to_string(1000 + picture);
    const std::string date = "2019:05:" + TwoDigits(10 + picture % 7) + " " +
                             TwoDigits(10 + picture % 10) + ":" + TwoDigits(picture % 6) + ":00";
    if (picture % 11 == 0) {
      tags.push_back({Put(station + "/CLIP_" + number + ".MP4", media_fixtures::MinimalMp4()),
                      {"-MediaCreateDate=" + date}});
    } else {
      tags.push_back(Taken(station + "/IMG_" + number + ".JPG", date));
    }
  }
  SetTagsWithExifTool(tags);
  const RunOutcome one = Quill({"catalogue", "photos", "photos", "--jobs", "1"});
  ASSERT_TRUE(EndedWith(one, 0));
  const std::optional<std::string> catalogue = folder_.ReadFile("AllPictures.txt");
  ASSERT_TRUE(catalogue.has_value());
  EXPECT_EQ(std::count(catalogue->begin(), catalogue->end(), '\n'), 44);
  for (const char* jobs : {"2", "5", "16"}) {
    const RunOutcome many = Quill({"catalogue", "photos", "photos", "--jobs", jobs, "--force"});
    ASSERT_TRUE(EndedWith(many, 0)) << jobs;
    EXPECT_EQ(many.diagnostics, one.diagnostics) << jobs;
    EXPECT_EQ(folder_.ReadFile("AllPictures.txt"), catalogue) << jobs;
  }
}

// With the stand-in for ExifTool (tests/support/exiftool_stand_in.cpp) first
// on PATH: under Wine too, where QUILL_EXIFTOOL_STAND_IN names its Windows
// program, so that quill.exe's processes are run and read there as well.
class PhotosWithStandInTest : public QuillTest {
 protected:
  void SetUp() override {
    QuillTest::SetUp();
    const char* stand_in = std::getenv("QUILL_EXIFTOOL_STAND_IN");
    if (LauncherInUse() && (stand_in == nullptr || *stand_in == '\0')) {
      GTEST_SKIP() << "quill runs under a launcher, and QUILL_EXIFTOOL_STAND_IN names no "
                      "stand-in for ExifTool that it can run";
    }
    const char* path = std::getenv("PATH");
    earlier_path_ = path != nullptr ? path : "";
    folder_.MakeFolder("bin");
    media_fixtures::InstallExifToolStandIn(folder_.path() / "bin");
    const std::string bin = (folder_.path() / "bin").string();
    setenv("PATH", (bin + ":" + earlier_path_).c_str(), 1);
    // Wine's programs find it through WINEPATH, by its path on drive Z:.
    std::string windows_bin = "Z:" + bin;
    std::replace(windows_bin.begin(), windows_bin.end(), '/', '\\');
    setenv("WINEPATH", windows_bin.c_str(), 1);
  }
  void TearDown() override {
    if (!earlier_path_.empty()) setenv("PATH", earlier_path_.c_str(), 1);
    unsetenv("WINEPATH");
  }

  void Put(const std::string& relative) const {
    fs::create_directories((folder_.path() / "photos" / relative).parent_path());
    folder_.WriteFile("photos/" + relative, MinimalJpeg());
  }

  std::string earlier_path_;
};

TEST_F(PhotosWithStandInTest, MergesTheProcessesReportsIntoOneCatalogue) {
  for (int picture = 1; picture <= 30; ++picture) {
    const std::string number = TwoDigits(picture);
    Put("Station " + std::string(picture <= 12 ? "A" : "B") + "/IMG_00" + number + ".jpg");
  }
  const RunOutcome one = Quill({"catalogue", "photos", "photos", "--jobs", "1"});
  ASSERT_TRUE(EndedWith(one, 0));
  std::string expected;
  for (int picture = 1; picture <= 30; ++picture) {
    const std::string number = TwoDigits(picture);
    expected += Line("Station " + std::string(picture <= 12 ? "A" : "B"),
                     "IMG_00" + number + ".jpg", "2019-05-03", "10:00:" + number);
  }
  EXPECT_EQ(folder_.ReadFile("AllPictures.txt"), expected);
  for (const char* jobs : {"2", "7", "16"}) {
    folder_.WriteFile("bin/pids", "");
    const RunOutcome many = Quill({"catalogue", "photos", "photos", "--jobs", jobs, "--force"});
    ASSERT_TRUE(EndedWith(many, 0)) << jobs;
    EXPECT_EQ(many.diagnostics, one.diagnostics) << jobs;
    EXPECT_EQ(folder_.ReadFile("AllPictures.txt"), expected) << jobs;
    const std::string pids = folder_.ReadFile("bin/pids").value_or("");
    EXPECT_EQ(std::to_string(std::count(pids.begin(), pids.end(), '\n')), jobs);
  }
}

TEST_F(PhotosWithStandInTest, WritesNothingWhenOneProcessFails) {
  // Four processes of five files: the third fails on its second file, and
  // the first and the last would never end on their own.
  for (int picture = 1; picture <= 20; ++picture) {
    const std::string number = TwoDigits(picture);
    const char* what = picture == 12 ? " fail" : picture == 3 || picture == 19 ? " hang" : "";
    Put("Station A/IMG_00" + number + what + ".jpg");
  }
  const RunOutcome outcome = Quill({"catalogue", "photos", "photos", "--jobs", "4"});
  EXPECT_TRUE(EndedWith(outcome, 1));
  EXPECT_NE(outcome.diagnostics.find("ExifTool failed (exit status 2) reading 5 files under "),
            std::string::npos)
      << outcome.diagnostics;
  EXPECT_NE(outcome.diagnostics.find("/photos (Station A/IMG_0011.jpg to Station A/IMG_0015.jpg), "
                                     "at Station A/IMG_0012 fail.jpg; Oops: IMG_0012 fail.jpg "
                                     "broke it\n"),
            std::string::npos)
      << outcome.diagnostics;
  EXPECT_FALSE(folder_.ReadFile("AllPictures.txt").has_value());
}

// Faults of ExifTool itself, each in the second of three files: an output
// cut off halfway with a status that says all is well, a report that is no
// JSON, a report on a file that quill did not give it, and an output that
// looks whole followed by a signal or a status other than 0 and 1. Each
// ends the run with status 1 and a message, and leaves no catalogue and no
// temporary file.
TEST_F(PhotosWithStandInTest, RefusesAnExifToolThatGoesWrongAndWritesNothing) {
  struct FaultCase {
    const char* file;
    std::string message;
  };
  const std::vector<FaultCase> cases = {
      {"IMG_0002 cut.jpg", "it ends before the end of the array"},
      {"IMG_0002 garbled.jpg", "ExifTool's output cannot be read (near byte "},
      {"IMG_0002 stranger.jpg", "ExifTool reported on a file it was not given: "},
      // Windows has no signals: there the stand-in ends with status 3.
      {"IMG_0002 crash.jpg",
       LauncherInUse() ? "ExifTool failed (exit status 3)" : "ExifTool failed (signal 9)"},
      {"IMG_0002 status3.jpg", "ExifTool failed (exit status 3)"},
  };
  // A temporary folder of the test's own, where quill runs natively (Wine
  // gives Windows programs the one of its prefix).
  folder_.MakeFolder("temporary");
  LaunchOptions options;
  if (!LauncherInUse()) options.environment = {{"TMPDIR", (folder_.path() / "temporary").string()}};
  for (const FaultCase& test : cases) {
    SCOPED_TRACE(test.file);
    fs::remove_all(folder_.path() / "photos");
    Put("Station A/IMG_0001.jpg");
    Put(std::string("Station A/") + test.file);
    Put("Station A/IMG_0003.jpg");
    const std::set<std::string> before = folder_.Entries();
    const RunOutcome outcome = Quill({"catalogue", "photos", "photos"}, {}, options);
    EXPECT_TRUE(EndedWith(outcome, 1));
    EXPECT_NE(outcome.diagnostics.find(test.message), std::string::npos) << outcome.diagnostics;
    EXPECT_EQ(folder_.Entries(), before);
    EXPECT_EQ(folder_.EntriesOf("temporary"), std::set<std::string>());
  }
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
