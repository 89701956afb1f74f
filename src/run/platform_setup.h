#pragma once

namespace quill {

// Makes the process's console byte-exact and its failures reportable:
// standard input and output in binary mode (so CR LF is written once and read
// as it stands), and a closed pipe or a file-size limit reported as a failed
// write instead of ending the process by a signal.
void PreparePlatform();

// Writes a fatal diagnostic to standard error, as one line.
void WriteDiagnostic(const char* message);

}  // namespace quill
