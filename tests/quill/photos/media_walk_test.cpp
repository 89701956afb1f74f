/*
 * Builds small folder trees on disk and checks which files FindMediaFiles returns for them, in
 * what order and with what location and read error, and which trees it refuses by throwing a
 * FatalError. A test lays out its files and links first, then walks them and compares the whole
 * result as text lines, so that a missing, extra or misplaced file fails the same comparison. The
 * walked folder is "photos" inside the scratch folder, which leaves room beside it for files that
 * only a link can reach.
 */
#include "quill/photos/media_walk.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "base/fatal_error.h"
#include "scratch_folder.h"

namespace quill {
namespace {

namespace fs = std::filesystem;

// GoogleTest makes a new fixture object for each test, so a test must put all the files it needs
// itself.
class MediaWalkTest : public ::testing::Test {
 protected:
  // Makes the file `relative` under the source folder, with the folders
  // that lead to it.
  void Put(const std::string& relative) const {
    fs::create_directories((root() / relative).parent_path());
    // Plain text will do: the tests expect no read error for such files, so a picture is known by
    // its name here, not by its bytes.
    folder_.WriteFile("photos/" + relative, "not really a picture");
  }
  fs::path root() const { return folder_.path() / "photos"; }

  // Level 1 takes the location from the first folder below the source, level 2 from the one below
  // that.
  FoundMedia Find(int level = 1,
                  std::vector<std::string> extensions = DefaultMediaExtensions()) const {
    return FindMediaFiles({root(), level, std::move(extensions)});
  }

  // "location|file name|relative path|read error" for each file found.
  static std::vector<std::string> Described(const FoundMedia& found) {
    std::vector<std::string> lines;
    for (const MediaFile& file : found.files) {
      // A line that ends in '|' stands for a file without a read error. Names go in unchanged,
      // control characters and broken UTF-8 included.
      lines.push_back(file.location + "|" + file.file_name + "|" + file.relative_path + "|" +
                      file.read_error);
    }
    return lines;
  }

  // The message of the FatalError that finding the files throws.
  std::string Refusal(int level = 1) const {
    // Only FatalError is caught; an exception of another type leaves the helper and fails the
    // test.
    try {
      Find(level);
    } catch (const FatalError& refusal) {
      return refusal.what();
    }
    // An ASSERT macro cannot be used in a function that returns a value, so the failure is
    // recorded and an empty message returned.
    ADD_FAILURE() << "the walk refused nothing";
    return {};
  }

  e2e::ScratchFolder folder_;
};

TEST_F(MediaWalkTest, FindsMediaFilesInOrderOfTheirPathsWithTheirLocations) {
  // Left out of the result are other extensions, a name that ends in .bak, "jpg" without a dot,
  // and files whose own name or whose folder begins with a dot.
  for (const char* name :
       {"Station B/IMG_0002.JPG", "Station A/IMG_0010.jpg", "Station A/day 2/IMG_0001.Jpeg",
        "Station A/clip.MP4", "Station A/notes.txt", "Station A/IMG_0011.jpg.bak", "Station A/jpg",
        "Station A b/IMG_0003.tif", "Station A/.IMG_0012.jpg", "Station A/.thumbnails/IMG_0010.jpg",
        ".Trash/Station C/IMG_0004.jpg"}) {
    Put(name);
  }
  const FoundMedia found = Find();
  // Capitals come before small letters in byte order, so IMG_0010.jpg precedes clip.MP4, and "day
  // 2" follows both.
  EXPECT_EQ(found.root, root().string());
  // In byte order of the paths, where ' ' comes before '/'.
  EXPECT_EQ(Described(found), (std::vector<std::string>{
                                  "Station A b|IMG_0003.tif|Station A b/IMG_0003.tif|",
                                  "Station A|IMG_0010.jpg|Station A/IMG_0010.jpg|",
                                  "Station A|clip.MP4|Station A/clip.MP4|",
                                  "Station A|IMG_0001.Jpeg|Station A/day 2/IMG_0001.Jpeg|",
                                  "Station B|IMG_0002.JPG|Station B/IMG_0002.JPG|",
                              }));
}

// At level 2 the folder 2019 lies deeper than the location and does not change it: the file still
// belongs to "Station 1". An extension may be given with or without its dot, and "JPG" also
// matches IMG_0004.jpg.
TEST_F(MediaWalkTest, TakesTheLocationFromTheFolderAtTheLevelAndTheExtensionsGiven) {
  Put("North/Station 1/2019/IMG_0001.JPG");
  Put("North/Station 1/IMG_0002.png");
  Put("North/Station 1/IMG_0003.tif");  // not among the extensions
  Put("North/readme.pdf");              // no media file: no refusal
  Put("South/Station 2/IMG_0004.jpg");
  EXPECT_EQ(Described(Find(2, {"JPG", ".png"})),
            (std::vector<std::string>{
                "Station 1|IMG_0001.JPG|North/Station 1/2019/IMG_0001.JPG|",
                "Station 1|IMG_0002.png|North/Station 1/IMG_0002.png|",
                "Station 2|IMG_0004.jpg|South/Station 2/IMG_0004.jpg|",
            }));
}

TEST_F(MediaWalkTest, RefusesMediaFilesAboveTheLocationLevelNamingTheFirst) {
  Put("Station A/IMG_0001.jpg");
  Put("IMG_0100.jpg");
  EXPECT_EQ(Refusal(), "1 media file lies above the location level 1 in " + root().string() +
                           ", where no folder names a location: IMG_0100.jpg (--skip-unplaced "
                           "leaves such files out)");
  // Of many, the first ten in the order of their paths.
  for (int day = 10; day <= 20; ++day) Put("Station A/day " + std::to_string(day) + ".jpg");
  // At level 2 a file directly in "Station A" has too few folders above it. That makes eleven
  // files for days 10 to 20 and the two from before, 13 in all: ten are named and 3 counted.
  EXPECT_EQ(Refusal(2), "13 media files lie above the location level 2 in " + root().string() +
                            ", where no folder names a location: IMG_0100.jpg, "
                            "Station A/IMG_0001.jpg, Station A/day 10.jpg, Station A/day 11.jpg, "
                            "Station A/day 12.jpg, Station A/day 13.jpg, Station A/day 14.jpg, "
                            "Station A/day 15.jpg, Station A/day 16.jpg, Station A/day 17.jpg "
                            "and 3 more (--skip-unplaced leaves such files out)");
}

TEST_F(MediaWalkTest, KeepsMediaFilesAboveTheLocationLevelWhenTold) {
  Put("Station A/IMG_0001.jpg");
  Put("site_map.jpg");
  MediaSearch search{root(), 1, DefaultMediaExtensions()};
  // With this set the file comes back with an empty location and the reason in unplaced, where the
  // walk would otherwise throw.
  search.keep_unplaced = true;
  const FoundMedia found = FindMediaFiles(search);
  ASSERT_EQ(found.files.size(), 2U);
  // 'S' comes before 's' in byte order, so the placed file is first.
  EXPECT_EQ(found.files[0].relative_path, "Station A/IMG_0001.jpg");
  EXPECT_EQ(found.files[0].unplaced, "");
  EXPECT_EQ(found.files[1].relative_path, "site_map.jpg");
  EXPECT_EQ(found.files[1].location, "");
  EXPECT_EQ(found.files[1].unplaced,
            "it lies above the location level 1, where no folder names a location");
}

TEST_F(MediaWalkTest, CountsTheFilesPassedOverByExtension) {
  for (const char* name :
       {"Station A/IMG_0001.JPG", "Station A/IMG_0001.CR2", "Station A/b.cr2",
        "Station A/notes.txt", "Station A/README", "notes.TXT", "Station A/.hidden.txt"}) {
    Put(name);
  }
  const FoundMedia found = Find();
  // Extensions are counted in small letters and without the dot, and README under the empty one.
  // notes.TXT counts although it lies above the location level; .hidden.txt does not count, so txt
  // is 2 and not 3.
  EXPECT_EQ(found.passed_over,
            (std::map<std::string, std::uint64_t>{{"", 1}, {"cr2", 2}, {"txt", 2}}));
}

TEST_F(MediaWalkTest, KeepsFilesWhosePathsCannotGoToExifToolWithTheReason) {
  Put("Station A/IMG_0001.jpg");
  Put("Station A/line\nbreak.jpg");
  Put("Station\tB/IMG_0002.jpg");
  Put("Station A/caf\xc3\xa9.jpg");  // UTF-8
  Put("Station A/caf\xe9.jpg");      // Latin-1: no UTF-8
  // These three bytes would encode the surrogate U+D800, which UTF-8 does not allow, although they
  // have the shape of a three-byte character.
  Put("Station A/surrogate \xed\xa0\x80.jpg");
  const std::string control =
      "its path holds a control character, which cannot be passed to ExifTool";
  const std::string latin = "its path is not UTF-8 text, which ExifTool cannot report on";
  EXPECT_EQ(
      Described(Find()),
      (std::vector<std::string>{
          "Station\tB|IMG_0002.jpg|Station\tB/IMG_0002.jpg|" + control,
          "Station A|IMG_0001.jpg|Station A/IMG_0001.jpg|",
          "Station A|caf\xc3\xa9.jpg|Station A/caf\xc3\xa9.jpg|",
          "Station A|caf\xe9.jpg|Station A/caf\xe9.jpg|" + latin,
          "Station A|line\nbreak.jpg|Station A/line\nbreak.jpg|" + control,
          "Station A|surrogate \xed\xa0\x80.jpg|Station A/surrogate \xed\xa0\x80.jpg|" + latin,
      }));
}

TEST_F(MediaWalkTest, FollowsLinksButNotRoundALoop) {
  Put("Station A/IMG_0001.jpg");
  // This lies beside the source folder, so the walk can reach it only through the link made next.
  Put("../elsewhere/Station C/IMG_0003.jpg");
  folder_.MakeLink("photos/Station C", folder_.path() / "elsewhere" / "Station C");
  // Relative targets are resolved from the folder that holds the link. If the walk went round
  // either loop, IMG_0001.jpg would be listed again under a longer path.
  folder_.MakeLink("photos/Station A/again", "..");  // back to the source folder
  folder_.MakeLink("photos/Station A/itself", ".");  // back to its own folder
  folder_.MakeLink("photos/Station A/IMG_0002.jpg", "IMG_0001.jpg");
  // A link to nothing stays in the result with a read error, so the file is reported and not
  // silently lost.
  folder_.MakeLink("photos/Station A/IMG_0009.jpg", "no such file");
  EXPECT_EQ(Described(Find()), (std::vector<std::string>{
                                   "Station A|IMG_0001.jpg|Station A/IMG_0001.jpg|",
                                   "Station A|IMG_0002.jpg|Station A/IMG_0002.jpg|",
                                   "Station A|IMG_0009.jpg|Station A/IMG_0009.jpg|it is a "
                                   "symbolic link to nothing",
                                   "Station C|IMG_0003.jpg|Station C/IMG_0003.jpg|",
                               }));
}

TEST_F(MediaWalkTest, RefusesASourceThatIsNoReadableFolder) {
  Put("Station A/IMG_0001.jpg");
  // Refusal() walks root() only; these cases need other sources.
  const auto refusal_for = [](const fs::path& source) -> std::string {
    try {
      FindMediaFiles({source, 1, DefaultMediaExtensions()});
    } catch (const FatalError& refusal) {
      return refusal.what();
    }
    return "no refusal";
  };
  EXPECT_EQ(refusal_for(root() / "Station B"),
            (root() / "Station B").string() + " cannot be read: No such file or directory");
  EXPECT_EQ(refusal_for(root() / "Station A" / "IMG_0001.jpg"),
            (root() / "Station A" / "IMG_0001.jpg").string() + " is no folder");
  // Permission bits do not stop the superuser, so the refusal below would not come.
  if (geteuid() == 0) GTEST_SKIP() << "the superuser reads every folder";
  // The source itself stays readable, so the message must name the folder below it that failed.
  chmod((root() / "Station A").c_str(), 0);
  EXPECT_EQ(refusal_for(root()),
            (root() / "Station A").string() + " cannot be read: Permission denied");
  // Without its permissions the folder could not be listed or emptied afterwards. EXPECT_EQ above
  // goes on after a failure, so this line is still reached.
  chmod((root() / "Station A").c_str(), 0755);
}

}  // namespace
}  // namespace quill
