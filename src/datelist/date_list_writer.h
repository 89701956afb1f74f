#pragma once

#include <memory>
#include <vector>

#include "base/date_list_sink.h"
#include "catalogue/catalogue_record.h"
#include "datelist/date_list_format.h"
#include "dates/cut_periods.h"

namespace quill {

class Folder;

// The date list (date_list_format.h), open from CreateDateList to CloseDateList. Lines are
// composed in a large buffer and handed to the file a block at a time. When a
// write or the closing fails, the partly written file is removed before the
// failure goes on, and the diagnostic says so; a writer destroyed before the
// list was closed leaves no file either, since its sink removes it.
class DateListWriter {
 public:
  explicit DateListWriter(std::unique_ptr<DateListSink> sink);
  ~DateListWriter();
  DateListWriter(const DateListWriter&) = delete;
  DateListWriter& operator=(const DateListWriter&) = delete;

  // The location's header line.
  void WriteLocationHeader(const NameField& name);
  // The period count, then one line per period.
  void WritePeriodBlock(const PeriodList& list);
  // Writes what is buffered, puts the file on stable storage and closes it:
  // the list is on disk before the run reports success.
  void CloseDateList();

 private:
  static constexpr std::size_t kBufferSize = 1 << 20;
  static constexpr std::size_t kLongestLine = kHeaderLength + kDateListLineEnd.size();

  char* MakeRoom(std::size_t bytes);
  // Runs `step`, a write or the closing; when it fails, the list cut short
  // is removed and the failure goes on, saying so. The one place on the way
  // from a fatal condition to MAIN where a FatalError is caught.
  template <typename Step>
  void RemovingOnFailure(Step&& step);
  void Flush();

  std::unique_ptr<DateListSink> sink_;
  std::vector<char> buffer_;
  std::size_t used_ = 0;
};

// Creates the date list in `folder`, empty; throws FatalError when it cannot.
std::unique_ptr<DateListWriter> CreateDateList(Folder& folder);

}  // namespace quill
