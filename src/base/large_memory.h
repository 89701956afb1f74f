#pragma once

#include <cstddef>

namespace quill {

// Memory for a table of millions of rows. A large block is laid out on the
// system's large pages where the system hands them out on request (Linux's
// transparent huge pages): a row table of 100 MiB then costs some fifty
// page faults instead of thirty thousand, and the rows written in turn to
// hundreds of places stay within the reach of the address cache. Elsewhere
// it is ordinary memory. Throws std::bad_alloc when there is none.
void* AllocateLargeMemory(std::size_t bytes);
// Gives back a block from AllocateLargeMemory of the same `bytes`.
void FreeLargeMemory(void* memory, std::size_t bytes) noexcept;

}  // namespace quill
