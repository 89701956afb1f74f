#include "datelist/date_list_writer.h"

#include <array>
#include <cstring>
#include <string_view>
#include <utility>

#include "base/fatal_error.h"
#include "base/folder.h"
#include "datelist/integer_field.h"

namespace quill {
namespace {

constexpr std::string_view kHeaderZeros = " 000000 0000000 0000";
constexpr std::size_t kPeriodLineLength = 21;

char* EndLine(char* at) {
  at[0] = '\r';
  at[1] = '\n';
  return at + 2;
}

}  // namespace

DateListWriter::DateListWriter(std::unique_ptr<DateListSink> sink)
    : sink_(std::move(sink)), buffer_(kBufferSize) {}

DateListWriter::~DateListWriter() = default;

void DateListWriter::RemoveAndFail(const FatalError& failure) {
  const bool removed = sink_->Discard();
  throw FatalError(std::string(failure.what()) +
                   (removed ? "; the incomplete DateList.txt was removed"
                            : "; the incomplete DateList.txt could not be removed: do not use it"));
}

void DateListWriter::Flush() {
  if (used_ == 0) return;
  try {
    sink_->Write(buffer_.data(), used_);
  } catch (const FatalError& failure) {
    RemoveAndFail(failure);
  }
  used_ = 0;
}

char* DateListWriter::MakeRoom(std::size_t bytes) {
  if (buffer_.size() - used_ < bytes) Flush();
  return buffer_.data() + used_;
}

void DateListWriter::WriteLocationHeader(const LocationName& name) {
  char* at = MakeRoom(kLongestLine);
  std::memcpy(at, name.bytes.data(), kNameWidth);
  std::memcpy(at + kNameWidth, kHeaderZeros.data(), kHeaderZeros.size());
  at = EndLine(at + kNameWidth + kHeaderZeros.size());
  used_ = static_cast<std::size_t>(at - buffer_.data());
}

void DateListWriter::WritePeriodBlock(const PeriodList& list) {
  char* at = MakeRoom(kLongestLine);
  RenderIntegerField(static_cast<std::int32_t>(list.periods.size()), 3, at);
  used_ = static_cast<std::size_t>(EndLine(at + 3) - buffer_.data());
  for (const OperatingPeriod& period : list.periods) {
    at = MakeRoom(kLongestLine);
    const std::array<std::int32_t, 6> values = {period.start_year, period.start_month,
                                                period.start_day,  period.stop_year,
                                                period.stop_month, period.stop_day};
    // (2(i4,2(1x,i2),1x)): year, blank, month, blank, day, then a blank
    // between the start and the stop date and none after the stop date.
    char* field = at;
    for (std::size_t half = 0; half < 2; ++half) {
      if (half == 1) *field++ = ' ';
      RenderIntegerField(values[half * 3], 4, field);
      field[4] = ' ';
      RenderIntegerField(values[half * 3 + 1], 2, field + 5);
      field[7] = ' ';
      RenderIntegerField(values[half * 3 + 2], 2, field + 8);
      field += 10;
    }
    used_ = static_cast<std::size_t>(EndLine(at + kPeriodLineLength) - buffer_.data());
  }
}

void DateListWriter::CloseDateList() {
  Flush();
  try {
    sink_->Close();
  } catch (const FatalError& failure) {
    RemoveAndFail(failure);
  }
}

std::unique_ptr<DateListWriter> CreateDateList(Folder& folder) {
  return std::make_unique<DateListWriter>(folder.CreateForWriting(kDateListFileName));
}

}  // namespace quill
