// The floor of the benchmarks: the least that any program doing the date
// list's job must spend. It reads "AllPictures.txt" of the working folder
// front to back twice, in large blocks, the way the program's two passes do,
// and counts the line feeds of each pass with memchr. It parses nothing and
// keeps nothing.
//
// It reads the way the fastest reader reads. The kernel copies each block
// out of the page cache, and on AMD EPYC (Zen 3) processors that copy takes
// three to five times as long when the buffer lies a few bytes past the
// place that the file's bytes have in their page, as a buffer from the heap
// does, which begins 16 bytes into a page. So the buffer begins on a page,
// and the blocks, a whole number of pages each, keep the file's bytes and
// the buffer's at the same place in their pages.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

namespace {

// The block size of the program's catalogue reader.
constexpr std::size_t kBlockSize = 256 * 1024;
constexpr std::size_t kPageSize = 4096;

struct PageAlignedDelete {
  void operator()(char* buffer) const { ::operator delete (buffer, std::align_val_t{kPageSize}); }
};
using PageAlignedBuffer = std::unique_ptr<char, PageAlignedDelete>;

std::uint64_t CountLines(int file, char* buffer) {
  std::uint64_t lines = 0;
  for (;;) {
    const ssize_t got = read(file, buffer, kBlockSize);
    if (got < 0) {
      if (errno == EINTR) continue;
      std::perror("floor_read: read");
      return UINT64_MAX;
    }
    if (got == 0) return lines;
    const char* at = buffer;
    const char* end = at + got;
    while (const void* feed = std::memchr(at, '\n', static_cast<std::size_t>(end - at))) {
      ++lines;
      at = static_cast<const char*>(feed) + 1;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  const char* name = argc > 1 ? argv[1] : "AllPictures.txt";
  const int file = open(name, O_RDONLY);
  if (file < 0) {
    std::fprintf(stderr, "floor_read: cannot open %s: %s\n", name, std::strerror(errno));
    return 1;
  }
  const PageAlignedBuffer buffer(
      static_cast<char*>(::operator new (kBlockSize, std::align_val_t{kPageSize})));
  const std::uint64_t first = CountLines(file, buffer.get());
  if (first == UINT64_MAX || lseek(file, 0, SEEK_SET) != 0) return 1;
  const std::uint64_t second = CountLines(file, buffer.get());
  if (second == UINT64_MAX) return 1;
  close(file);
  std::printf("%llu %llu\n", static_cast<unsigned long long>(first),
              static_cast<unsigned long long>(second));
  return 0;
}
