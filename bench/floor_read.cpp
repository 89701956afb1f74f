// The floor of the benchmarks: the least that any program doing the date
// list's job must spend. It reads "AllPictures.txt" of the working folder
// front to back twice, in large blocks, the way the program's two passes do,
// and counts the line feeds of each pass with memchr. It parses nothing and
// keeps nothing.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// The block size of the program's catalogue reader.
constexpr std::size_t kBlockSize = 256 * 1024;

std::uint64_t CountLines(int file, std::vector<char>& buffer) {
  std::uint64_t lines = 0;
  for (;;) {
    const ssize_t got = read(file, buffer.data(), buffer.size());
    if (got < 0) {
      if (errno == EINTR) continue;
      std::perror("floor_read: read");
      return UINT64_MAX;
    }
    if (got == 0) return lines;
    const char* at = buffer.data();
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
  std::vector<char> buffer(kBlockSize);
  const std::uint64_t first = CountLines(file, buffer);
  if (first == UINT64_MAX || lseek(file, 0, SEEK_SET) != 0) return 1;
  const std::uint64_t second = CountLines(file, buffer);
  if (second == UINT64_MAX) return 1;
  close(file);
  std::printf("%llu %llu\n", static_cast<unsigned long long>(first),
              static_cast<unsigned long long>(second));
  return 0;
}
