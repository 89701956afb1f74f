/*
 * Draws and clears a single progress line while work runs. Update, in the header, counts down
 * calls and enters Redraw only at zero; Redraw sets the next countdown from the speed so far, and
 * writes the text of DescribeProgress if the redraw time has come. End wipes the line, and the
 * destructor calls it too.
 */
#include "quill/system/progress.h"

#include <cmath>
#include <utility>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace quill {
namespace {

// A row takes far longer than a reading of the clock divided by this. Slow
// work (a file that ExifTool reads) reads the clock more often, about a
// hundred times a second, so that its line is redrawn on time.
constexpr std::uint32_t kUpdatesBetweenClockReads = 256;
constexpr double kClockReadsPerSecond = 100;
constexpr std::chrono::milliseconds kFirstDelay{1000};
constexpr std::chrono::milliseconds kRedrawInterval{250};

bool StandardErrorIsTerminal() {
#ifdef _WIN32
  return _isatty(_fileno(stderr)) != 0;
#else
  return isatty(fileno(stderr)) != 0;
#endif
}

// 1234567 as "1,234,567".
std::string WithThousands(std::uint64_t value) {
  std::string digits = std::to_string(value);
  // Goes from the right, so an insertion does not shift the places still to come: 1234567 gets a
  // comma at 4, then at 1. The index is signed because fewer than three digits make it negative.
  for (auto at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3) {
    digits.insert(static_cast<std::size_t>(at), 1, ',');
  }
  return digits;
}

// 75 seconds as "1:15", 3725 as "1:02:05".
std::string ClockTime(std::uint64_t seconds) {
  const auto two_digits = [](std::uint64_t value) {
    std::string digits(2, '0');
    digits[0] = static_cast<char>('0' + value / 10);
    digits[1] = static_cast<char>('0' + value % 10);
    return digits;
  };
  // 3725 seconds are 1 hour, 62 % 60 = 2 minutes and 5 seconds.
  const std::uint64_t hours = seconds / 3600;
  const std::uint64_t minutes = seconds / 60 % 60;
  const std::string rest = two_digits(seconds % 60);
  if (hours == 0) return std::to_string(minutes) + ":" + rest;
  return std::to_string(hours) + ":" + two_digits(minutes) + ":" + rest;
}

// The rate is shown once it says something.
constexpr std::chrono::milliseconds kShortestRated{500};

}  // namespace

std::string DescribeProgress(const std::string& what, const std::string& unit, std::uint64_t done,
                             std::uint64_t total, std::chrono::steady_clock::duration elapsed) {
  std::string line = what + ": " + WithThousands(done);
  if (total == 0) return line + " " + unit;
  line +=
      " of " + WithThousands(total) + " " + unit + " (" + std::to_string(done * 100 / total) + "%)";
  const double seconds = std::chrono::duration<double>(elapsed).count();
  // With nothing done the rate would be 0, and the time left a division by it.
  if (elapsed < kShortestRated || done == 0) return line;
  const double rate = static_cast<double>(done) / seconds;
  line += ", " + WithThousands(static_cast<std::uint64_t>(std::llround(rate))) + " " + unit + "/s";
  if (done < total) {
    // 1,234 of 20,000 done in 3 seconds is a rate of about 411.3; the remaining 18,766 then take
    // about 45.6 seconds, shown as "0:46".
    const double left = static_cast<double>(total - done) / rate;
    line += ", " + ClockTime(static_cast<std::uint64_t>(std::llround(left))) + " left";
  }
  return line;
}

Progress::Progress(std::string what, std::string unit, std::uint64_t total)
    : Progress(stderr, StandardErrorIsTerminal(), kFirstDelay, std::move(what), std::move(unit),
               total) {}

Progress::Progress(std::FILE* stream, bool terminal, std::chrono::milliseconds delay,
                   std::string what, std::string unit, std::uint64_t total)
    : stream_(stream),
      shown_(terminal),
      start_(std::chrono::steady_clock::now()),
      next_(start_ + delay),
      what_(std::move(what)),
      unit_(std::move(unit)),
      total_(total) {}

Progress::~Progress() { End(); }

// The countdown is set before the early return, since Update has just brought it to 0. At 5,000
// updates a second it becomes 5000 / 100 = 50. It is kept between 1 and 256: a 0 would wrap around
// in Update's decrement and put off the next clock reading for some four billion calls.
void Progress::Redraw(std::uint64_t done) {
  const auto now = std::chrono::steady_clock::now();
  const double seconds = std::chrono::duration<double>(now - start_).count();
  const double per_read = seconds > 0 ? static_cast<double>(done) / seconds / kClockReadsPerSecond
                                      : kUpdatesBetweenClockReads;
  countdown_ = per_read >= kUpdatesBetweenClockReads ? kUpdatesBetweenClockReads
               : per_read < 1                        ? 1U
                                                     : static_cast<std::uint32_t>(per_read);
  if (now < next_) return;
  next_ = now + kRedrawInterval;
  std::string line =
      "\rquill: " + DescribeProgress(what_, unit_, done, total_, now - start_) + "\x1b[K";
  // The escape clears what a longer line before left.
  std::fwrite(line.data(), 1, line.size(), stream_);
  std::fflush(stream_);
  drawn_ = true;
}

void Progress::End() {
  // Makes a second call, such as the destructor's after an explicit End, write nothing.
  if (!drawn_) return;
  drawn_ = false;
  std::fputs("\r\x1b[K", stream_);
  std::fflush(stream_);
}

}  // namespace quill
