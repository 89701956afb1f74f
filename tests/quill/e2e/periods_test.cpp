/*
 * Runs the quill program's periods command on folders holding an AllPictures.txt and checks the
 * DateList.txt it writes, its diagnostics and its exit status. Expected date lists are not stored:
 * the fixture feeds the same catalogue bytes to quillanderby in a separate subfolder and takes its
 * output as the reference. Catalogues come from the example file, from GenerateCatalogue or from
 * short literals. The remaining tests cover several folders in one run, a failing folder among
 * good ones, a non-ASCII name, --force and refused thresholds.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "generated_catalogue.h"
#include "quill_fixture.h"

namespace quill::e2e {
namespace {

// Binary mode keeps CR LF as it is on every system, which the byte comparisons need. A path that
// cannot be opened gives an empty string, not an error.
std::string ReadFileAt(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

// The counts expected below (4 locations, 362 pictures, 13 periods at 7 days) belong to this file,
// so changing it means changing them.
std::string ExampleCatalogue() { return ReadFileAt(QUILLANDERBY_EXAMPLE_CATALOGUE); }

class PeriodsTest : public QuillTest {
 protected:
  // quillanderby's date list for `catalogue` answered with `days`, made in a
  // folder of its own.
  std::string DateListOfQuillanderby(const std::string& catalogue, int days) {
    // The name depends on the days alone, so calls with the same threshold in one test share a
    // folder.
    const std::string folder = "by-quillanderby-" + std::to_string(days);
    folder_.MakeFolder(folder);
    folder_.WriteFile(folder + "/AllPictures.txt", catalogue);
    // The input is the threshold on its own line, then an empty line: 7 becomes "7\n\n".
    const RunOutcome outcome = Quillanderby(std::to_string(days) + "\n\n", folder);
    // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns a string.
    EXPECT_EQ(outcome.ExitStatus(), 0) << outcome.diagnostics;
    // A missing list becomes "(none)", so the caller's comparison fails with readable text.
    return folder_.ReadFile(folder + "/DateList.txt").value_or("(none)");
  }
};

// The same bytes as quillanderby's, on the example catalogue and on
// generated ones full of ties, years 0, blank names and CR LF, at the
// bounds of the threshold and between.
TEST_F(PeriodsTest, WritesTheDateListOfQuillanderbyByteForByte) {
  // Five catalogues at four thresholds make 20 comparisons. Standard libraries may draw different
  // numbers from the same seed, which does not matter here: both programs get the same string.
  std::vector<std::pair<std::string, std::string>> catalogues = {{"example", ExampleCatalogue()}};
  for (std::uint32_t seed = 1; seed <= 4; ++seed) {
    catalogues.emplace_back("generated-" + std::to_string(seed), GenerateCatalogue(seed, 600));
  }
  for (const auto& [name, catalogue] : catalogues) {
    for (const int days : {2, 7, 13, 30}) {
      SCOPED_TRACE(name + " at " + std::to_string(days) + " days");
      const std::string expected = DateListOfQuillanderby(catalogue, days);
      // One folder for each pair, such as "generated-3-13", so no run meets an earlier
      // DateList.txt, which it would refuse to replace without --force.
      const std::string folder = name + "-" + std::to_string(days);
      folder_.MakeFolder(folder);
      folder_.WriteFile(folder + "/AllPictures.txt", catalogue);
      const RunOutcome outcome = Quill({"periods", "--days", std::to_string(days), folder});
      EXPECT_TRUE(EndedWith(outcome, 0));
      EXPECT_EQ(outcome.output, "");
      EXPECT_EQ(folder_.ReadFile(folder + "/DateList.txt"), expected);
    }
  }
}

TEST_F(PeriodsTest, ReportsEachFolderOnOneLine) {
  folder_.WriteFile("AllPictures.txt", ExampleCatalogue());
  folder_.MakeFolder("one");
  folder_.WriteFile("one/AllPictures.txt",
                    "Pond                      P1.JPG                    2016-03-01\r\n");
  const RunOutcome outcome = Quill({"periods", "--days", "7", ".", "one"});
  EXPECT_TRUE(EndedWith(outcome, 0));
  // Compared whole, this also fixes the order of the arguments, the folder names as given and the
  // singular forms for a count of 1.
  EXPECT_EQ(outcome.diagnostics,
            "quill: .: 4 locations, 362 pictures, 13 periods\n"
            "quill: one: 1 location, 1 picture, 1 period\n");
}

TEST_F(PeriodsTest, RunsTheCurrentFolderWhenNoneIsNamed) {
  folder_.WriteFile("AllPictures.txt", ExampleCatalogue());
  const RunOutcome outcome = Quill({"periods", "--days", "7"});
  EXPECT_TRUE(EndedWith(outcome, 0));
  EXPECT_EQ(folder_.ReadFile("DateList.txt"), DateListOfQuillanderby(ExampleCatalogue(), 7));
}

// A folder that fails is reported with quillanderby's own diagnostic and
// keeps what it held; the folders after it still run; the status is 1.
TEST_F(PeriodsTest, GoesOnPastAFolderThatFailsAndKeepsItsEarlierDateList) {
  folder_.MakeFolder("bad");
  // The third line has a capital letter O in its year, "2O16", after two well-formed lines.
  const std::string bad_catalogue =
      "Pond                      P1.JPG                    2016-03-01\n"
      "Pond                      P2.JPG                    2016-03-02\n"
      "Pond                      P3.JPG                    2O16-03-03\n";
  folder_.WriteFile("bad/AllPictures.txt", bad_catalogue);
  folder_.WriteFile("bad/DateList.txt", "an earlier date list\r\n");
  folder_.MakeFolder("empty");
  folder_.MakeFolder("good");
  folder_.WriteFile("good/AllPictures.txt", ExampleCatalogue());

  // With --force the earlier list in "bad" is no reason to refuse, so it must survive because the
  // catalogue fails.
  const RunOutcome outcome = Quill({"periods", "--days", "7", "--force", "bad", "empty", "good"});
  EXPECT_TRUE(EndedWith(outcome, 1));

  // quillanderby's diagnostic for the same catalogue, after its own prefix.
  folder_.WriteFile("AllPictures.txt", bad_catalogue);
  const RunOutcome reference = Quillanderby("7\n\n");
  // rfind at position 0 tests for a prefix. It has to hold before the substr below, which drops
  // that many characters unseen.
  ASSERT_EQ(reference.diagnostics.rfind("quillanderby: ", 0), 0U) << reference.diagnostics;
  std::string message = reference.diagnostics.substr(std::string("quillanderby: ").size());
  // The Windows program ends its diagnostic with CR LF: its standard error
  // is a text stream there.
  if (message.size() >= 2 && message.compare(message.size() - 2, 2, "\r\n") == 0) {
    // Removes only the CR: "x\r\n" becomes "x\n".
    message.erase(message.size() - 2, 1);
  }

  // The message brings its own line end, so none is added after it.
  EXPECT_EQ(outcome.diagnostics,
            "quill: bad: " + message +
                "quill: empty: AllPictures.txt was not found in this folder or cannot be read\n"
                "quill: good: 4 locations, 362 pictures, 13 periods\n");
  EXPECT_EQ(folder_.ReadFile("bad/DateList.txt"), "an earlier date list\r\n");
  // The exact set of names also shows that no temporary file stays behind.
  EXPECT_EQ(folder_.EntriesOf("bad"), (std::set<std::string>{"AllPictures.txt", "DateList.txt"}));
  EXPECT_EQ(folder_.EntriesOf("empty"), std::set<std::string>{});
  EXPECT_TRUE(folder_.ReadFile("good/DateList.txt").has_value());
}

// Folder names are UTF-8 on every system, Windows included.
TEST_F(PeriodsTest, RunsAFolderWhoseNameIsBeyondAscii) {
  // A hex escape runs on through any hex digits that follow; here "t" and the space end each one.
  const std::string folder = "Saison \xC3\xA9t\xC3\xA9 2016";  // "Saison été 2016"
  folder_.MakeFolder(folder);
  folder_.WriteFile(folder + "/AllPictures.txt", ExampleCatalogue());
  const RunOutcome outcome = Quill({"periods", "--days", "7", folder});
  EXPECT_TRUE(EndedWith(outcome, 0));
  EXPECT_EQ(outcome.diagnostics, "quill: " + folder + ": 4 locations, 362 pictures, 13 periods\n");
  EXPECT_EQ(folder_.ReadFile(folder + "/DateList.txt"),
            DateListOfQuillanderby(ExampleCatalogue(), 7));
}

TEST_F(PeriodsTest, ReplacesAnEarlierDateListOnlyWithForce) {
  folder_.WriteFile("AllPictures.txt", ExampleCatalogue());
  folder_.WriteFile("DateList.txt", "an earlier date list\r\n");
  const RunOutcome refused = Quill({"periods", "--days", "7"});
  EXPECT_TRUE(EndedWith(refused, 1));
  EXPECT_NE(refused.diagnostics.find("--force"), std::string::npos) << refused.diagnostics;
  EXPECT_EQ(folder_.ReadFile("DateList.txt"), "an earlier date list\r\n");

  const RunOutcome replaced = Quill({"periods", "--days", "7", "--force"});
  EXPECT_TRUE(EndedWith(replaced, 0));
  EXPECT_EQ(folder_.ReadFile("DateList.txt"), DateListOfQuillanderby(ExampleCatalogue(), 7));
  // The reference folder is listed because the helper has just run in the line above.
  EXPECT_EQ(folder_.Entries(),
            (std::set<std::string>{"AllPictures.txt", "DateList.txt", "by-quillanderby-7"}));
}

// The threshold is what the program's question accepts, 2 to 30; anything
// else is a usage error, and nothing is read or written.
TEST_F(PeriodsTest, TakesOnlyAThresholdTheProgramAccepts) {
  // With a usable catalogue in place, a missing DateList.txt can be put down to the arguments.
  folder_.WriteFile("AllPictures.txt", ExampleCatalogue());
  for (const std::vector<std::string>& arguments :
       std::vector<std::vector<std::string>>{{"periods"},
                                             {"periods", "--days", "1"},
                                             {"periods", "--days", "31"},
                                             {"periods", "--days", "7.5"},
                                             {"periods", "--days", "seven"}}) {
    // "7.5" begins with a valid 7, so it shows that the whole argument is checked. Status 2 sets a
    // usage error apart from the 1 of a failed folder.
    const RunOutcome outcome = Quill(arguments);
    EXPECT_TRUE(EndedWith(outcome, 2)) << arguments.back();
    EXPECT_FALSE(folder_.ReadFile("DateList.txt").has_value());
  }
}

}  // namespace
}  // namespace quill::e2e
