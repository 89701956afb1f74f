#pragma once

namespace quill {

inline constexpr int kQuillSuccess = 0;
inline constexpr int kQuillFailure = 1;  // bad input, or the work failed
inline constexpr int kQuillUsage = 2;    // the command line cannot be run

}  // namespace quill
