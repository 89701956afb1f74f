// quill split-deployments, run as the real program on a small package whose
// gaps, head and tail are known: the split package byte for byte, the
// report, the warnings and the summary; what it refuses, each refusal
// naming the file, the row and the field and writing nothing; where DIR may
// not lie; and the dates of --utc-offset. tests/quill/e2e/split_package_check.py
// checks the output against the Camtrap DP schemas and camtrapR's gap rule.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "quill_fixture.h"

namespace quill::e2e {
namespace {

// The tables lie in a subfolder and individuals.csv beside the descriptor, so quill has to follow
// the paths given here. The split package is expected to hold this same text, so its tables must
// keep their paths.
constexpr const char* kDescriptor =
    "{\n"
    "  \"name\": \"known-gaps\",\n"
    "  \"resources\": [\n"
    "    {\"name\": \"deployments\", \"path\": \"tables/deployments.csv\"},\n"
    "    {\"name\": \"media\", \"path\": \"tables/media.csv\"},\n"
    "    {\"name\": \"observations\", \"path\": \"tables/observations.csv\"},\n"
    "    {\"name\": \"individuals\", \"path\": \"individuals.csv\"}\n"
    "  ]\n"
    "}\n";

// X has gaps of 7 and 9 days (more than 3); X_1 is a deployment already;
// Y's camera starts 4 days late and stops 24 days early; Z has no media.
// A byte-order mark, CR LF and a last row without a line end.
constexpr const char* kDeployments =
    "\xEF\xBB\xBF"
    "deploymentID,locationID,deploymentStart,deploymentEnd,deploymentComments\r\n"
    "X,L1,2021-06-01T08:00:00+02:00,2021-06-20T18:00:00+02:00,\"near the \"\"old\"\" oak\"\r\n"
    "X_1,L2,2021-06-01T08:00:00+02:00,2021-06-05T18:00:00+02:00,\r\n"
    "Y,L3,2021-06-01T08:00:00+02:00,2021-06-30T18:00:00+02:00,\r\n"
    "Z,L4,2021-06-01T08:00:00+02:00,2021-06-10T18:00:00+02:00,no media";

// X has media on 1, 2, 9, 10 and 19 June, so the cuts fall after m2 (2 to 9 June, 7 days) and
// after m4 (10 to 19 June, 9 days). m2 quotes both its deploymentID and a fileName with a comma,
// to be read as X and as one field. Diagnostics count the header as row 1, so m2 is row 3; the
// refusal cases below depend on this order.
constexpr const char* kMedia =
    "mediaID,deploymentID,timestamp,fileName\r\n"
    "m1,X,2021-06-01T09:00:00+02:00,a.jpg\r\n"
    "m2,\"X\",2021-06-02T23:30:00+02:00,\"b, c.jpg\"\r\n"
    "m3,X,2021-06-09T07:00:00+02:00,d.jpg\r\n"
    "m4,X,2021-06-10T10:00:00+02:00,e.jpg\r\n"
    "m5,X,2021-06-19T12:00:00+02:00,f.jpg\r\n"
    "m6,X_1,2021-06-03T10:00:00+02:00,g.jpg\r\n"
    "m7,Y,2021-06-05T10:00:00+02:00,h.jpg\r\n"
    "m8,Y,2021-06-06T10:00:00+02:00,i.jpg\r\n";

// o1 through its media; o2 at m2's instant, written in Z; o3 in X's
// second gap, nearer its third part; o4 before Y's moved start.
constexpr const char* kObservations =
    "observationID,deploymentID,mediaID,eventStart,eventEnd\n"
    "o1,X,m3,2021-06-09T05:00:00Z,2021-06-09T05:00:00Z\n"
    "o2,X,,2021-06-02T21:30:00Z,2021-06-02T21:40:00Z\n"
    "o3,X,,2021-06-15T00:00:00Z,2021-06-15T00:10:00Z\n"
    "o4,Y,,2021-06-02T00:00:00Z,2021-06-02T00:10:00Z\n"
    "o5,Z,,2021-06-04T00:00:00Z,2021-06-04T00:10:00Z\n";

// X's first part keeps the deployment's start and its last part the deployment's end, as media lie
// within 3 days of both; the inner bounds are media times. Y's media are 4 and 24 days from its
// bounds, so both move, though Y stays whole and keeps its name. A comment that has text is
// continued after "; ". The byte-order mark, CR LF and missing last line end carry over from
// kDeployments.
constexpr const char* kSplitDeployments =
    "\xEF\xBB\xBF"
    "deploymentID,locationID,deploymentStart,deploymentEnd,deploymentComments\r\n"
    "X_2,L1,2021-06-01T08:00:00+02:00,2021-06-02T23:30:00+02:00,\"near the \"\"old\"\" oak; "
    "part 1 of 3, split at gaps of more than 3 days\"\r\n"
    "X_3,L1,2021-06-09T07:00:00+02:00,2021-06-10T10:00:00+02:00,\"near the \"\"old\"\" oak; "
    "part 2 of 3, split at gaps of more than 3 days\"\r\n"
    "X_4,L1,2021-06-19T12:00:00+02:00,2021-06-20T18:00:00+02:00,\"near the \"\"old\"\" oak; "
    "part 3 of 3, split at gaps of more than 3 days\"\r\n"
    "X_1,L2,2021-06-01T08:00:00+02:00,2021-06-05T18:00:00+02:00,\r\n"
    "Y,L3,2021-06-05T10:00:00+02:00,2021-06-06T10:00:00+02:00,\"start moved from "
    "2021-06-01T08:00:00+02:00 to the first media, 4 days later; end moved from "
    "2021-06-30T18:00:00+02:00 to the last media, 24 days earlier\"\r\n"
    "Z,L4,2021-06-01T08:00:00+02:00,2021-06-10T18:00:00+02:00,no media";

// Only deploymentID differs from kMedia. m2's new value comes out without the quotes its old one
// had, while the untouched fileName keeps its own.
constexpr const char* kSplitMedia =
    "mediaID,deploymentID,timestamp,fileName\r\n"
    "m1,X_2,2021-06-01T09:00:00+02:00,a.jpg\r\n"
    "m2,X_2,2021-06-02T23:30:00+02:00,\"b, c.jpg\"\r\n"
    "m3,X_3,2021-06-09T07:00:00+02:00,d.jpg\r\n"
    "m4,X_3,2021-06-10T10:00:00+02:00,e.jpg\r\n"
    "m5,X_4,2021-06-19T12:00:00+02:00,f.jpg\r\n"
    "m6,X_1,2021-06-03T10:00:00+02:00,g.jpg\r\n"
    "m7,Y,2021-06-05T10:00:00+02:00,h.jpg\r\n"
    "m8,Y,2021-06-06T10:00:00+02:00,i.jpg\r\n";

// o3 at 15 June 00:00Z is 4 days 16 hours after X_3 ends (m4, 10 June 08:00Z) and 4 days 10 hours
// before X_4 starts (m5, 19 June 10:00Z), so X_4 gets it. o2 starts at the instant X_2 ends, which
// still counts as inside. o4 lies before Y's new start, but Y has just one part to take it. Line
// ends here are LF, unlike the CR LF of the other two tables, and must stay so.
constexpr const char* kSplitObservations =
    "observationID,deploymentID,mediaID,eventStart,eventEnd\n"
    "o1,X_3,m3,2021-06-09T05:00:00Z,2021-06-09T05:00:00Z\n"
    "o2,X_2,,2021-06-02T21:30:00Z,2021-06-02T21:40:00Z\n"
    "o3,X_4,,2021-06-15T00:00:00Z,2021-06-15T00:10:00Z\n"
    "o4,Y,,2021-06-02T00:00:00Z,2021-06-02T00:10:00Z\n"
    "o5,Z,,2021-06-04T00:00:00Z,2021-06-04T00:10:00Z\n";

// Days are counted by date with both ends included: X has 20, X_1 5, Y 30 and Z 10, which makes
// 65. Gap days are the dates between parts or cut off at the ends: X loses 3 to 8 and 11 to 18
// June (14), Y 1 to 4 and 7 to 30 June (28), together 42.
constexpr const char* kSummary =
    "quill: 4 deployments, 1 split into 3 parts; 42 of 65 deployed days fall in gaps\n";

// The length is passed because the bytes include zeros, and a plain C string would end at the
// first of them; the 16 counts the literal's closing zero too. The CR LF and the lone LF would
// show up a copy made in text mode.
const std::string kPhoto("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\r\n\x1A\n", 16);

// Base of the suites here: a test starts with the package above already in its folder, and may
// replace the tables with WritePackage before it calls Split or ExpectRefusal.
class SplitDeploymentsTest : public QuillTest {
 protected:
  void SetUp() override {
    QuillTest::SetUp();
    WritePackage(kDeployments, kMedia, kObservations);
  }

  // Tests call this again over the package SetUp left. The names stay the same, so new tables
  // replace the old ones while the descriptor, individuals.csv and the photo come out as before. A
  // parent folder is made before what goes in it.
  void WritePackage(const std::string& deployments, const std::string& media,
                    const std::string& observations) const {
    folder_.MakeFolder("package");
    folder_.MakeFolder("package/tables");
    folder_.MakeFolder("package/media");
    folder_.WriteFile("package/datapackage.json", kDescriptor);
    folder_.WriteFile("package/tables/deployments.csv", deployments);
    folder_.WriteFile("package/tables/media.csv", media);
    folder_.WriteFile("package/tables/observations.csv", observations);
    folder_.WriteFile("package/individuals.csv", "id,name\n1,Reinaert\n");
    folder_.WriteFile("package/media/a.jpg", kPhoto);
  }

  // The 3 is what the expected texts mean by "more than 3 days": a gap of 4 days is cut, one of 3
  // is not. A test that names the package in another way calls Quill itself.
  RunOutcome Split(std::vector<std::string> options) const {
    std::vector<std::string> command = {"split-deployments", "package", "--days", "3"};
    command.insert(command.end(), options.begin(), options.end());
    return Quill(command);
  }

  // Runs the split and expects it to refuse with `diagnostic` and to leave
  // the folder as it was.
  void ExpectRefusal(const std::vector<std::string>& options, const std::string& diagnostic) {
    // Entries gives the names at the top of the folder, so the comparison below notices a new or
    // missing DIR, report or temporary folder, but not changed contents. Tests that depend on
    // contents read the files as well.
    const std::set<std::string> before = folder_.Entries();
    const RunOutcome outcome = Split(options);
    EXPECT_TRUE(EndedWith(outcome, 1));
    EXPECT_EQ(outcome.output, "");
    // The whole text is compared, so no warning or summary may come with the refusal.
    EXPECT_EQ(outcome.diagnostics, "quill: " + diagnostic + "\n");
    EXPECT_EQ(folder_.Entries(), before);  // no DIR, no temporary folder
  }
};

TEST_F(SplitDeploymentsTest, WritesThePackageWithEachDeploymentCutWhereItsCameraStopped) {
  const RunOutcome outcome = Split({"-o", "split", "--report", "report.csv"});
  ASSERT_TRUE(EndedWith(outcome, 0)) << outcome.diagnostics;
  EXPECT_EQ(outcome.output, "");
  // Warnings come before the summary. As X_1 exists, X's three parts are numbered from 2 instead
  // of 1. The 2 observations are o3 and o4.
  EXPECT_EQ(outcome.diagnostics,
            "quill: package/tables/deployments.csv, row 2: deployment 'X' is split into X_2 to "
            "X_4, since X_1 is taken\n"
            "quill: 2 observations lie outside every part of their deployment and are given to "
            "the nearest part\n" +
                std::string(kSummary));
  EXPECT_EQ(folder_.ReadFile("split/tables/deployments.csv"), kSplitDeployments);
  EXPECT_EQ(folder_.ReadFile("split/tables/media.csv"), kSplitMedia);
  EXPECT_EQ(folder_.ReadFile("split/tables/observations.csv"), kSplitObservations);
  // Everything else byte for byte, the descriptor with it.
  EXPECT_EQ(folder_.ReadFile("split/datapackage.json"), kDescriptor);
  EXPECT_EQ(folder_.ReadFile("split/individuals.csv"), "id,name\n1,Reinaert\n");
  EXPECT_EQ(folder_.ReadFile("split/media/a.jpg"), kPhoto);
  // These are exact sets, so a leftover temporary file or folder fails the test too, here and at
  // the top.
  EXPECT_EQ(folder_.EntriesOf("split"),
            (std::set<std::string>{"datapackage.json", "individuals.csv", "media", "tables"}));
  EXPECT_EQ(folder_.Entries(), (std::set<std::string>{"package", "report.csv", "split"}));
  // X's parts cover 1 to 2, 9 to 10 and 19 to 20 June, 6 of its 20 days. X_1 has one media, on 3
  // June, but both its bounds are only 2 days away, so all 5 days count as operating. Z has no
  // media to measure gaps from and counts as operating throughout. In each row, operating and gap
  // days add up to the deployed days.
  EXPECT_EQ(folder_.ReadFile("report.csv"),
            "deploymentID,parts,deployed_days,operating_days,gap_days\n"
            "X,3,20,6,14\n"
            "X_1,1,5,5,0\n"
            "Y,1,30,2,28\n"
            "Z,1,10,10,0\n");
}

TEST_F(SplitDeploymentsTest, ReadsThePackageThroughItsDescriptor) {
  // PACKAGE may also be the path of the descriptor, with the same result as for its folder.
  const RunOutcome outcome =
      Quill({"split-deployments", "package/datapackage.json", "--days", "3", "-o", "split"});
  ASSERT_TRUE(EndedWith(outcome, 0)) << outcome.diagnostics;
  EXPECT_EQ(folder_.ReadFile("split/tables/deployments.csv"), kSplitDeployments);
}

TEST_F(SplitDeploymentsTest, ReplacesAnExistingFolderOrReportOnlyWithForce) {
  folder_.MakeFolder("split");
  folder_.WriteFile("split/old.txt", "old");
  ExpectRefusal({"-o", "split"}, "split exists already; --force replaces it");
  folder_.WriteFile("report.csv", "kept");
  // `other` does not exist, so the report alone is the cause here. ExpectRefusal also shows that
  // no `other` is left behind.
  ExpectRefusal({"-o", "other", "--report", "report.csv"},
                "report.csv exists already; --force replaces it");
  const RunOutcome outcome = Split({"-o", "split", "--report", "report.csv", "--force"});
  ASSERT_TRUE(EndedWith(outcome, 0)) << outcome.diagnostics;
  EXPECT_EQ(folder_.ReadFile("split/tables/media.csv"), kSplitMedia);
  // The old folder is replaced as a whole, not merged with the new one.
  EXPECT_EQ(folder_.ReadFile("split/old.txt"), std::nullopt);
  // A missing report would pass this line as well; the next one requires that it exists.
  EXPECT_NE(folder_.ReadFile("report.csv"), "kept");
  EXPECT_EQ(folder_.Entries(), (std::set<std::string>{"package", "report.csv", "split"}));
}

// A split stopped by a signal while its folder is built, all of it written
// and waiting to be put in place (QUILLANDERBY_PAUSE_BEFORE_CLOSE holds it
// there), leaves the earlier folder and report as they were and no
// temporary folder or file. Under Wine only Ctrl-C (SIGINT) reaches quill.
// (A stop that comes while a file of the folder is open removes the file
// and the folder too, but where Windows removes an open file only once it
// is closed, as under Wine, the emptied folder may stay.)
TEST_F(SplitDeploymentsTest, LeavesTheEarlierFolderAndNothingElseWhenStopped) {
  folder_.MakeFolder("split");
  folder_.WriteFile("split/old.txt", "old");
  folder_.WriteFile("report.csv", "kept");
  LaunchOptions paused;
  paused.environment = {{"QUILLANDERBY_PAUSE_BEFORE_CLOSE", "30"}};
  // The rounds share one folder, so each must leave it fit for the next.
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    if (LauncherInUse() && signal != SIGINT) continue;
    SCOPED_TRACE(signal);
    const std::set<std::string> before = folder_.Entries();
    const auto program = StartQuill({"split-deployments", "package", "--days", "3", "-o", "split",
                                     "--report", "report.csv", "--force"},
                                    paused);
    // Every file of the new folder is there: the folder waits to be put in
    // place (a moment later, once the last file is closed).
    const auto count = [&](const std::string& name) {
      // This is polled while quill is still building, so a folder not made yet counts as 0 instead
      // of being listed.
      return std::filesystem::is_directory(folder_.path() / name) ? folder_.EntriesOf(name).size()
                                                                  : std::size_t{0};
    };
    const auto built = [&] {
      for (const std::string& name : folder_.Entries()) {
        // The folder is built beside DIR under a name made from DIR's. Its 4 entries are
        // datapackage.json, individuals.csv, media and tables; the 3 are the tables and the 1 is
        // the photo. A file added to WritePackage has to be added to these counts too, or the
        // condition is not met and the test fails at the ASSERT below.
        if (name.starts_with(".split.part-")) {
          return count(name) == 4 && count(name + "/tables") == 3 && count(name + "/media") == 1;
        }
      }
      return false;
    };
    ASSERT_TRUE(program->AwaitCondition(built)) << "no whole .split.part-* appeared";
    // A condition that never holds makes this a plain wait of 100 ms. The last file can be seen in
    // the folder before it is closed, and the extra time lets quill get past that before the
    // signal comes.
    WaitUntil([] { return false; }, std::chrono::milliseconds(100));
    program->SendSignal(signal);
    const RunOutcome outcome = program->AwaitEnd();
    if (LauncherInUse()) {
      EXPECT_EQ(outcome.ExitStatus(), kControlCExitStatus) << outcome.Describe();
    } else {
      // Natively quill must end by the signal itself, not exit with a status of its own after
      // cleaning up.
      EXPECT_EQ(outcome.Signal(), signal) << outcome.Describe();
    }
    // Under a launcher the removal may show a little after the end, so it gets up to 5 seconds;
    // natively the folder must be right as soon as the process has ended. The result is not used,
    // since the comparison below fails and shows both sets.
    WaitUntil([&] { return folder_.Entries() == before; },
              LauncherInUse() ? std::chrono::seconds(5) : std::chrono::seconds(0));
    EXPECT_EQ(folder_.Entries(), before);
    EXPECT_EQ(folder_.EntriesOf("split"), std::set<std::string>{"old.txt"});
    EXPECT_EQ(folder_.ReadFile("report.csv"), "kept");
  }
}

// DIR may not be PACKAGE, lie inside it, or hold it: with --force, the
// last would remove the package.
TEST_F(SplitDeploymentsTest, RefusesAFolderThatIsOrHoldsOrLiesInThePackage) {
  // --force is given so that an existing folder cannot be the reason for these refusals.
  ExpectRefusal({"-o", "package", "--force"},
                "package is the package itself: the split package must be written elsewhere");
  // The path is judged with `..` resolved: package/tables/../split is package/split, inside the
  // package though not in tables. The message repeats the path as typed, and "package package" is
  // the word followed by the folder's name.
  ExpectRefusal({"-o", "package/tables/../split", "--force"},
                "package/tables/../split lies inside the package package: the split package "
                "must be written elsewhere");
  ExpectRefusal({"-o", ".", "--force"},
                ". holds the package package: the split package must be written elsewhere");
  // The unchanged list of entries shows only that something named package is still there; this
  // checks that its contents survived.
  EXPECT_EQ(folder_.ReadFile("package/tables/media.csv"), kMedia);
}

// One change to the otherwise good package: the first `from` in `table` becomes `to`, and quill
// must then refuse with `diagnostic`, given here without "quill: " and the line end.
struct Refusal {
  const char* name;
  const char* table;  // deployments, media or observations
  const char* from;   // a line of the table, and what it becomes
  const char* to;
  const char* diagnostic;
};

class SplitRefusalsTest : public SplitDeploymentsTest,
                          public ::testing::WithParamInterface<Refusal> {};

TEST_P(SplitRefusalsTest, NamesTheFileTheRowAndTheFieldAndWritesNothing) {
  const Refusal& refusal = GetParam();
  std::string deployments = kDeployments;
  std::string media = kMedia;
  std::string observations = kObservations;
  // A reference, so the edit below changes the very copy that WritePackage then writes. A name
  // other than deployments or media means observations.
  std::string& table = std::string(refusal.table) == "deployments" ? deployments
                       : std::string(refusal.table) == "media"     ? media
                                                                   : observations;
  // Only the first match is changed, so `from` must be long enough to hit the wanted row first:
  // "m4,X" and not just ",X". A `from` that no longer occurs stops the test here instead of
  // passing npos to replace, which would throw.
  const std::size_t at = table.find(refusal.from);
  ASSERT_NE(at, std::string::npos);
  table.replace(at, std::string(refusal.from).size(), refusal.to);
  WritePackage(deployments, media, observations);
  // The report is asked for too, so a refusal that came after it was written would show up as a
  // new entry.
  ExpectRefusal({"-o", "split", "--report", "report.csv"}, refusal.diagnostic);
}

// Rows count the header: RepeatedMedia turns m4 into a second m1, in row 5, with the first in row
// 2. RepeatedDeployment renames Y to X, which also leaves m7, m8 and o4 without a deployment, yet
// the repeat must be what is reported. An empty `to` leaves the field empty. 2021-06-31 has the
// right form but names no real day, so it gets a message of its own.
// ObservationOfAnotherDeploymentsMedia uses m7, which exists but belongs to Y.
INSTANTIATE_TEST_SUITE_P(
    Packages, SplitRefusalsTest,
    ::testing::Values(
        Refusal{"MediaWithoutTimestamp", "media", "2021-06-02T23:30:00+02:00", "",
                "package/tables/media.csv, row 3, column timestamp: no date"},
        Refusal{"UnreadableTimestamp", "media", "2021-06-02T23:30:00+02:00", "2 June 2021",
                "package/tables/media.csv, row 3, column timestamp: '2 June 2021' is not a date "
                "in the form YYYY-MM-DD hh:mm:ss"},
        Refusal{"ImpossibleTimestamp", "media", "2021-06-02T23:30:00+02:00",
                "2021-06-31T23:30:00+02:00",
                "package/tables/media.csv, row 3, column timestamp: '2021-06-31T23:30:00+02:00' "
                "is no real date or time of day"},
        Refusal{"MediaOfNoDeployment", "media", "m7,Y", "m7,W",
                "package/tables/media.csv, row 8, column deploymentID: 'W' is no deployment of "
                "package/tables/deployments.csv"},
        Refusal{"ObservationOfNoDeployment", "observations", "o5,Z", "o5,V",
                "package/tables/observations.csv, row 6, column deploymentID: 'V' is no "
                "deployment of package/tables/deployments.csv"},
        Refusal{"RepeatedMedia", "media", "m4,X", "m1,X",
                "package/tables/media.csv, row 5, column mediaID: 'm1' is given again (first in "
                "row 2)"},
        Refusal{"RepeatedObservation", "observations", "o3,X", "o1,X",
                "package/tables/observations.csv, row 4, column observationID: 'o1' is given "
                "again (first in row 2)"},
        Refusal{"RepeatedDeployment", "deployments", "Y,L3", "X,L3",
                "package/tables/deployments.csv, row 4, column deploymentID: deployment 'X' is "
                "given again (first in row 2)"},
        Refusal{"DeploymentStartUnreadable", "deployments", "Y,L3,2021-06-01T08:00:00+02:00",
                "Y,L3,June",
                "package/tables/deployments.csv, row 4, column deploymentStart: 'June' is not a "
                "date in the form YYYY-MM-DD hh:mm:ss"},
        Refusal{"ObservationOfNoMedia", "observations", "o1,X,m3", "o1,X,m9",
                "package/tables/observations.csv, row 2, column mediaID: 'm9' is no media of "
                "package/tables/media.csv"},
        Refusal{"ObservationOfAnotherDeploymentsMedia", "observations", "o1,X,m3", "o1,X,m7",
                "package/tables/observations.csv, row 2, column mediaID: media 'm7' belongs to "
                "deployment 'Y', not to 'X'"},
        Refusal{"UnreadableEventStart", "observations", "o3,X,,2021-06-15T00:00:00Z", "o3,X,,never",
                "package/tables/observations.csv, row 4, column eventStart: 'never' is not a date "
                "in the form YYYY-MM-DD hh:mm:ss"}),
    [](const ::testing::TestParamInfo<Refusal>& test) { return std::string(test.param.name); });

// Media taken before their deployment's start or after its end: each part
// starts no later than its first media and ends no earlier than its last,
// so that no part starts after it ends, and a warning counts the media and
// names their deployments. W runs from 10 June 08:00 to 20 June 18:00.
struct OutsideCase {
  const char* name;
  // These are written to media.csv in this order, which need not be that of time.
  std::vector<std::string> media;  // deploymentID,timestamp
  std::string split;               // the rows of the deployments written
  // All of standard error, unlike Refusal's: prefix, warning, summary and line ends included.
  const char* diagnostics;
};

// V's row, where V has no media.
const std::string kUnchangedV = "V,L2,2021-06-10T08:00:00+02:00,2021-06-20T18:00:00+02:00,\n";

// Both run from 10 to 20 June, 11 dates each, so the summaries start from 22 deployed days. Media
// outside that range add the dates they extend it by: a last media of W on 21 June makes 23.
constexpr const char* kOutsideDeployments =
    "deploymentID,locationID,deploymentStart,deploymentEnd,deploymentComments\n"
    "W,L1,2021-06-10T08:00:00+02:00,2021-06-20T18:00:00+02:00,\n"
    "V,L2,2021-06-10T08:00:00+02:00,2021-06-20T18:00:00+02:00,\n";

class MediaOutsideTest : public SplitDeploymentsTest,
                         public ::testing::WithParamInterface<OutsideCase> {};

TEST_P(MediaOutsideTest, WidensTheDeploymentToHoldItsMedia) {
  const OutsideCase& test = GetParam();
  std::string media = "mediaID,deploymentID,timestamp\n";
  // The rows are numbered m1, m2 and so on, since a repeated mediaID would be refused.
  for (std::size_t i = 0; i < test.media.size(); ++i) {
    media += 'm';
    media += std::to_string(i + 1);
    media += ',';
    media += test.media[i];
    media += '\n';
  }
  WritePackage(kOutsideDeployments, media,
               "observationID,deploymentID,mediaID,eventStart,eventEnd\n");
  const RunOutcome outcome = Split({"-o", "split"});
  // Media outside their deployment bring a warning, not a refusal, so the exit status stays 0.
  ASSERT_TRUE(EndedWith(outcome, 0)) << outcome.diagnostics;
  EXPECT_EQ(outcome.diagnostics, test.diagnostics);
  std::string split = "deploymentID,locationID,deploymentStart,deploymentEnd,deploymentComments\n";
  split += test.split;
  EXPECT_EQ(folder_.ReadFile("split/tables/deployments.csv"), split);
}

// Deployed days span the old bounds and the media together. AllBeforeTheStart: 1 to 20 June is 20
// days and V adds 11, so 31; after the last media on 2 June, 3 to 20 June are 18 gap days.
// BeforeTheStartOfASplit: 5 to 11 June is 6 days, more than 3, so W is cut there; W_1 starts and
// ends at its one media, and 6 to 10 June are the 5 gap days. InTwoDeployments lists V's media out
// of order and counts 1 outside W and 2 outside V.
INSTANTIATE_TEST_SUITE_P(
    Bounds, MediaOutsideTest,
    ::testing::Values(
        OutsideCase{"BeforeTheStart",
                    {"W,2021-06-10T07:00:00+02:00", "W,2021-06-12T10:00:00+02:00",
                     "W,2021-06-15T10:00:00+02:00", "W,2021-06-18T10:00:00+02:00"},
                    "W,L1,2021-06-10T07:00:00+02:00,2021-06-20T18:00:00+02:00,\"start moved from "
                    "2021-06-10T08:00:00+02:00 to the first media, taken before it\"\n" +
                        kUnchangedV,
                    "quill: 1 media lies outside the start and end of its deployment 'W'; the "
                    "part that holds it starts or ends at it instead\n"
                    "quill: 2 deployments, none split; 0 of 22 deployed days fall in gaps\n"},
        OutsideCase{"AfterTheEnd",
                    {"W,2021-06-12T10:00:00+02:00", "W,2021-06-15T10:00:00+02:00",
                     "W,2021-06-18T10:00:00+02:00", "W,2021-06-21T09:00:00+02:00"},
                    "W,L1,2021-06-10T08:00:00+02:00,2021-06-21T09:00:00+02:00,\"end moved from "
                    "2021-06-20T18:00:00+02:00 to the last media, taken after it\"\n" +
                        kUnchangedV,
                    "quill: 1 media lies outside the start and end of its deployment 'W'; the "
                    "part that holds it starts or ends at it instead\n"
                    "quill: 2 deployments, none split; 0 of 23 deployed days fall in gaps\n"},
        OutsideCase{"BothSides",
                    {"W,2021-06-09T20:00:00+02:00", "W,2021-06-12T10:00:00+02:00",
                     "W,2021-06-15T10:00:00+02:00", "W,2021-06-18T10:00:00+02:00",
                     "W,2021-06-21T09:00:00+02:00"},
                    "W,L1,2021-06-09T20:00:00+02:00,2021-06-21T09:00:00+02:00,\"start moved from "
                    "2021-06-10T08:00:00+02:00 to the first media, taken before it; end moved from "
                    "2021-06-20T18:00:00+02:00 to the last media, taken after it\"\n" +
                        kUnchangedV,
                    "quill: 2 media lie outside the start and end of their deployment 'W'; the "
                    "parts that hold them start or end at them instead\n"
                    "quill: 2 deployments, none split; 0 of 24 deployed days fall in gaps\n"},
        // Before: no part may start after it ends, as one that kept the
        // start and moved the end to the last media would.
        OutsideCase{"AllBeforeTheStart",
                    {"W,2021-06-01T10:00:00+02:00", "W,2021-06-02T10:00:00+02:00"},
                    "W,L1,2021-06-01T10:00:00+02:00,2021-06-02T10:00:00+02:00,\"start moved from "
                    "2021-06-10T08:00:00+02:00 to the first media, taken before it; end moved from "
                    "2021-06-20T18:00:00+02:00 to the last media, 18 days earlier\"\n" +
                        kUnchangedV,
                    "quill: 2 media lie outside the start and end of their deployment 'W'; the "
                    "parts that hold them start or end at them instead\n"
                    "quill: 2 deployments, none split; 18 of 31 deployed days fall in gaps\n"},
        OutsideCase{"AllAfterTheEnd",
                    {"W,2021-06-25T10:00:00+02:00", "W,2021-06-26T10:00:00+02:00"},
                    "W,L1,2021-06-25T10:00:00+02:00,2021-06-26T10:00:00+02:00,\"start moved from "
                    "2021-06-10T08:00:00+02:00 to the first media, 15 days later; end moved from "
                    "2021-06-20T18:00:00+02:00 to the last media, taken after it\"\n" +
                        kUnchangedV,
                    "quill: 2 media lie outside the start and end of their deployment 'W'; the "
                    "parts that hold them start or end at them instead\n"
                    "quill: 2 deployments, none split; 15 of 28 deployed days fall in gaps\n"},
        OutsideCase{"BeforeTheStartOfASplit",
                    {"W,2021-06-05T10:00:00+02:00", "W,2021-06-11T10:00:00+02:00",
                     "W,2021-06-14T10:00:00+02:00", "W,2021-06-17T10:00:00+02:00",
                     "W,2021-06-20T10:00:00+02:00"},
                    "W_1,L1,2021-06-05T10:00:00+02:00,2021-06-05T10:00:00+02:00,\"part 1 of 2, "
                    "split at gaps of more than 3 days; start moved from 2021-06-10T08:00:00+02:00 "
                    "to the first media, taken before it\"\n"
                    "W_2,L1,2021-06-11T10:00:00+02:00,2021-06-20T18:00:00+02:00,\"part 2 of 2, "
                    "split at gaps of more than 3 days\"\n" +
                        kUnchangedV,
                    "quill: 1 media lies outside the start and end of its deployment 'W'; the "
                    "part that holds it starts or ends at it instead\n"
                    "quill: 2 deployments, 1 split into 2 parts; 5 of 27 deployed days fall in "
                    "gaps\n"},
        OutsideCase{"AfterTheEndOfASplit",
                    {"W,2021-06-11T10:00:00+02:00", "W,2021-06-14T10:00:00+02:00",
                     "W,2021-06-17T10:00:00+02:00", "W,2021-06-20T10:00:00+02:00",
                     "W,2021-06-26T09:00:00+02:00"},
                    "W_1,L1,2021-06-10T08:00:00+02:00,2021-06-20T10:00:00+02:00,\"part 1 of 2, "
                    "split at gaps of more than 3 days\"\n"
                    "W_2,L1,2021-06-26T09:00:00+02:00,2021-06-26T09:00:00+02:00,\"part 2 of 2, "
                    "split at gaps of more than 3 days; end moved from 2021-06-20T18:00:00+02:00 "
                    "to the last media, taken after it\"\n" +
                        kUnchangedV,
                    "quill: 1 media lies outside the start and end of its deployment 'W'; the "
                    "part that holds it starts or ends at it instead\n"
                    "quill: 2 deployments, 1 split into 2 parts; 5 of 28 deployed days fall in "
                    "gaps\n"},
        OutsideCase{"BothSidesOfASplit",
                    {"W,2021-06-09T20:00:00+02:00", "W,2021-06-12T10:00:00+02:00",
                     "W,2021-06-15T10:00:00+02:00", "W,2021-06-21T09:00:00+02:00"},
                    "W_1,L1,2021-06-09T20:00:00+02:00,2021-06-15T10:00:00+02:00,\"part 1 of 2, "
                    "split at gaps of more than 3 days; start moved from 2021-06-10T08:00:00+02:00 "
                    "to the first media, taken before it\"\n"
                    "W_2,L1,2021-06-21T09:00:00+02:00,2021-06-21T09:00:00+02:00,\"part 2 of 2, "
                    "split at gaps of more than 3 days; end moved from 2021-06-20T18:00:00+02:00 "
                    "to the last media, taken after it\"\n" +
                        kUnchangedV,
                    "quill: 2 media lie outside the start and end of their deployment 'W'; the "
                    "parts that hold them start or end at them instead\n"
                    "quill: 2 deployments, 1 split into 2 parts; 5 of 24 deployed days fall in "
                    "gaps\n"},
        OutsideCase{"InTwoDeployments",
                    {"W,2021-06-10T07:00:00+02:00", "W,2021-06-12T10:00:00+02:00",
                     "W,2021-06-15T10:00:00+02:00", "W,2021-06-18T10:00:00+02:00",
                     "V,2021-06-10T09:00:00+02:00", "V,2021-06-20T19:00:00+02:00",
                     "V,2021-06-20T20:00:00+02:00", "V,2021-06-13T09:00:00+02:00",
                     "V,2021-06-16T09:00:00+02:00", "V,2021-06-19T09:00:00+02:00"},
                    "W,L1,2021-06-10T07:00:00+02:00,2021-06-20T18:00:00+02:00,\"start moved from "
                    "2021-06-10T08:00:00+02:00 to the first media, taken before it\"\n"
                    "V,L2,2021-06-10T08:00:00+02:00,2021-06-20T20:00:00+02:00,\"end moved from "
                    "2021-06-20T18:00:00+02:00 to the last media, taken after it\"\n",
                    "quill: 3 media lie outside the start and end of their deployments 'W' and "
                    "'V'; the parts that hold them start or end at them instead\n"
                    "quill: 2 deployments, none split; 0 of 22 deployed days fall in gaps\n"}),
    [](const ::testing::TestParamInfo<OutsideCase>& test) { return std::string(test.param.name); });

// Times in Z give their UTC dates unless --utc-offset says where the
// cameras were: at +02:00 the gap from 2 to 6 June (4 days, a cut at 3) is
// one from 3 to 6 June, and at -05:00 one from 2 to 5 June.
TEST_F(SplitDeploymentsTest, TakesTheDatesAtTheOffsetAskedFor) {
  // The local dates of the two media decide. As written they are 4 days apart, with 3, 4 and 5
  // June as the gap in 5 deployed dates. At +02:00 m1 is 3 June 01:30 and m2 is 6 June 03:00; at
  // -05:00 they are 2 June 18:30 and 5 June 20:00. Both times that is 3 days, so there is no cut.
  WritePackage(
      "deploymentID,locationID,deploymentStart,deploymentEnd\n"
      "U,L1,2021-06-02T20:00:00Z,2021-06-06T02:00:00Z\n",
      "mediaID,deploymentID,timestamp\n"
      "m1,U,2021-06-02T23:30:00Z\n"
      "m2,U,2021-06-06T01:00:00Z\n",
      "observationID,deploymentID,mediaID,eventStart,eventEnd\n");
  // Each run gets a DIR of its own, since an existing one is refused without --force.
  RunOutcome outcome = Split({"-o", "as-written"});
  ASSERT_TRUE(EndedWith(outcome, 0)) << outcome.diagnostics;
  // The 4 times are the deployment's start and end and the two media. The warning belongs to the
  // missing offset: the two runs below that give a valid one print the summary alone.
  EXPECT_EQ(outcome.diagnostics,
            "quill: 4 times are in UTC (Z) and were taken as written, so their dates are UTC "
            "dates; --utc-offset with the offset of the cameras' clocks (such as +02:00 or "
            "-05:00) gives their local dates\n"
            "quill: 1 deployment, 1 split into 2 parts; 3 of 5 deployed days fall in gaps\n");
  EXPECT_EQ(folder_.ReadFile("as-written/tables/media.csv"),
            "mediaID,deploymentID,timestamp\n"
            "m1,U_1,2021-06-02T23:30:00Z\n"
            "m2,U_2,2021-06-06T01:00:00Z\n");
  // Two words, as users in the Americas type it, or one.
  outcome = Split({"-o", "east", "--utc-offset", "+02:00"});
  ASSERT_TRUE(EndedWith(outcome, 0)) << outcome.diagnostics;
  EXPECT_EQ(outcome.diagnostics,
            "quill: 1 deployment, none split; 0 of 5 deployed days fall in gaps\n");
  // A value that begins with a dash must be taken as the offset and not as another option.
  outcome = Split({"-o", "west", "--utc-offset", "-05:00"});
  ASSERT_TRUE(EndedWith(outcome, 0)) << outcome.diagnostics;
  // The deployment's end, 6 June 02:00Z, is 5 June 21:00 here, so it has one deployed day fewer
  // than in the runs above.
  EXPECT_EQ(outcome.diagnostics,
            "quill: 1 deployment, none split; 0 of 4 deployed days fall in gaps\n");
  // The offset serves to work out dates; the times are written as they were read.
  EXPECT_EQ(folder_.ReadFile("west/tables/media.csv"),
            "mediaID,deploymentID,timestamp\n"
            "m1,U,2021-06-02T23:30:00Z\n"
            "m2,U,2021-06-06T01:00:00Z\n");
  outcome = Split({"-o", "bad", "--utc-offset=+2"});
  // A mistake in the command line ends with 2, while a refused package or folder ends with 1.
  EXPECT_TRUE(EndedWith(outcome, 2));
  EXPECT_EQ(outcome.diagnostics,
            "quill: --utc-offset takes the offset of the cameras' clocks from UTC as +hh:mm or "
            "-hh:mm, from -12:00 to +14:00 (such as +02:00 or -05:00), not '+2'\n"
            "quill: run 'quill split-deployments --help' to see how it is used\n");
  EXPECT_EQ(folder_.StatusOf("bad").type(), std::filesystem::file_type::not_found);
}

}  // namespace
}  // namespace quill::e2e
