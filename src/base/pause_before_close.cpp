/*
 * Sleeps for the number of seconds given in the environment, or returns at once when that text is
 * unusable.
 */
#include "base/pause_before_close.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>

#ifdef _WIN32
#include <windows.h>
#else
#include <ctime>
#endif

namespace quill {

void PauseBeforeClose() {
  const char* text = std::getenv(kPauseBeforeCloseVariable);
  if (text == nullptr) return;
  const char* end = text + std::strlen(text);
  int seconds = 0;
  const auto [stop, error] = std::from_chars(text, end, seconds);
  if (error != std::errc() || stop != end || seconds < 1 || seconds > kLongestPauseBeforeClose) {
    return;
  }
#ifdef _WIN32
  Sleep(static_cast<DWORD>(seconds) * 1000U);
#else
  timespec left{seconds, 0};
  // nanosleep writes the unslept time back into left, so an interrupted wait resumes with the
  // remainder.
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
#endif
}

}  // namespace quill
