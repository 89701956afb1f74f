#include "catalogue/catalogue_lines.h"

#include <cstring>

namespace quill {

CatalogueLines::CatalogueLines(CatalogueSource& source) : source_(source), buffer_(kBlockSize) {}

void CatalogueLines::Restart() {
  source_.Rewind();
  begin_ = 0;
  end_ = 0;
  at_end_of_file_ = false;
}

// Moves the unfinished line to the front of the buffer (growing the buffer
// when that line fills it) and reads the next block behind it. Returns false
// when the file has no more bytes.
bool CatalogueLines::FillBuffer() {
  if (at_end_of_file_) return false;
  const std::size_t pending = end_ - begin_;
  if (begin_ > 0) {
    if (pending > 0) std::memmove(buffer_.data(), buffer_.data() + begin_, pending);
    begin_ = 0;
    end_ = pending;
  }
  if (buffer_.size() - end_ < kBlockSize / 2) buffer_.resize(buffer_.size() * 2);
  const std::size_t got = source_.ReadSome(buffer_.data() + end_, buffer_.size() - end_);
  if (got == 0) {
    at_end_of_file_ = true;
    return false;
  }
  end_ += got;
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
