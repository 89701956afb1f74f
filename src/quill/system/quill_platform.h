#pragma once

namespace quill {

// Makes quill's streams byte-exact and its messages readable: standard
// input, output and error in binary mode on Windows (no CR added to a CSV's
// LF), the console shown UTF-8 there (names of places are UTF-8) with its
// own codes for redrawing a progress line, and a closed pipe reported as a
// failed write instead of ending the process by a signal.
void PrepareQuillPlatform();

// The number of processors this process may run on (at least 1): those of
// its CPU affinity where the system has one, all the system's otherwise.
unsigned CountProcessors();

}  // namespace quill
