#include "catalogue/catalogue_lines.h"

#include <cstdint>
#include <cstring>

namespace quill {

CatalogueLines::CatalogueLines(CatalogueSource& source)
    : source_(source), buffer_(kBlockSize + kPageSize) {}

void CatalogueLines::Restart() {
  source_.Rewind();
  begin_ = 0;
  end_ = 0;
  read_ = 0;
  at_end_of_file_ = false;
}

// Moves the unfinished line to the front of the buffer (growing the buffer
// when that line fills it) and reads the next block behind it. Returns false
// when the file has no more bytes.
//
// The line is put where the next read lands on the same place in its page
// as the file's next byte has in its own: the kernel copies the block out
// of the page cache, and on some processors (AMD EPYC among them) that copy
// takes three times as long when the two places differ by a few bytes.
bool CatalogueLines::FillBuffer() {
  if (at_end_of_file_) return false;
  const std::size_t pending = end_ - begin_;
  if (pending + kPageSize + kBlockSize / 2 > buffer_.size()) buffer_.resize(buffer_.size() * 2);
  const auto address = reinterpret_cast<std::uintptr_t>(buffer_.data());
  const std::size_t front = (read_ - pending - address) & (kPageSize - 1);
  if (pending > 0 && front != begin_) {
    std::memmove(buffer_.data() + front, buffer_.data() + begin_, pending);
  }
  begin_ = front;
  end_ = front + pending;
  const std::size_t got = source_.ReadSome(buffer_.data() + end_, buffer_.size() - end_);
  if (got == 0) {
    at_end_of_file_ = true;
    return false;
  }
  end_ += got;
  read_ += got;
  return true;
}

bool CatalogueLines::TakeLineAcrossBlocks(std::string_view& line) {
  // Everything from begin_ to end_ has been searched already.
  std::size_t searched = end_;
  for (;;) {
    const char* start = buffer_.data() + searched;
    const auto* feed = static_cast<const char*>(std::memchr(start, '\n', end_ - searched));
    if (feed != nullptr) {
      line = LineEndingAt(buffer_.data() + begin_, feed);
      begin_ = static_cast<std::size_t>(feed + 1 - buffer_.data());
      return true;
    }
    const std::size_t searched_bytes = end_ - begin_;
    if (!FillBuffer()) {
      if (end_ == begin_) return false;
      // The last line of a file without a final line end. A carriage return
      // standing last in the file is an ordinary byte of that line.
      line = std::string_view(buffer_.data() + begin_, end_ - begin_);
      begin_ = end_;
      return true;
    }
    searched = begin_ + searched_bytes;
  }
}

}  // namespace quill
