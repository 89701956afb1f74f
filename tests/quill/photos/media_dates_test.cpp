#include "quill/photos/media_dates.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "base/fatal_error.h"
#include "media_fixtures.h"
#include "quill/photos/media_walk.h"
#include "scratch_folder.h"

namespace quill {
namespace {

namespace fs = std::filesystem;

// Stands in for ExifTool: notes its arguments and a copy of its argument
// file, and answers with the output, messages and exit status the test
// gave it ("kill": it is killed by signal 9).
constexpr std::string_view kStandIn =
    "#!/bin/sh\n"
    "here=$(dirname \"$0\")\n"
    "printf '%s\\n' \"$@\" > \"$here/argv\"\n"
    "cp \"$4\" \"$here/arguments\"\n"
    "cat \"$here/output\"\n"
    "cat \"$here/messages\" >&2\n"
    "status=$(cat \"$here/status\")\n"
    "[ \"$status\" = kill ] && kill -9 $$\n"
    "exit \"$status\"\n";

class MediaDatesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* path = std::getenv("PATH");
    earlier_path_ = path != nullptr ? path : "";
    folder_.MakeFolder("bin");
    folder_.MakeFolder("photos");
  }
  void TearDown() override { setenv("PATH", earlier_path_.c_str(), 1); }

  fs::path root() const { return folder_.path() / "photos"; }
  std::string Root() const { return root().string(); }

  // Makes the picture `relative` under the source folder, with the folders
  // that lead to it; its path.
  fs::path Put(const std::string& relative,
               const std::string& bytes = media_fixtures::MinimalJpeg()) const {
    fs::create_directories((root() / relative).parent_path());
    folder_.WriteFile("photos/" + relative, bytes);
    return root() / relative;
  }

  // Puts the stand-in first on PATH, answering as given.
  void StandIn(const std::string& output, const std::string& messages = "",
               const std::string& status = "0") const {
    folder_.WriteFile("bin/exiftool", kStandIn);
    fs::permissions(folder_.path() / "bin" / "exiftool", fs::perms::owner_all);
    folder_.WriteFile("bin/output", output);
    folder_.WriteFile("bin/messages", messages);
    folder_.WriteFile("bin/status", status);
    setenv("PATH", ((folder_.path() / "bin").string() + ":/usr/bin:/bin").c_str(), 1);
  }

  // ExifTool's report on the file `relative`, with its fields.
  std::string Report(const std::string& relative, const std::string& fields = "") const {
    return "{\n  \"SourceFile\": \"" + Root() + "/" + relative + "\"" + fields + "\n}";
  }

  std::vector<MediaFile> Read() const {
    return ReadMediaDates({root(), 1, DefaultMediaExtensions()}).files;
  }

  // "relative path|date|tag|read error" for each file.
  std::vector<std::string> ReadDescribed() const {
    std::vector<std::string> lines;
    for (const MediaFile& file : Read()) {
      lines.push_back(file.relative_path + "|" + file.date + "|" + file.date_tag + "|" +
                      file.read_error);
    }
    return lines;
  }

  std::string Refusal() const {
    try {
      Read();
    } catch (const FatalError& refusal) {
      return refusal.what();
    }
    ADD_FAILURE() << "nothing was refused";
    return {};
  }

  e2e::ScratchFolder folder_;
  std::string earlier_path_;
};

TEST_F(MediaDatesTest, GivesExifToolItsArgumentsInAFileWithEachPathOnALineOfItsOwn) {
  Put("Station A/IMG_0001.jpg");
  Put("Station A/-x.jpg");
  Put("Station A/line\nbreak.jpg");  // cannot go on a line
  Put("Station B/ leading blank.JPG");
  StandIn("[" + Report("Station A/-x.jpg", ",\n  \"DateTimeOriginal\": \"2019:05:03 10:00:00\"") +
          ",\n" + Report("Station A/IMG_0001.jpg", ",\n  \"CreateDate\": \"2019:05:03 11:00:00\"") +
          ",\n" + Report("Station B/ leading blank.JPG", ",\n  \"Error\": \"File format error\"") +
          "]\n");
  EXPECT_EQ(ReadDescribed(),
            (std::vector<std::string>{
                "Station A/-x.jpg|2019:05:03 10:00:00|DateTimeOriginal|",
                "Station A/IMG_0001.jpg|2019:05:03 11:00:00|CreateDate|",
                "Station A/line\nbreak.jpg|||its path holds a control character, which cannot be "
                "passed to ExifTool",
                "Station B/ leading blank.JPG|||ExifTool: File format error",
            }));
  // The command line names the argument file and nothing else of the run.
  const std::string argv = folder_.ReadFile("bin/argv").value_or("");
  ASSERT_EQ(argv.rfind("-config\n\n-@\n", 0), 0U) << argv;
  const fs::path arguments = argv.substr(12, argv.size() - 13);
  EXPECT_TRUE(fs::equivalent(arguments.parent_path(), fs::temp_directory_path())) << arguments;
  EXPECT_EQ(arguments.filename().string().rfind("quill-", 0), 0U) << arguments;
  EXPECT_FALSE(fs::exists(arguments));  // removed after the run
  EXPECT_EQ(folder_.ReadFile("bin/arguments"),
            "-charset\nfilename=utf8\n-api\nLargeFileSupport=1\n-json\n-G\n-quiet\n-fast\n-Error\n"
            "-DateTimeOriginal\n-CreateDate\n-MediaCreateDate\n" +
                Root() + "/Station A/-x.jpg\n" + Root() + "/Station A/IMG_0001.jpg\n" + Root() +
                "/Station B/ leading blank.JPG\n");
}

TEST_F(MediaDatesTest, GivesAFileExifToolSaysNothingOnTheReasonItWrites) {
  Put("Station A/IMG_0001.jpg");
  Put("Station A/IMG_0002.jpg");
  Put("Station A/IMG_0003.jpg");
  Put("Station A/IMG_0004.jpg");
  StandIn(
      "[" + Report("Station A/IMG_0002.jpg", ", \"CreateDate\": \"2019:05:03 11:00:00\"") + "]\n",
      "Warning: JPEG format error - " + Root() + "/Station A/IMG_0002.jpg\n" +
          "Error: File not found - " + Root() + "/Station A/IMG_0001.jpg\r\n" +
          "Error: File not found - " + Root() + "/Station A/IMG_0009.jpg\n",
      "1");
  EXPECT_EQ(ReadDescribed(), (std::vector<std::string>{
                                 "Station A/IMG_0001.jpg|||ExifTool: File not found",
                                 "Station A/IMG_0002.jpg|2019:05:03 11:00:00|CreateDate|",
                                 "Station A/IMG_0003.jpg|||ExifTool reported nothing on it",
                                 "Station A/IMG_0004.jpg|||ExifTool reported nothing on it",
                             }));
}

struct FailedRun {
  const char* name;
  std::string output;
  std::string messages;
  std::string status;
  std::string refusal;  // after the source folder's path, where it holds "ROOT"
};

TEST_F(MediaDatesTest, RefusesARunOfExifToolThatFailedAsAWhole) {
  Put("Station A/IMG_0001.jpg");
  const std::string report = Report("Station A/IMG_0001.jpg");
  for (const FailedRun& run : {
           FailedRun{"status", "", "Oops\n\nline 2\nline 3\r\nline 4\nline 5\nline 6\n", "2",
                     "ExifTool failed (exit status 2) reading 1 file under ROOT; Oops; line 2; "
                     "line 3; line 4; line 5"},
           FailedRun{"signal", "[" + report, "", "kill",
                     "ExifTool failed (signal 9) reading 1 file under ROOT and said nothing"},
           FailedRun{"cut short", "[" + report + ",", "", "0",
                     "ExifTool's output cannot be read (near byte " +
                         std::to_string(report.size() + 3) +
                         "): it ends before the end of the array"},
           FailedRun{
               "no report", "", "Error opening arg file x\n", "1",
               "ExifTool reported on none of the 1 file under ROOT; Error opening arg file x"},
           FailedRun{"other file", "[{\"SourceFile\": \"/elsewhere/IMG_0001.jpg\"}]", "", "0",
                     "ExifTool reported on a file it was not given: /elsewhere/IMG_0001.jpg"},
           FailedRun{"twice", "[" + report + ",\n" + report + "]", "", "0",
                     "ExifTool reported on a file it was not given: ROOT/Station A/IMG_0001.jpg"},
       }) {
    StandIn(run.output, run.messages, run.status);
    std::string expected = run.refusal;
    if (const std::size_t at = expected.find("ROOT"); at != std::string::npos) {
      expected.replace(at, 4, Root());
    }
    EXPECT_EQ(Refusal(), expected) << run.name;
  }
}

TEST_F(MediaDatesTest, SaysHowToInstallExifToolWhenItIsMissing) {
  Put("Station A/notes.txt");
  setenv("PATH", (folder_.path() / "bin").c_str(), 1);
  EXPECT_TRUE(Read().empty());  // no media file, no need of ExifTool
  Put("Station A/IMG_0001.jpg");
  const std::string refusal = Refusal();
  EXPECT_EQ(refusal.rfind("ExifTool cannot be found: there is no exiftool on PATH. ", 0), 0U)
      << refusal;
  EXPECT_NE(refusal.find("'sudo apt-get install libimage-exiftool-perl'"), std::string::npos)
      << refusal;
  EXPECT_NE(refusal.find("beside quill.exe or in a folder on PATH"), std::string::npos) << refusal;
}

// With ExifTool itself: the dates it reads from small pictures and a video
// whose tags it has set.
class ExifToolDatesTest : public MediaDatesTest {
 protected:
  void SetUp() override {
    MediaDatesTest::SetUp();
    if (!media_fixtures::ExifToolInstalled()) GTEST_SKIP() << "ExifTool is not installed";
  }
};

TEST_F(ExifToolDatesTest, ReadsTheDateTagsOfPhotosAndVideos) {
  media_fixtures::SetTagsWithExifTool({
      {Put("Station A/IMG_0001.JPG"),
       {"-DateTimeOriginal=2019:05:03 10:00:00", "-CreateDate=2019:05:03 10:00:05"}},
      {Put("Station A/IMG_0002.jpg"), {"-CreateDate=2019:05:04 11:00:00"}},
      {Put("Station A/IMG_0004.jpg"), {"-DateTimeOriginal#=0000:00:00 00:00:00"}},
      {Put("Station B/CLIP_0001.MP4", media_fixtures::MinimalMp4()),
       {"-MediaCreateDate=2021:06:01 12:00:00"}},
  });
  Put("Station A/IMG_0003.jpg");  // no date tag
  Put("Station B/IMG_0005.jpg", "");
  EXPECT_EQ(ReadDescribed(), (std::vector<std::string>{
                                 "Station A/IMG_0001.JPG|2019:05:03 10:00:00|DateTimeOriginal|",
                                 "Station A/IMG_0002.jpg|2019:05:04 11:00:00|CreateDate|",
                                 "Station A/IMG_0003.jpg|||",
                                 "Station A/IMG_0004.jpg|0000:00:00 00:00:00|DateTimeOriginal|",
                                 // Its movie header holds the unset clock as CreateDate.
                                 "Station B/CLIP_0001.MP4|2021:06:01 12:00:00|MediaCreateDate|",
                                 "Station B/IMG_0005.jpg|||ExifTool: File is empty",
                             }));
}

TEST_F(ExifToolDatesTest, NoNameChangesWhatRuns) {
  const std::vector<std::string> names = {
      "-x.jpg",
      "-@.jpg",
      "#1.jpg",
      " leading blank.jpg",
      "trailing blank .jpg",
      "it's \"quoted\".jpg",
      "$(touch pwned).jpg",
      "`touch pwned`.jpg",
      "semi;colon & amp.jpg",
      "back\\slash.jpg",
      "*.jpg",
      "\xc3\x96lbaum caf\xc3\xa9.jpg",
  };
  std::vector<media_fixtures::TagsToSet> tags;
  std::vector<std::string> expected;
  for (std::size_t at = 0; at < names.size(); ++at) {
    const std::string relative = "-Station \"$HOME\"/" + names[at];
    const std::string date =
        "2019:05:03 10:" + std::string(at < 10 ? "0" : "") + std::to_string(at) + ":00";
    tags.push_back({Put(relative), {"-DateTimeOriginal=" + date}});
    expected.push_back(relative + "|" + date);
  }
  media_fixtures::SetTagsWithExifTool(tags);
  std::sort(expected.begin(), expected.end());
  std::vector<std::string> read;
  for (const MediaFile& file : Read()) {
    EXPECT_EQ(file.location, "-Station \"$HOME\"");
    read.push_back(file.relative_path + "|" + file.date);
  }
  EXPECT_EQ(read, expected);
  std::set<std::string> made;
  for (const auto& entry : fs::recursive_directory_iterator(folder_.path())) {
    made.insert(entry.path().filename().string());
  }
  EXPECT_EQ(made.count("pwned"), 0U);
  EXPECT_FALSE(fs::exists("pwned"));
}

}  // namespace
}  // namespace quill
