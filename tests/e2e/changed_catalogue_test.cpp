// The catalogue stays open while the program waits for the threshold; a
// file changed in place meanwhile is what the filing pass reads, with the
// counts of the survey still shown.

#include <string>

#include "e2e_fixture.h"
#include "season_catalogue.h"

namespace quill::e2e {
namespace {

TEST_F(EndToEndTest, CatalogueEmptiedWhileAskingFilesNothing) {
  WriteCatalogue(SeasonCatalogue());
  WriteDateList(SeasonDateListAt7());
  const std::string asked = UpToQuestion(kSeasonRuns, kSeasonPictures, kSeasonLongestRun);
  const auto program = Start();
  ASSERT_TRUE(program->AwaitOutput(kQuestion)) << "standard output so far: " << program->output();
  WriteCatalogue("");
  program->Send("7\n\n");
  ExpectRun(program->Finish(), {asked + kSuccess, 0, ""});
}

TEST_F(EndToEndTest, CatalogueRewrittenLongerWhileAskingIsFiledWhole) {
  WriteCatalogue(Picture("Pond", "P1.JPG", "2016-01-10") + Picture("Pond", "P2.JPG", "2016-01-11"));
  const auto program = Start();
  ASSERT_TRUE(program->AwaitOutput(kQuestion)) << "standard output so far: " << program->output();
  // More locations and pictures than the survey counted; one year below the
  // base year of the survey (2016), which is filed as a row of zeros.
  WriteCatalogue(
      Picture("Pond", "P1.JPG", "2016-01-10") + Picture("Pond", "P3.JPG", "2016-01-12") +
      Picture("Marsh", "M1.JPG", "2016-02-01") + Picture("Pond", "P0.JPG", "2015-12-31") +
      Picture("Marsh", "M2.JPG", "2016-02-20") + Picture("Heath", "H1.JPG", "2016-03-03") +
      Picture("Pond", "P4.JPG", "2016-01-30"));
  program->Send("7\n\n");
  ExpectRun(program->Finish(),
            {UpToQuestion(1, 2, 2) + kSuccess, 0,
             Header("Pond") + PeriodCount(2) + Period(2016, 1, 10, 2016, 1, 12) +
                 Period(2016, 1, 30, 2016, 1, 30) + Header("Marsh") + PeriodCount(2) +
                 Period(2016, 2, 1, 2016, 2, 1) + Period(2016, 2, 20, 2016, 2, 20) +
                 Header("Heath") + PeriodCount(1) + Period(2016, 3, 3, 2016, 3, 3)});
}

TEST_F(EndToEndTest, CatalogueRewrittenShorterWhileAskingIsFiledAsItIsNow) {
  WriteCatalogue(
      Picture("Pond", "P1.JPG", "2016-01-10") + Picture("Pond", "P2.JPG", "2016-01-11") +
      Picture("Pond", "P3.JPG", "2016-01-30") + Picture("Marsh", "M1.JPG", "2016-02-01") +
      Picture("Marsh", "M2.JPG", "2016-02-02") + Picture("Heath", "H1.JPG", "2016-03-03"));
  const auto program = Start();
  ASSERT_TRUE(program->AwaitOutput(kQuestion)) << "standard output so far: " << program->output();
  // Fewer pictures of Pond and Marsh, and Heath gone: the pictures left keep
  // their order.
  WriteCatalogue(Picture("Pond", "P1.JPG", "2016-01-10") + Picture("Pond", "P3.JPG", "2016-01-30") +
                 Picture("Marsh", "M2.JPG", "2016-02-02"));
  program->Send("7\n\n");
  ExpectRun(program->Finish(), {UpToQuestion(3, 6, 3) + std::string(kSuccess), 0,
                                Header("Pond") + PeriodCount(2) + Period(2016, 1, 10, 2016, 1, 10) +
                                    Period(2016, 1, 30, 2016, 1, 30) + Header("Marsh") +
                                    PeriodCount(1) + Period(2016, 2, 2, 2016, 2, 2)});
}

TEST_F(EndToEndTest, CatalogueWithItsLocationsReorderedWhileAskingKeepsTheNewOrder) {
  WriteCatalogue(Picture("Pond", "P1.JPG", "2016-01-10") +
                 Picture("Marsh", "M1.JPG", "2016-02-01") +
                 Picture("Heath", "H1.JPG", "2016-03-03"));
  const auto program = Start();
  ASSERT_TRUE(program->AwaitOutput(kQuestion)) << "standard output so far: " << program->output();
  // The same names, first met in another order, one of them gone; a new one.
  WriteCatalogue(Picture("Heath", "H1.JPG", "2016-03-03") + Picture("Fen", "F1.JPG", "2016-04-04") +
                 Picture("Pond", "P1.JPG", "2016-01-10"));
  program->Send("7\n\n");
  ExpectRun(program->Finish(),
            {UpToQuestion(3, 3, 1) + std::string(kSuccess), 0,
             Header("Heath") + PeriodCount(1) + Period(2016, 3, 3, 2016, 3, 3) + Header("Fen") +
                 PeriodCount(1) + Period(2016, 4, 4, 2016, 4, 4) + Header("Pond") + PeriodCount(1) +
                 Period(2016, 1, 10, 2016, 1, 10)});
}

}  // namespace
}  // namespace quill::e2e
