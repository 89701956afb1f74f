/*
 * Lays out the date list as fixed-column lines and passes them to a sink in large blocks. Each
 * line is composed in place: MakeRoom gives the spot, the fields are filled in, and used_ then
 * moves past the line end. A location's header goes before its period block, and CloseDateList
 * comes last, since it hands over what is still buffered.
 */
#include "datelist/date_list_writer.h"

#include <cstring>
#include <string_view>
#include <utility>

#include "base/fatal_error.h"
#include "base/folder.h"
#include "datelist/integer_field.h"

namespace quill {
namespace {

// Room is asked for by the header's length, so count and period lines must be no longer, or they
// could run past the buffer.
static_assert(kPeriodLineLength <= kHeaderLength && kCountWidth <= kHeaderLength);

char* EndLine(char* at) {
  std::memcpy(at, kDateListLineEnd.data(), kDateListLineEnd.size());
  return at + kDateListLineEnd.size();
}

}  // namespace

DateListWriter::DateListWriter(std::unique_ptr<DateListSink> sink)
    : sink_(std::move(sink)), buffer_(kBufferSize) {}

DateListWriter::~DateListWriter() = default;

template <typename Step>
void DateListWriter::RemovingOnFailure(Step&& step) {
  try {
    step();
  } catch (const FatalError& failure) {
    // Discard runs before the new error is built, because its result chooses how the message ends.
    const bool removed = sink_->Discard();
    const std::string list(kDateListFileName);
    throw FatalError(std::string(failure.what()) +
                     (removed
                          ? "; the incomplete " + list + " was removed"
                          : "; the incomplete " + list + " could not be removed: do not use it"));
  }
}

void DateListWriter::Flush() {
  if (used_ == 0) return;
  RemovingOnFailure([this] { sink_->Write(buffer_.data(), used_); });
  // Reached only after a successful write; a failure leaves by the exception with used_ unchanged.
  used_ = 0;
}

char* DateListWriter::MakeRoom(std::size_t bytes) {
  if (buffer_.size() - used_ < bytes) Flush();
  // Nothing is reserved here: the caller must advance used_ after filling the line, or the next
  // line overwrites it.
  return buffer_.data() + used_;
}

void DateListWriter::WriteLocationHeader(const NameField& name) {
  char* at = MakeRoom(kLongestLine);
  std::memcpy(at, name.bytes.data(), kNameWidth);
  std::memcpy(at + kNameWidth, kHeaderZeros.data(), kHeaderZeros.size());
  at = EndLine(at + kNameWidth + kHeaderZeros.size());
  used_ = static_cast<std::size_t>(at - buffer_.data());
}

void DateListWriter::WritePeriodBlock(const PeriodList& list) {
  char* at = MakeRoom(kLongestLine);
  RenderIntegerField(static_cast<std::int32_t>(list.periods.size()), kCountWidth, at);
  used_ = static_cast<std::size_t>(EndLine(at + kCountWidth) - buffer_.data());
  for (const OperatingPeriod& period : list.periods) {
    at = MakeRoom(kLongestLine);
    std::memset(at, ' ', kPeriodLineLength);  // the blanks between the fields
    for (const PeriodField& field : kPeriodFields) {
      RenderIntegerField(period.*field.value, field.width, at + field.column);
    }
    used_ = static_cast<std::size_t>(EndLine(at + kPeriodLineLength) - buffer_.data());
  }
}

void DateListWriter::CloseDateList() {
  Flush();
  RemovingOnFailure([this] { sink_->Close(); });
}

std::unique_ptr<DateListWriter> CreateDateList(Folder& folder) {
  return std::make_unique<DateListWriter>(folder.CreateForWriting(kDateListFileName));
}

}  // namespace quill
