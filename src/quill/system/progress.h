#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

namespace quill {

// The text of a progress line: "reading media.csv: 1,234 rows"; with a
// total, "reading dates with ExifTool: 1,234 of 20,000 files (6%)", and
// once the work has run for a while, its rate and the time it has left at
// that rate: ", 412 files/s, 0:45 left".
std::string DescribeProgress(const std::string& what, const std::string& unit, std::uint64_t done,
                             std::uint64_t total, std::chrono::steady_clock::duration elapsed);

// Shows how far a long piece of work has come: one line on standard error,
// redrawn in place, when standard error is a terminal and the work has
// taken longer than a second; nothing otherwise, so that a log or a pipe
// gets only the messages. The line is cleared when the work ends.
class Progress {
 public:
  // `what` names the work ("reading media.csv"); `unit` names what is
  // counted ("rows"). `total`, when known, gives a percentage, the rate
  // and the time left.
  Progress(std::string what, std::string unit, std::uint64_t total = 0);
  // The same on any stream, taken as a terminal or not, with the delay
  // before the first line: for tests.
  Progress(std::FILE* stream, bool terminal, std::chrono::milliseconds delay, std::string what,
           std::string unit, std::uint64_t total);
  ~Progress();
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

  // `done` units are done. Cheap enough to call for every row: the clock is
  // read only now and then.
  void Update(std::uint64_t done) {
    if (!shown_ || --countdown_ != 0) return;
    Redraw(done);
  }
  // Clears the line (when one was drawn).
  void End();

 private:
  void Redraw(std::uint64_t done);

  std::FILE* stream_;
  bool shown_;
  std::chrono::steady_clock::time_point start_;
  std::chrono::steady_clock::time_point next_;
  std::string what_;
  std::string unit_;
  std::uint64_t total_;
  std::uint32_t countdown_ = 1;
  bool drawn_ = false;
};

}  // namespace quill
