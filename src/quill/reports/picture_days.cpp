/*
 * Counts a catalogue's pictures per location and day in a single pass. The counter lays out one
 * flat array from the date list's spans, is handed the records one by one, and keeps tallies of
 * those it cannot place. Report makes sense only after the last picture, and Take ends the
 * counter's use because it moves the counts out. The date list must outlive the counter, whose
 * index looks at the names inside it.
 */
#include "quill/reports/picture_days.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "base/catalogue_source.h"
#include "base/system_error.h"
#include "catalogue/catalogue_reader.h"
#include "catalogue/stdio_catalogue_source.h"
#include "quill/reports/date_list_days.h"
#include "quill/system/file_paths.h"
#include "quill/system/messages.h"
#include "quill/system/progress.h"

namespace quill {
namespace {

// Takes the field whole, padding included, so names match byte for byte; the view lives only as
// long as `name`.
std::string_view NameKey(const NameField& name) { return {name.bytes.data(), name.bytes.size()}; }

// Files each picture under its location's day, and counts those it cannot.
class PictureCounter {
 public:
  explicit PictureCounter(const DateList& list) : firsts_(list.locations.size()) {
    // There is one offset more than there are locations, so the end of each location is the start
    // of the next. Spans of 3, 0 and 5 days give the offsets 0, 3, 3 and 8, and 8 counts.
    days_.offsets.push_back(0);
    for (std::size_t i = 0; i < list.locations.size(); ++i) {
      const DateListLocation& location = list.locations[i];
      DayRange span{};
      const std::int64_t length =
          SpanOfPeriods(list.PeriodsOf(location), span) ? span.Days() : std::int64_t{0};
      // For a location without periods this is only a filler: its length of 0 makes DayOf turn
      // down every picture.
      firsts_[i] = span.first;
      days_.offsets.push_back(days_.offsets.back() + static_cast<std::size_t>(length));
      // emplace keeps an entry that is already there, so if a name occurs twice, its pictures all
      // go to the first location.
      index_.emplace(NameKey(location.name), i);
    }
    days_.counts.assign(days_.offsets.back(), 0);
  }

  void Count(const CatalogueRecord& picture) {
    // A catalogue holds a location's pictures mostly one after the other.
    if (!any_read_ || !(picture.name == last_name_)) FindLocation(picture.name);
    // A failed lookup is remembered like a successful one, so a run of pictures from one unknown
    // location searches the index once.
    if (last_ == kNone) {
      ++unknown_;
      return;
    }
    std::size_t at = 0;
    if (!DayOf(picture, last_, at)) {
      ++outside_;
      return;
    }
    ++days_.counts[at];
  }

  void Report(const std::string& shown) const {
    if (unknown_ > 0) {
      WriteMessage(shown + ": " + std::to_string(unknown_) + " pictures of " +
                   std::to_string(unknown_names_.size()) +
                   " locations that the date list does not hold are left out of the strips");
    }
    if (outside_ > 0) {
      WriteMessage(shown + ": " + std::to_string(outside_) +
                   " pictures without a calendar date, or outside the days of their location's "
                   "periods, are left out of the strips");
    }
  }

  // Leaves the counter without its arrays, so Count must not be called afterwards.
  PictureDays Take() { return std::move(days_); }

 private:
  static constexpr auto kNone = static_cast<std::size_t>(-1);

  void FindLocation(const NameField& name) {
    const auto found = index_.find(NameKey(name));
    last_ = found == index_.end() ? kNone : found->second;
    last_name_ = name;
    any_read_ = true;
    // The set stores its own copy of the name, since a view would depend on the caller's record,
    // and holds each name once however many pictures it has.
    if (last_ == kNone) unknown_names_.emplace(NameKey(name));
  }

  // Where the picture's day is counted; false when it has no calendar date
  // or lies outside its location's days.
  bool DayOf(const CatalogueRecord& picture, std::size_t location, std::size_t& at) const {
    // Checked before the casts below: a negative number would wrap when made unsigned, and the
    // date library keeps month and day in a single byte, so 257 could pass for 1.
    if (picture.year < 1 || picture.year > 9999 || picture.month < 1 || picture.month > 12 ||
        picture.day < 1 || picture.day > 31) {
      return false;
    }
    const date::year_month_day date(date::year(picture.year),
                                    date::month(static_cast<unsigned>(picture.month)),
                                    date::day(static_cast<unsigned>(picture.day)));
    // Catches days within 1 to 31 that their month does not have, such as 30 February.
    if (!date.ok()) return false;
    const std::int64_t offset = (date::sys_days(date) - firsts_[location]).count();
    const std::size_t size = days_.offsets[location + 1] - days_.offsets[location];
    // For a span of 5 days from 10 May, a picture of 12 May has offset 2 and is counted; one of 15
    // May has offset 5, equal to the size, and would land in the next location's days.
    if (offset < 0 || offset >= static_cast<std::int64_t>(size)) return false;
    at = days_.offsets[location] + static_cast<std::size_t>(offset);
    return true;
  }

  PictureDays days_;
  std::vector<date::sys_days> firsts_;
  std::unordered_map<std::string_view, std::size_t> index_;
  NameField last_name_ = NameField::Blank();
  std::size_t last_ = kNone;
  bool any_read_ = false;
  std::uint64_t unknown_ = 0;
  std::uint64_t outside_ = 0;
  std::unordered_set<std::string> unknown_names_;
};

}  // namespace

PictureDays CountPictureDays(const std::string& path, const DateList& list) {
  std::unique_ptr<CatalogueSource> source = OpenCatalogueFile(path, path);
  if (!source) FailWithSystemError(path + " cannot be opened", errno);
  CatalogueReader reader(std::move(source));
  PictureCounter counter(list);
  std::uint64_t read = 0;
  Progress progress("reading " + path, "pictures");
  CatalogueRecord record;
  reader.ReadEveryCatalogueRecord(record, [&](const CatalogueRecord& picture) {
    progress.Update(++read);
    counter.Count(picture);
  });
  progress.End();
  reader.CloseCatalogue();
  counter.Report(path);
  return counter.Take();
}

}  // namespace quill
