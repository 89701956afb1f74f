#pragma once

#include <array>
#include <cstddef>
#include <deque>

// The standard library of the Windows build (MinGW-w64's win32 thread
// model) has no threads; there, work that would go to a thread of its own
// is done in place.
#if defined(__GLIBCXX__) && !defined(_GLIBCXX_HAS_GTHREADS)
#define QUILL_WITHOUT_THREADS 1
#else
#include <condition_variable>
#include <mutex>
#include <thread>
#endif

namespace quill {

#ifndef QUILL_WITHOUT_THREADS
// A few blocks handed between two threads in turn: one fills a free block
// and passes it on, the other takes the filled blocks in the order they
// were passed and gives each back when it is done with it. Either side
// waits while there is nothing for it; Stop wakes both for good.
template <typename Block, std::size_t kCount = 3>
class BlockRing {
 public:
  BlockRing() {
    for (Block& block : blocks_) free_.push_back(&block);
  }
  BlockRing(const BlockRing&) = delete;
  BlockRing& operator=(const BlockRing&) = delete;

  // A free block, or nullptr once stopped.
  Block* TakeFree() { return Take(free_); }
  void PassFilled(Block* block) { Give(filled_, block); }
  // The next filled block, or nullptr once stopped.
  Block* TakeFilled() { return Take(filled_); }
  void GiveBack(Block* block) { Give(free_, block); }
  void Stop() {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      stopped_ = true;
    }
    changed_.notify_all();
  }

 private:
  Block* Take(std::deque<Block*>& from) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return stopped_ || !from.empty(); });
    if (stopped_) return nullptr;
    Block* block = from.front();
    from.pop_front();
    return block;
  }
  void Give(std::deque<Block*>& to, Block* block) {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      to.push_back(block);
    }
    changed_.notify_all();
  }

  std::array<Block, kCount> blocks_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Block*> free_;
  std::deque<Block*> filled_;
  bool stopped_ = false;
};
#endif

}  // namespace quill
