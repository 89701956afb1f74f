#pragma once

namespace quill {

// The number of processors this process may run on (at least 1): those of
// its CPU affinity where the system has one, all the system's otherwise.
unsigned CountProcessors();

}  // namespace quill
