#pragma once

namespace quill {

class Console;
class Folder;

inline constexpr int kExitSuccess = 0;
// 127 is kept as the program has always had it; it must not be "fixed" to 1.
inline constexpr int kExitFatal = 127;

// One whole run: the banner, the catalogue read twice with the question in
// between, the date list, the closing wait. Returns the exit status: 0 after
// a normal run and after the missing-catalogue message, 127 after a fatal
// end, whose diagnostic goes to `diagnostics` (standard error) alone.
int MAIN(Console& console, Folder& folder, void (*diagnostics)(const char* message));

}  // namespace quill
