/*
 * Gathers written bytes in a buffer and sends full blocks to the file, through a second thread
 * where there are threads. Write fills the buffer, PassBlock swaps it with a free block of the
 * ring, and WriteBlocks writes the blocks in the order passed. The thread leaves its errno in
 * failure_, which later calls return. Finish has to be called for the held bytes to reach the
 * file; destruction without it drops them.
 */
#include "quill/system/file_writer.h"

#include <fcntl.h>

#include <cerrno>
#include <system_error>
#include <utility>

#include "base/stable_storage.h"

namespace quill {
namespace {

constexpr std::size_t kBufferSize = std::size_t{1} << 20;
// Bytes written between two hints to start writing them back to disk.
[[maybe_unused]] constexpr std::size_t kWriteBackStep = std::size_t{32} << 20;

}  // namespace

FileWriter::FileWriter(std::FILE* file) : file_(file) { buffer_.reserve(kBufferSize); }

FileWriter::~FileWriter() { Abandon(); }

void FileWriter::Abandon() {
#ifndef QUILL_WITHOUT_THREADS
  // The thread writes to file_, so it must have ended before the file is closed; blocks still
  // waiting in the ring are dropped.
  if (thread_.joinable()) {
    ring_->Stop();
    thread_.join();
  }
#endif
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
}

int FileWriter::Write(std::string_view bytes) {
  // A block goes out only when more bytes arrive than fit: with 1,048,000 held and 1,000 to add,
  // 576 fill the block and 424 start the next. A file of exactly 1 MiB thus never starts the
  // thread.
  while (buffer_.size() + bytes.size() > kBufferSize) {
    const std::size_t room = kBufferSize - buffer_.size();
    buffer_.append(bytes.substr(0, room));
    bytes.remove_prefix(room);
    if (const int error = PassBlock(); error != 0) return error;
  }
  buffer_.append(bytes);
  return 0;
}

#ifndef QUILL_WITHOUT_THREADS

int FileWriter::PassBlock() {
  if (const int error = TakeFailure(); error != 0) return error;
  if (!thread_.joinable() && !alone_) {
    try {
      ring_ = std::make_unique<BlockRing<Block, 2>>();
      thread_ = std::thread([this] { WriteBlocks(); });
    } catch (const std::system_error&) {
      alone_ = true;
    }
  }
  if (alone_) {
    const int error = WriteOut(buffer_);
    buffer_.clear();
    return error;
  }
  Block* block = ring_->TakeFree();
  std::swap(block->bytes, buffer_);
  ring_->PassFilled(block);
  buffer_.clear();
  buffer_.reserve(kBufferSize);
  return 0;
}

void FileWriter::WriteBlocks() {
  for (;;) {
    Block* block = ring_->TakeFilled();
    if (block == nullptr) return;
    const bool last = block->bytes.empty();
    // After a failure blocks are still taken and given back, unwritten, so that the filling side
    // does not wait for a free one for good.
    if (TakeFailure() == 0) {
      if (const int error = WriteOut(block->bytes); error != 0) {
        failure_.store(error, std::memory_order_release);
      }
    }
    block->bytes.clear();
    ring_->GiveBack(block);
    if (last) return;
  }
}

int FileWriter::WriteHeld() {
  if (thread_.joinable()) {
    // What is held, then an empty block that ends the thread.
    const int error = buffer_.empty() ? 0 : PassBlock();
    Block* block = ring_->TakeFree();
    block->bytes.clear();
    ring_->PassFilled(block);
    thread_.join();
    ring_.reset();
    if (error != 0) return error;
    if (const int failure = TakeFailure(); failure != 0) return failure;
  }
  const int error = WriteOut(buffer_);
  buffer_.clear();
  return error;
}

#else

int FileWriter::PassBlock() {
  const int error = WriteOut(buffer_);
  buffer_.clear();
  return error;
}

int FileWriter::WriteHeld() { return PassBlock(); }

#endif

int FileWriter::WriteOut(std::string_view bytes) {
  if (bytes.empty()) return 0;
  errno = 0;
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
    return errno != 0 ? errno : EIO;
  }
#ifdef __linux__
  // Only a hint: the flush in Finish still makes sure of every byte.
  unhinted_ += bytes.size();
  if (unhinted_ >= kWriteBackStep) {
    // The hint reaches only bytes that have left stdio's buffer, so that is flushed first.
    if (std::fflush(file_) == 0) {
      sync_file_range(fileno(file_), static_cast<off_t>(hinted_), static_cast<off_t>(unhinted_),
                      SYNC_FILE_RANGE_WRITE);
    }
    hinted_ += unhinted_;
    unhinted_ = 0;
  }
#endif
  return 0;
}

int FileWriter::Finish() {
  if (const int error = WriteHeld(); error != 0) return error;
  if (const int error = FlushToStableStorage(file_); error != 0) return error;
  std::FILE* file = file_;
  // Cleared before fclose, since the stream is gone even when closing fails and the destructor
  // must not close it again.
  file_ = nullptr;
  errno = 0;
  if (std::fclose(file) != 0) return errno != 0 ? errno : EIO;
  return 0;
}

}  // namespace quill
