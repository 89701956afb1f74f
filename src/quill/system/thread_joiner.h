#pragma once

#include <functional>

#include "quill/system/block_ring.h"

#ifndef QUILL_WITHOUT_THREADS
#include <system_error>
#include <thread>
#endif

namespace quill {

// Does a piece of work on a thread of its own where the system has one to
// give, in place otherwise; joins the thread when it goes out of scope,
// however that happens.
class ThreadJoiner {
 public:
  ThreadJoiner() = default;
  ~ThreadJoiner() { Join(); }
  ThreadJoiner(const ThreadJoiner&) = delete;
  ThreadJoiner& operator=(const ThreadJoiner&) = delete;
#ifndef QUILL_WITHOUT_THREADS
  void Start(const std::function<void()>& work) {
    try {
      thread_ = std::thread(work);
    } catch (const std::system_error&) {
      work();
    }
  }
  void Join() {
    if (thread_.joinable()) thread_.join();
  }

 private:
  std::thread thread_;
#else
  void Start(const std::function<void()>& work) { work(); }
  void Join() {}
#endif
};

}  // namespace quill
