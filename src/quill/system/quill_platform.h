#pragma once

namespace quill {

// Makes quill's streams byte-exact and its messages readable: standard
// input, output and error in binary mode on Windows (no CR added to a CSV's
// LF), the console shown UTF-8 there (names of places are UTF-8) with its
// own codes for redrawing a progress line, and a closed pipe reported as a
// failed write instead of ending the process by a signal.
void PrepareQuillPlatform();

}  // namespace quill
