#include "season_catalogue.h"

namespace quill::e2e {

const std::string& SeasonCatalogue() {
  static const std::string catalogue =
      Picture("North gate", "IMG_0101.JPG", "2016-03-12") +
      Picture("North gate", "IMG_0097.JPG", "2016 03 05") +
      Picture("Pond", "P1000.JPG", "2016/02/01") +
      // 32 January is 1 February: the same day number as the line above.
      Picture("Pond", "P1001.JPG", "2016 01 32") +
      Picture("North gate", "IMG_0099.JPG", "2016.03.09") +
      Picture("North gate", "IMG_0140.JPG", "2016-04-20") +
      Picture("Pond", "P0990.JPG", "2016-01-10") + Picture("Old mill", "mill_a.jpg", "2016-05-01") +
      // Year 0 makes the base year 0; the row is in no period.
      Picture("Old mill", "mill_undated.jpg", "0000-05-07") +
      Picture("", "DSC_0001.JPG", "2016-06-01") + Picture("", "DSC_0002.JPG", "2016-06-02") +
      Picture("Old mill", "mill_b.jpg", "2016-05-03") +
      Picture("Old mill", "mill_c.jpg", "2016-05-20") +
      Picture("Old mill", "mill_d.jpg", "2016-05-21") +
      Picture("North gate", "IMG_0144.JPG", "2016-04-25") +
      Picture("Harbour Lighthouse Easter", "pier_dawn.jpg", "2016-07-14") +
      // An empty line: one more picture of the blank-named location, year 0.
      "\n";
  return catalogue;
}

const std::string& SeasonDateListAt7() {
  static const std::string list =
      // In date order 03-05, 03-09, 03-12, 04-20, 04-25: one gap of 39 days.
      Header("North gate") + PeriodCount(2) + Period(2016, 3, 5, 2016, 3, 12) +
      Period(2016, 4, 20, 2016, 4, 25) +
      // The exchange sort leaves 01-10, 01-32, 02-01: 01-32 starts the
      // second period and 02-01 ends it.
      Header("Pond") + PeriodCount(2) + Period(2016, 1, 10, 2016, 1, 10) +
      Period(2016, 1, 32, 2016, 2, 1) + Header("Old mill") + PeriodCount(2) +
      Period(2016, 5, 1, 2016, 5, 3) + Period(2016, 5, 20, 2016, 5, 21) + Header("") +
      PeriodCount(1) + Period(2016, 6, 1, 2016, 6, 2) + Header("Harbour Lighthouse Easter") +
      PeriodCount(1) + Period(2016, 7, 14, 2016, 7, 14);
  return list;
}

const std::string& SeasonDateListAt30() {
  static const std::string list =
      Header("North gate") + PeriodCount(2) + Period(2016, 3, 5, 2016, 3, 12) +
      Period(2016, 4, 20, 2016, 4, 25) + Header("Pond") + PeriodCount(1) +
      Period(2016, 1, 10, 2016, 2, 1) + Header("Old mill") + PeriodCount(1) +
      Period(2016, 5, 1, 2016, 5, 21) + Header("") + PeriodCount(1) +
      Period(2016, 6, 1, 2016, 6, 2) + Header("Harbour Lighthouse Easter") + PeriodCount(1) +
      Period(2016, 7, 14, 2016, 7, 14);
  return list;
}

const std::string& EarlierDateList() {
  static const std::string list = Header("Earlier run") + PeriodCount(1) +
                                  Period(2015, 4, 1, 2015, 9, 30) + Header("Old quarry") +
                                  PeriodCount(0);
  return list;
}

}  // namespace quill::e2e
