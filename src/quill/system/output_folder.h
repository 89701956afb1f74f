#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "base/unfinished_files.h"
#include "quill/system/output_file.h"

namespace quill {

// A folder that users keep, made whole or not at all. It is built under a
// temporary name beside it (".NAME.part-<process>-<number>"), each of its
// files and folders flushed to stable storage, and Finish puts it in the
// place of `path`. Until then an earlier folder of that name stays as it
// was; it is replaced only with `force` (--force): moved aside, the new one
// put in its place, and then removed. A run that fails, ends without Finish
// or is stopped from outside removes the temporary folder with all it holds
// (and a stop that comes while the earlier folder is being removed removes
// the rest of it).
class OutputFolder {
 public:
  // Throws FatalError when something is at `path` and `force` is false, and
  // when the temporary folder cannot be made.
  OutputFolder(std::filesystem::path path, bool force);
  ~OutputFolder();
  OutputFolder(const OutputFolder&) = delete;
  OutputFolder& operator=(const OutputFolder&) = delete;

  // Makes the folder at `relative` in the folder, and those on its way.
  void CreateFolder(const std::filesystem::path& relative);
  // A new file at `relative` in the folder, the folders on its way made.
  // Its Finish flushes it to stable storage; messages name it by its path
  // in the folder as it will be named.
  std::unique_ptr<ByteSink> CreateFile(const std::filesystem::path& relative);
  // Copies the file at `from` (its links followed) to `relative` in the
  // folder, byte for byte.
  void CopyFile(const std::filesystem::path& from, const std::filesystem::path& relative);

  // Everything is written: flushes the folders to stable storage and puts
  // the folder in place.
  void Finish();

 private:
  void RemoveTemporary();

  std::filesystem::path path_;
  std::filesystem::path temporary_;
  UnfinishedFile unfinished_;  // the temporary folder, until it is in place
  bool force_;
  bool finished_ = false;
  std::vector<std::filesystem::path> folders_;  // made in the temporary folder, in order
};

}  // namespace quill
