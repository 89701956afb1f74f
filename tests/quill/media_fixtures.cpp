/*
 * Makes media files for tests in memory and has the real ExifTool write tags into files on disk.
 * The MP4 is built from the inside out: small helpers turn numbers into big-endian bytes and wrap
 * finished payloads in boxes, so each length is known when its header is written. The tagging half
 * looks for ExifTool on PATH and runs it once for a whole list of files.
 */
#include "media_fixtures.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "program_run.h"

namespace quill::media_fixtures {
namespace {

// Writes the highest byte first: 0x200 in 4 bytes becomes 00 00 02 00. The size may be at most 4,
// since a shift by 32 or more is undefined for this type.
void AppendBigEndian(std::string& bytes, std::uint32_t value, int size) {
  for (int shift = (size - 1) * 8; shift >= 0; shift -= 8) {
    bytes += static_cast<char>((value >> shift) & 0xFFU);
  }
}

// The length counts its own 8 bytes of header, so an empty payload gives 8. The type must have
// exactly four characters, hence the blank in "url ".
std::string Box(const char* type, const std::string& payload) {
  std::string box;
  AppendBigEndian(box, static_cast<std::uint32_t>(8 + payload.size()), 4);
  box += type;
  return box + payload;
}

// A box with a version and flags before its payload.
std::string FullBox(const char* type, std::uint32_t flags, const std::string& payload) {
  // Version and flags share one word, the version in the top byte; flags below 0x1000000 therefore
  // give version 0, whose times and durations are 32 bits wide.
  std::string head;
  AppendBigEndian(head, flags, 4);
  return Box(type, head + payload);
}

std::string Words(std::initializer_list<std::uint32_t> words) {
  std::string bytes;
  for (const std::uint32_t word : words) AppendBigEndian(bytes, word, 4);
  return bytes;
}

// Fixed-point ones on the diagonal: 0x10000 has 16 fraction bits, the last number 30. It is filled
// at program start, so MinimalMp4 must not be called while another source file's globals are being
// initialised.
const std::string kUnitMatrix = Words({0x10000, 0, 0, 0, 0x10000, 0, 0, 0, 0x40000000});

}  // namespace

std::string MinimalJpeg() {
  static const unsigned char kBytes[] = {
      0xff, 0xd8, 0xff, 0xdb, 0x00, 0x43, 0x00, 0x10, 0x0b, 0x0c, 0x0e, 0x0c, 0x0a, 0x10, 0x0e,
      0x0d, 0x0e, 0x12, 0x11, 0x10, 0x13, 0x18, 0x28, 0x1a, 0x18, 0x16, 0x16, 0x18, 0x31, 0x23,
      0x25, 0x1d, 0x28, 0x3a, 0x33, 0x3d, 0x3c, 0x39, 0x33, 0x38, 0x37, 0x40, 0x48, 0x5c, 0x4e,
      0x40, 0x44, 0x57, 0x45, 0x37, 0x38, 0x50, 0x6d, 0x51, 0x57, 0x5f, 0x62, 0x67, 0x68, 0x67,
      0x3e, 0x4d, 0x71, 0x79, 0x70, 0x64, 0x78, 0x5c, 0x65, 0x67, 0x63, 0xff, 0xc0, 0x00, 0x0b,
      0x08, 0x00, 0x01, 0x00, 0x01, 0x01, 0x01, 0x11, 0x00, 0xff, 0xc4, 0x00, 0x14, 0x00, 0x01,
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
      0x00, 0x00, 0x00, 0xff, 0xc4, 0x00, 0x14, 0x10, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xff, 0xda, 0x00,
      0x08, 0x01, 0x01, 0x00, 0x00, 0x3f, 0x00, 0x3f, 0xff, 0xd9};
  // Copied by range because the data holds zero bytes, at which a C string would end.
  return {std::begin(kBytes), std::end(kBytes)};
}

// One video track with no samples: the headers are complete, but there is no frame to decode.
std::string MinimalMp4() {
  const std::string times = Words({0, 0});  // creation and modification: 0, the unset clock
  // The payload is 8 + 12 + 2 + 10 + 36 + 24 + 4 = 96 bytes, 108 with the box's 12. Strings with
  // zero bytes are given their length, or they would stop at the first one. The closing 2 is the
  // next free track number, as the track below takes 1.
  const std::string movie_header =
      FullBox("mvhd", 0,
              times + Words({1000, 0, 0x10000}) + std::string("\x01\x00", 2) +
                  std::string(10, '\0') + kUnitMatrix + std::string(24, '\0') + Words({2}));
  // Flags 3 mark the track as enabled and used in the movie. Width and height are 16.16 fixed
  // point, so 0x10000 is one pixel.
  const std::string track_header =
      FullBox("tkhd", 3,
              times + Words({1, 0, 0}) + std::string(8, '\0') + std::string(8, '\0') + kUnitMatrix +
                  Words({0x10000, 0x10000}));
  const std::string media_header = FullBox("mdhd", 0, times + Words({1000, 0, 0x55c40000}));
  // The 13 zeros are 12 reserved bytes and the end of an empty name.
  const std::string handler = FullBox("hdlr", 0, Words({0}) + "vide" + std::string(13, '\0'));
  // One sample description, which the data reference of the track points to.
  const std::string sample_entry =
      Box("mp4v", std::string(6, '\0') + std::string("\x00\x01", 2) + std::string(70, '\0'));
  // All tables but the description have zero entries, so no chunk offset points into the file and
  // boxes can change size without any offset to correct.
  const std::string samples =
      Box("stbl", FullBox("stsd", 0, Words({1}) + sample_entry) + FullBox("stts", 0, Words({0})) +
                      FullBox("stsc", 0, Words({0})) + FullBox("stsz", 0, Words({0, 0})) +
                      FullBox("stco", 0, Words({0})));
  const std::string media_information = Box(
      "minf", FullBox("vmhd", 1, std::string(8, '\0')) +
                  Box("dinf", FullBox("dref", 0, Words({1}) + FullBox("url ", 1, ""))) + samples);
  const std::string movie =
      Box("moov", movie_header + Box("trak", track_header + Box("mdia", media_header + handler +
                                                                            media_information)));
  return Box("ftyp", "isom" + Words({0x200}) + "isomiso2mp41") + movie + Box("mdat", "");
}

bool ExifToolInstalled() {
  const char* path = std::getenv("PATH");
  std::istringstream folders(path != nullptr ? path : "");
  for (std::string folder; std::getline(folders, folder, ':');) {
    // Empty PATH entries are skipped, though a shell reads them as the current folder.
    if (!folder.empty() && access((folder + "/exiftool").c_str(), X_OK) == 0) return true;
  }
  return false;
}

// A failed ASSERT returns from this function only; a caller that must not go on has to check for
// the fatal failure itself.
void SetTagsWithExifTool(const std::vector<TagsToSet>& files) {
  if (files.empty()) return;
  // One command a file, in one argument file: paths are absolute, so that
  // none begins with white space, '-' or '#'.
  std::string arguments;
  for (const TagsToSet& file : files) {
    // Separates commands, so it comes before each file but the first: two files give one -execute
    // between them.
    if (!arguments.empty()) arguments += "-execute\n";
    arguments += "-overwrite_original\n";
    for (const std::string& assignment : file.assignments) arguments += assignment + "\n";
    arguments += file.file.string() + "\n";
  }
  const std::filesystem::path folder = files.front().file.parent_path();
  const std::filesystem::path list = folder / ".set-tags-arguments";
  // The unnamed stream is closed at the end of this statement, so the list is complete on disk
  // before ExifTool reads it.
  std::ofstream(list, std::ios::binary) << arguments;
  const e2e::RunOutcome outcome = e2e::RunProgram({"exiftool", "-@", list.string()}, folder, "");
  // Removed before the status is checked, so a failed run leaves no list behind.
  std::filesystem::remove(list);
  ASSERT_EQ(outcome.ExitStatus(), 0) << outcome.Describe() << ": " << outcome.diagnostics;
}

}  // namespace quill::media_fixtures
