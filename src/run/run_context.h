#pragma once

#include <cstdint>
#include <memory>

#include "catalogue/catalogue_reader.h"
#include "catalogue/catalogue_record.h"
#include "catalogue/filing.h"
#include "catalogue/survey.h"
#include "datelist/date_list_writer.h"
#include "dates/cut_periods.h"

namespace quill {

// Every value that lives for the whole run. MakeDateList owns it;
// each stage works on it in place.
struct RunContext {
  SurveyState survey;
  CatalogueRecord record;
  std::int32_t gap_threshold = 0;
  CatalogueTables tables;
  PeriodList period_list;
  std::unique_ptr<CatalogueReader> catalogue;  // open from OpenCatalogue to CloseCatalogue
  std::unique_ptr<DateListWriter> date_list;   // open from CreateDateList to CloseDateList
};

}  // namespace quill
