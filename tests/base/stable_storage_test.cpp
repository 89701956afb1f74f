#include "base/stable_storage.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>

namespace quill {
namespace {

TEST(FlushToStableStorageTest, PutsAFileOnDiskWithWhatTheLibraryStillHolds) {
  const auto path = std::filesystem::temp_directory_path() /
                    ("stable_storage_test_" + std::to_string(getpid()) + ".txt");
  std::FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  std::fputs("held in the library's buffer", file);
  EXPECT_EQ(FlushToStableStorage(file), 0);
  EXPECT_EQ(std::filesystem::file_size(path), 28U);  // handed to the system before the sync
  std::fclose(file);
  std::filesystem::remove(path);
}

// A pipe or a device cannot be synchronised, and holds nothing a power cut
// could lose: no failure.
TEST(FlushToStableStorageTest, TakesAPipeAndADeviceAsNothingToLose) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  std::FILE* pipe_end = fdopen(ends[1], "wb");
  ASSERT_NE(pipe_end, nullptr);
  EXPECT_EQ(FlushToStableStorage(pipe_end), 0);
  std::fclose(pipe_end);
  close(ends[0]);

  std::FILE* device = std::fopen("/dev/null", "wb");
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(FlushToStableStorage(device), 0);
  std::fclose(device);
}

TEST(FlushToStableStorageTest, ReportsAFailedWrite) {
  std::FILE* full = std::fopen("/dev/full", "wb");
  ASSERT_NE(full, nullptr);
  std::fputs("no room", full);
  EXPECT_EQ(FlushToStableStorage(full), ENOSPC);
  std::fclose(full);
}

// A stream whose every write fails without setting errno, as a C library
// may leave it.
ssize_t FailSilently(void* /*cookie*/, const char* /*bytes*/, std::size_t /*size*/) { return -1; }

// The flush failed, whatever errno says: it is never taken for a success.
TEST(FlushToStableStorageTest, ReportsAFailedWriteThatSetNoErrorNumber) {
  cookie_io_functions_t functions{};
  functions.write = FailSilently;
  std::FILE* silent = fopencookie(nullptr, "wb", functions);
  ASSERT_NE(silent, nullptr);
  std::fputs("lost", silent);
  errno = 0;
  EXPECT_EQ(FlushToStableStorage(silent), EIO);
  std::fclose(silent);
}

}  // namespace
}  // namespace quill
