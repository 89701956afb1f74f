#pragma once

namespace quill {

// The name of the environment variable that makes PauseBeforeClose wait.
inline constexpr const char* kPauseBeforeCloseVariable = "QUILLANDERBY_PAUSE_BEFORE_CLOSE";
inline constexpr int kLongestPauseBeforeClose = 60;

// Waits, before a file that users keep is closed, as many seconds as the
// environment variable QUILLANDERBY_PAUSE_BEFORE_CLOSE says (a whole number
// from 1 to 60; anything else, or none, is no wait). Both programs call it
// with every byte of such a file written and the file not yet finished, so
// that a test has the time to stop the run right there and see what the
// stop leaves. It changes no byte of what is written.
void PauseBeforeClose();

}  // namespace quill
