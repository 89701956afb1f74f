#include "quill/system/progress.h"

#include <utility>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace quill {
namespace {

// A row takes far longer than a reading of the clock divided by this.
constexpr std::uint32_t kUpdatesBetweenClockReads = 256;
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
  for (auto at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3) {
    digits.insert(static_cast<std::size_t>(at), 1, ',');
  }
  return digits;
}

}  // namespace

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

void Progress::Redraw(std::uint64_t done) {
  countdown_ = kUpdatesBetweenClockReads;
  const auto now = std::chrono::steady_clock::now();
  if (now < next_) return;
  next_ = now + kRedrawInterval;
  std::string line = "\rquill: " + what_ + ": " + WithThousands(done) + " " + unit_;
  if (total_ > 0) line += " (" + std::to_string(done * 100 / total_) + "%)";
  line += "\x1b[K";  // clears what a longer line before left
  std::fwrite(line.data(), 1, line.size(), stream_);
  std::fflush(stream_);
  drawn_ = true;
}

void Progress::End() {
  if (!drawn_) return;
  drawn_ = false;
  std::fputs("\r\x1b[K", stream_);
  std::fflush(stream_);
}

}  // namespace quill
