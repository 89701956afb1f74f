/*
 * Checks the whole way from a folder of media files, through one or more ExifTool processes, to a
 * date or a read error for each file. The fixture keeps the source folder and a bin folder side by
 * side in a scratch folder; a test puts files in the one, a scripted exiftool in the other and the
 * latter first on PATH, and only then reads. Results are compared as flattened lines, and failed
 * runs by the text of their FatalError. The last tests run the real ExifTool on files made for
 * them and are skipped where it is not installed.
 */
#include "quill/photos/media_dates.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/types.h>

#include <cerrno>
#include <csignal>
#include <sstream>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "base/fatal_error.h"
#include "media_fixtures.h"
#include "quill/photos/media_walk.h"
#include "quill/system/child_processes.h"
#include "scratch_folder.h"
#include "support/camera_files.h"

namespace quill {
namespace {

namespace fs = std::filesystem;

// 7 as "07".
std::string TwoDigits(int value) {
  // Only the last two digits are kept, so the value should lie between 0 and 99: 23 gives '2' and
  // '3'.
  std::string digits(2, '0');
  digits[0] = static_cast<char>('0' + value / 10 % 10);
  digits[1] = static_cast<char>('0' + value % 10);
  return digits;
}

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

// Owns the scratch folder and the change to PATH that each test makes. The helpers are const
// because they change files and the environment but no member.
class MediaDatesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* path = std::getenv("PATH");
    earlier_path_ = path != nullptr ? path : "";
    // The two folders are siblings so that the script and the notes it writes are not found by the
    // walk over the photos.
    folder_.MakeFolder("bin");
    folder_.MakeFolder("photos");
  }
  // PATH belongs to the whole test process, so a changed one would reach the tests that run
  // afterwards.
  void TearDown() override { setenv("PATH", earlier_path_.c_str(), 1); }

  fs::path root() const { return folder_.path() / "photos"; }
  std::string Root() const { return root().string(); }

  // Makes the picture `relative` under the source folder, with the folders
  // that lead to it; its path.
  fs::path Put(const std::string& relative,
               const std::string& bytes = media_fixtures::MinimalJpeg()) const {
    // The name may lead through folders that do not exist yet; this also makes the source folder
    // again after a test has removed it.
    fs::create_directories((root() / relative).parent_path());
    folder_.WriteFile("photos/" + relative, bytes);
    return root() / relative;
  }

  // Puts the stand-in first on PATH, answering as given.
  void StandIn(const std::string& output, const std::string& messages = "",
               const std::string& status = "0") const {
    // The script copies its fourth argument: the command line is -config, an empty argument, -@
    // and then the path of the argument file. It has to copy the file during the run, as the file
    // is gone afterwards.
    folder_.WriteFile("bin/exiftool", kStandIn);
    // Without the right to execute, the script could not be started as exiftool.
    fs::permissions(folder_.path() / "bin" / "exiftool", fs::perms::owner_all);
    folder_.WriteFile("bin/output", output);
    folder_.WriteFile("bin/messages", messages);
    folder_.WriteFile("bin/status", status);
    // The bin folder comes first so that the script is found before an installed ExifTool; the
    // system folders stay because the script itself needs dirname, cp and cat.
    setenv("PATH", ((folder_.path() / "bin").string() + ":/usr/bin:/bin").c_str(), 1);
  }

  // ExifTool's report on the file `relative`, with its fields.
  std::string Report(const std::string& relative, const std::string& fields = "") const {
    // The fields are appended as they are, so they must begin with a comma. The name is not
    // escaped either, so it must hold no quote or backslash.
    return "{\n  \"SourceFile\": \"" + Root() + "/" + relative + "\"" + fields + "\n}";
  }

  // Puts the stand-in that serves any number of processes first on PATH.
  void SharingStandIn() const {
    media_fixtures::InstallExifToolStandIn(folder_.path() / "bin");
    setenv("PATH", ((folder_.path() / "bin").string() + ":/usr/bin:/bin").c_str(), 1);
  }

  // The process ids the sharing stand-in noted.
  std::vector<pid_t> StandInProcesses() const {
    // Without a file of notes the list is empty, the same as when no process has noted itself.
    std::istringstream lines(folder_.ReadFile("bin/pids").value_or(""));
    std::vector<pid_t> processes;
    // Extraction fails at the end of the text, which ends the loop before anything is added.
    for (pid_t process = 0; lines >> process;) processes.push_back(process);
    return processes;
  }

  std::vector<MediaFile> Read(std::size_t processes = 1) const {
    // Goes through the public entry point, so the walk over the folder is tested along with the
    // reading.
    return ReadMediaDates({root(), 1, DefaultMediaExtensions()}, processes).files;
  }

  // "relative path|date|tag|read error" for each file.
  std::vector<std::string> ReadDescribed(std::size_t processes = 1) const {
    std::vector<std::string> lines;
    for (const MediaFile& file : Read(processes)) {
      lines.push_back(file.relative_path + "|" + file.date + "|" + file.date_tag + "|" +
                      file.read_error);
    }
    return lines;
  }

  // Returns the message of the FatalError that reading must end in. When nothing is thrown the
  // test is marked as failed and an empty text comes back, so the caller's comparison still runs;
  // other exceptions pass through.
  std::string Refusal(std::size_t processes = 1) const {
    try {
      Read(processes);
    } catch (const FatalError& refusal) {
      return refusal.what();
    }
    ADD_FAILURE() << "nothing was refused";
    return {};
  }

  e2e::ScratchFolder folder_;
  std::string earlier_path_;
};

// Four files are put but only three paths may reach the argument file. The name with a line break
// would be read as two arguments, so it is kept back and gets a read error of its own, while its
// place among the results stays.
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
  // The empty line is the empty argument after -config. The prefix is 12 characters long, line
  // ends included, and has to match before the path is cut out by position.
  ASSERT_EQ(argv.rfind("-config\n\n-@\n", 0), 0U) << argv;
  // What follows the 12 characters is the path and one line end, so the path's length is the size
  // less 13.
  const fs::path arguments = argv.substr(12, argv.size() - 13);
  // Asks whether both are the same folder on disk, so a trailing slash or a symbolic link in
  // either path does not matter.
  EXPECT_TRUE(fs::equivalent(arguments.parent_path(), fs::temp_directory_path())) << arguments;
  EXPECT_EQ(arguments.filename().string().rfind("quill-", 0), 0U) << arguments;
  EXPECT_FALSE(fs::exists(arguments));  // removed after the run
  // Every option stands on its own line and the paths follow in the order of the results. The
  // leading blank in Station B has to survive.
  EXPECT_EQ(folder_.ReadFile("bin/arguments"),
            "-charset\nfilename=utf8\n-api\nLargeFileSupport=1\n-json\n-G\n-quiet\n-fast\n-Error\n"
            "-DateTimeOriginal\n-CreateDate\n-MediaCreateDate\n" +
                Root() + "/Station A/-x.jpg\n" + Root() + "/Station A/IMG_0001.jpg\n" + Root() +
                "/Station B/ leading blank.JPG\n");
}

// Exit status 1 does not refuse the run here, because one file was reported on. File 1 takes its
// reason from the error line that ends in its path, without the carriage return. File 2 has a
// date, so its warning is not shown. Files 3 and 4 are not mentioned anywhere, and the line on
// file 9, which is not in the folder, goes to none of them.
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

// One scripted run: what the script prints, what it writes to standard error, how it ends, and the
// message expected for it.
struct FailedRun {
  const char* name;
  std::string output;
  std::string messages;
  std::string status;
  std::string refusal;  // after the source folder's path, where it holds "ROOT"
};

// The first row shows how messages are quoted: blank lines and carriage returns go, and the sixth
// line is left out after five. In "cut short" the output is the bracket, the report and a comma,
// size + 2 bytes, so the end is met at byte size + 3. In "twice" a second report on the same file
// counts as one on a file that was not given.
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
    // Rewrites all the script's files, so nothing of the row before remains.
    StandIn(run.output, run.messages, run.status);
    std::string expected = run.refusal;
    // No row names the folder more than once, so replacing the first "ROOT" is enough; some rows
    // do not name it at all.
    if (const std::size_t at = expected.find("ROOT"); at != std::string::npos) {
      expected.replace(at, 4, Root());
    }
    EXPECT_EQ(Refusal(), expected) << run.name;
  }
}

// The expected lines are built once and compared with each number of processes, so the way the
// files are shared out must not show in the result.
TEST_F(MediaDatesTest, MergesTheReportsOfManyProcessesIntoWhatOneGives) {
  // 23 files at three stations; one that cannot go to ExifTool, one that
  // no process says anything on, one that its process cannot find.
  std::vector<std::string> expected;
  for (int file = 1; file <= 23; ++file) {
    const std::string number = TwoDigits(file);
    // The stations get 9, 11 and 3 files, so the borders between folders do not fall where an even
    // split among processes would.
    const std::string station = file <= 9 ? "Station A" : file <= 20 ? "Station B" : "Station C";
    std::string name = "IMG_00" + number + ".jpg";
    // The second is the file's own number: file 7 expects 10:00:07, so a date given to the wrong
    // file would show.
    std::string line = "|2019:05:03 10:00:" + number + "|DateTimeOriginal|";
    if (file == 4) {
      // The tab is a control character. The number stays at the front of this and the other odd
      // names, which keeps the expected list in path order without sorting.
      name = "IMG_0004\tab.jpg";
      line = "|||its path holds a control character, which cannot be passed to ExifTool";
    } else if (file == 12) {
      name = "IMG_0012 silent.jpg";
      line = "|||ExifTool reported nothing on it";
    } else if (file == 17) {
      name = "IMG_0017 missing.jpg";
      line = "|||ExifTool: File not found";
    }
    Put(station + "/" + name);
    expected.push_back(station + "/" + name + line);
  }
  SharingStandIn();
  for (const std::size_t processes :
       {std::size_t{1}, std::size_t{2}, std::size_t{5}, std::size_t{16}}) {
    // Emptied before each round so that the count below covers this round's processes alone.
    folder_.WriteFile("bin/pids", "");
    EXPECT_EQ(ReadDescribed(processes), expected) << processes << " processes";
    EXPECT_EQ(StandInProcesses().size(), processes) << processes << " processes";
  }
  // No more processes than files.
  folder_.WriteFile("bin/pids", "");
  // The 23 files have to go first, or 16 processes would still find enough work.
  fs::remove_all(root());
  Put("Station A/IMG_0001.jpg");
  Put("Station A/IMG_0002.jpg");
  EXPECT_EQ(
      ReadDescribed(16),
      (std::vector<std::string>{"Station A/IMG_0001.jpg|2019:05:03 10:00:01|DateTimeOriginal|",
                                "Station A/IMG_0002.jpg|2019:05:03 10:00:02|DateTimeOriginal|"}));
  EXPECT_EQ(StandInProcesses().size(), 2U);
}

// A failure has to end the processes that hang; waiting for them first would block the test for
// good.
TEST_F(MediaDatesTest, StopsEveryProcessWhenOneFailsAndNamesWhereItStopped) {
  // Four processes of four files each: the second fails on its second
  // file, the others never end on their own.
  for (int file = 1; file <= 16; ++file) {
    const std::string number = TwoDigits(file);
    std::string name = "IMG_00" + number + ".jpg";
    // Four files go to each process, so file 6 is the second one of the process that has files 5
    // to 8.
    if (file == 6) name = "IMG_0006 fail.jpg";
    // Files 1, 12 and 16 lie in the shares 1 to 4, 9 to 12 and 13 to 16, so each of the other
    // three processes has one file to hang on.
    if (file == 1 || file == 12 || file == 16) name = "IMG_00" + number + " hang.jpg";
    Put("Station A/" + name);
  }
  SharingStandIn();
  // The message gives the range of the failed share, not of the whole folder, and the file the
  // process had reached.
  EXPECT_EQ(Refusal(4), "ExifTool failed (exit status 2) reading 4 files under " + Root() +
                            " (Station A/IMG_0005.jpg to Station A/IMG_0008.jpg), at Station "
                            "A/IMG_0006 fail.jpg; Oops: IMG_0006 fail.jpg broke it");
  // Those that had started far enough to note themselves.
  const std::vector<pid_t> processes = StandInProcesses();
  // The number is open because a process may be stopped before it has noted itself; the one that
  // failed must have.
  EXPECT_GE(processes.size(), 1U);
  for (const pid_t process : processes) {
    // A child that had not been reaped would still be there, a zombie.
    EXPECT_EQ(kill(process, 0), -1) << process;
    // Signal 0 sends nothing and only asks whether the process exists. ESRCH says that it does
    // not, whereas another error, such as missing rights, would leave that open.
    EXPECT_EQ(errno, ESRCH) << process;
  }
  std::size_t running = 0;
  // The list of running children that the program keeps must be empty as well, since a process
  // that is gone could still be entered there.
  RunningChildProcesses().ForEach([&running](ChildProcess) { ++running; });
  EXPECT_EQ(running, 0U);
}

// With two processes for three files, file 1 goes to one and files 2 and 3 to the other. The date
// read for file 1 does not excuse the second process, which is judged by its own share.
TEST_F(MediaDatesTest, RefusesAProcessOfSeveralThatReportsOnNoneOfItsFiles) {
  Put("Station A/IMG_0001.jpg");
  Put("Station A/IMG_0002 silent.jpg");
  Put("Station A/IMG_0003 silent.jpg");
  SharingStandIn();
  EXPECT_EQ(Refusal(2), "ExifTool reported on none of the 2 files under " + Root() +
                            " (Station A/IMG_0002 silent.jpg to Station A/IMG_0003 silent.jpg) "
                            "and said nothing");
}

// The bin folder is left empty here, and PATH holds nothing else, so an installed ExifTool cannot
// be found either.
TEST_F(MediaDatesTest, SaysHowToInstallExifToolWhenItIsMissing) {
  Put("Station A/notes.txt");
  setenv("PATH", (folder_.path() / "bin").c_str(), 1);
  // The text file is not among the media extensions, so the list is empty and the missing program
  // is not refused yet. The picture added next changes that.
  EXPECT_TRUE(Read().empty());  // no media file, no need of ExifTool
  Put("Station A/IMG_0001.jpg");
  const std::string refusal = Refusal();
  EXPECT_EQ(refusal.rfind("ExifTool cannot be found: there is no exiftool on PATH. ", 0), 0U)
      << refusal;
  // Both hints, the one for apt and the one for quill.exe, have to be in the same message.
  EXPECT_NE(refusal.find("'sudo apt-get install libimage-exiftool-perl'"), std::string::npos)
      << refusal;
  EXPECT_NE(refusal.find("beside quill.exe or in a folder on PATH"), std::string::npos) << refusal;
}

// With ExifTool itself: the dates it reads from small pictures and a video
// whose tags it has set.
class ExifToolDatesTest : public MediaDatesTest {
 protected:
  void SetUp() override {
    // Runs before the skip because TearDown follows even a skipped SetUp and puts back the PATH
    // that is saved here.
    MediaDatesTest::SetUp();
    if (!media_fixtures::ExifToolInstalled()) GTEST_SKIP() << "ExifTool is not installed";
  }
};

TEST_F(ExifToolDatesTest, ReadsTheDateTagsOfPhotosAndVideos) {
  // Each Put creates its file while the list is built, so all of them exist when ExifTool sets the
  // tags. The '#' after DateTimeOriginal makes ExifTool write the value as given, without
  // converting it as a date, which the zeros need.
  media_fixtures::SetTagsWithExifTool({
      {Put("Station A/IMG_0001.JPG"),
       {"-DateTimeOriginal=2019:05:03 10:00:00", "-CreateDate=2019:05:03 10:00:05"}},
      {Put("Station A/IMG_0002.jpg"), {"-CreateDate=2019:05:04 11:00:00"}},
      {Put("Station A/IMG_0004.jpg"), {"-DateTimeOriginal#=0000:00:00 00:00:00"}},
      {Put("Station B/CLIP_0001.MP4", media_fixtures::MinimalMp4()),
       {"-MediaCreateDate=2021:06:01 12:00:00"}},
  });
  Put("Station A/IMG_0003.jpg");  // no date tag
  // A file of no bytes is still a media file by its extension, so it appears with ExifTool's error
  // instead of being left out.
  Put("Station B/IMG_0005.jpg", "");
  // A file without date tags has neither date nor error, whereas the zeros of IMG_0004 come back
  // as they are, since no other tag is there to take. The clip passes over its unset CreateDate.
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

TEST_F(ExifToolDatesTest, ReadsTheDatesWhereCamerasAndPhonesWriteThem) {
  using test_support::ExifFields;
  using test_support::ExifJpeg;
  const std::string may_3 = "2019:05:03 10:00:00";
  // A Reconyx HyperFire writes the time into its maker note as well, which
  // ExifTool takes where the EXIF block has none; a Bushnell writes EXIF,
  // and its videos are AVI with an IDIT chunk; a phone films into the media
  // data first and writes the movie box with its times after it.
  Put("Reconyx/IMG_0001.JPG",
      ExifJpeg({"RECONYX", "HC600 HYPERFIRE", may_3, "",
                test_support::ReconyxHyperFireMakerNote("2019:05:03 09:59:59")}));
  // Both EXIF times are empty, so the date can come only from the maker note. In the picture
  // before, the note is one second earlier than the EXIF time, so a mix-up would show.
  Put("Reconyx/IMG_0002.JPG",
      ExifJpeg({"RECONYX", "HC600 HYPERFIRE", "", "",
                test_support::ReconyxHyperFireMakerNote("2019:05:04 11:12:13")}));
  Put("Bushnell/IMG_0001.JPG",
      ExifJpeg({"Bushnell", "Trophy Cam HD", "2019:05:05 06:07:08", "2019:05:05 06:07:08", ""}));
  // The chunk holds its date as words; it is expected back in the form of the EXIF dates and under
  // DateTimeOriginal.
  Put("Bushnell/CLIP_0002.AVI", test_support::AviWithIdit("SUN MAY 05 06:07:09 2019"));
  Put("Phone/IMG_0001.jpg",
      ExifJpeg({"Apple", "iPhone 12", "2019:05:06 07:08:09", "2019:05:06 07:08:09", ""}));
  // 2019-05-03 10:00:00 in seconds since 1904.
  Put("Phone/VID_0002.mp4", test_support::Mp4(3639722400, true));
  EXPECT_EQ(ReadDescribed(), (std::vector<std::string>{
                                 "Bushnell/CLIP_0002.AVI|2019:05:05 06:07:09|DateTimeOriginal|",
                                 "Bushnell/IMG_0001.JPG|2019:05:05 06:07:08|DateTimeOriginal|",
                                 "Phone/IMG_0001.jpg|2019:05:06 07:08:09|DateTimeOriginal|",
                                 "Phone/VID_0002.mp4|2019:05:03 10:00:00|CreateDate|",
                                 "Reconyx/IMG_0001.JPG|2019:05:03 10:00:00|DateTimeOriginal|",
                                 "Reconyx/IMG_0002.JPG|2019:05:04 11:12:13|DateTimeOriginal|",
                             }));
}

// Each name holds something that a command line, an argument file or a shell could take for more
// than a name: a leading dash, '#', blanks at either end, quotes, command substitution, a
// separator or a wildcard. All must come back unchanged with their own date.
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
    // The folder begins with a dash as well and holds a quoted variable, so both parts of the path
    // are put to the test.
    const std::string relative = "-Station \"$HOME\"/" + names[at];
    // The minute is the place in the list, padded below 10: the tenth name, at 9, gets 10:09:00
    // and the twelfth 10:11:00. No two names share a date.
    const std::string date =
        "2019:05:03 10:" + std::string(at < 10 ? "0" : "") + std::to_string(at) + ":00";
    tags.push_back({Put(relative), {"-DateTimeOriginal=" + date}});
    expected.push_back(relative + "|" + date);
  }
  media_fixtures::SetTagsWithExifTool(tags);
  // The names are listed by kind and not in order, while the files come back sorted by path.
  std::sort(expected.begin(), expected.end());
  std::vector<std::string> read;
  for (const MediaFile& file : Read()) {
    EXPECT_EQ(file.location, "-Station \"$HOME\"");
    read.push_back(file.relative_path + "|" + file.date);
  }
  EXPECT_EQ(read, expected);
  std::set<std::string> made;
  // Had a name been run as a command, touch would have left a file called pwned. The whole scratch
  // folder is searched for it, at every depth.
  for (const auto& entry : fs::recursive_directory_iterator(folder_.path())) {
    made.insert(entry.path().filename().string());
  }
  EXPECT_EQ(made.count("pwned"), 0U);
  // A relative name given to touch lands in the working directory, which can lie outside the
  // scratch folder.
  EXPECT_FALSE(fs::exists("pwned"));
}

}  // namespace
}  // namespace quill
