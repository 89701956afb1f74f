#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "quill/system/block_ring.h"

namespace quill {

// The bytes of a file that quill writes, gathered into blocks of 1 MiB.
// Once a file outgrows one block, the blocks are written on a thread of
// their own, where the system has threads, while the next one is filled,
// so that the system's copying of them into the file costs the writing
// nothing; a large file's pages are started on their way to disk as it
// grows (on Linux), so that the flush to stable storage at the end finds
// little left to wait for. The owner names the file in its messages: each
// operation gives 0 or the errno of its failure (of a block written on
// the thread: at the next operation).
class FileWriter {
 public:
  // Takes `file`, open for writing bytes.
  explicit FileWriter(std::FILE* file);
  ~FileWriter();
  FileWriter(const FileWriter&) = delete;
  FileWriter& operator=(const FileWriter&) = delete;

  int Write(std::string_view bytes);
  // Writes out what is held, flushes the file to stable storage and
  // closes it.
  int Finish();
  // Closes the file as it is, after a failure.
  void Abandon();
  bool open() const { return file_ != nullptr; }

 private:
  struct Block {
    std::string bytes;
  };

  // Hands the block being filled on to be written, and takes an empty one.
  int PassBlock();
  // Writes what is held and ends the thread, if there is one.
  int WriteHeld();
  int WriteOut(std::string_view bytes);

  std::FILE* file_;
  std::string buffer_;          // the block being filled
  std::uint64_t hinted_ = 0;    // bytes on their way to disk
  std::uint64_t unhinted_ = 0;  // bytes written since
#ifndef QUILL_WITHOUT_THREADS
  void WriteBlocks();
  int TakeFailure() const { return failure_.load(std::memory_order_acquire); }

  std::unique_ptr<BlockRing<Block, 2>> ring_;  // with the thread, once there is one
  std::atomic<int> failure_{0};                // of the thread's writing
  bool alone_ = false;                         // no thread could be had
  std::thread thread_;
#endif
};

}  // namespace quill
