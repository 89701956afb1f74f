/*
 * Builds small picture and film files in memory, byte by byte, with the dates a caller wants to
 * find in them. Each format is put together from the inside out: a payload is finished first, then
 * wrapped by a helper that writes its size, so no length has to be corrected later. Only the link
 * from the first TIFF directory to the EXIF directory needs two passes. JPEG markers and MP4 boxes
 * use big-endian numbers, while the TIFF data and AVI chunks here are little-endian, so the two
 * append helpers must not be swapped.
 */
#include "camera_files.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace quill::test_support {
namespace {

// Writes the lowest `size` bytes, highest first: 0x1234 in two bytes gives 12 34. Higher bits are
// dropped without notice, and a size above 4 would shift by 32 or more, which is undefined for
// this type.
void AppendBigEndian(std::string& bytes, std::uint32_t value, int size) {
  for (int shift = (size - 1) * 8; shift >= 0; shift -= 8) {
    bytes += static_cast<char>((value >> shift) & 0xFFU);
  }
}

// The same rules with the lowest byte first: 0x1234 in two bytes gives 34 12.
void AppendLittleEndian(std::string& bytes, std::uint32_t value, int size) {
  for (int shift = 0; shift < size * 8; shift += 8) {
    bytes += static_cast<char>((value >> shift) & 0xFFU);
  }
}

// An ISO base media box (MP4, QuickTime).
std::string Box(const char* type, const std::string& payload) {
  std::string box;
  // The size includes the 8 bytes of size and type, so an empty box has size 8. The type must have
  // exactly four characters, or everything after it shifts.
  AppendBigEndian(box, static_cast<std::uint32_t>(8 + payload.size()), 4);
  box += type;
  return box + payload;
}

// A box with a version and flags before its payload.
std::string FullBox(const char* type, std::uint32_t flags, const std::string& payload) {
  std::string head;
  // Version and flags share one word with the version in the top byte, so the small values passed
  // here all mean version 0.
  AppendBigEndian(head, flags, 4);
  return Box(type, head + payload);
}

std::string Words(std::initializer_list<std::uint32_t> words) {
  std::string bytes;
  for (const std::uint32_t word : words) AppendBigEndian(bytes, word, 4);
  return bytes;
}

// A RIFF chunk, padded to an even length.
std::string Chunk(std::string_view type, const std::string& payload) {
  std::string chunk(type);
  // Unlike a box, a chunk counts neither its 8-byte head nor the padding: 5 bytes of payload are
  // stored with size 5 and take 14 bytes in all.
  AppendLittleEndian(chunk, static_cast<std::uint32_t>(payload.size()), 4);
  chunk += payload;
  if (payload.size() % 2 != 0) chunk += '\0';
  return chunk;
}

// One entry of a TIFF image file directory, and its value.
struct IfdEntry {
  std::uint16_t tag;
  std::uint16_t type;  // 2 ASCII, 4 LONG, 7 UNDEFINED
  std::string value;   // for ASCII with its terminating NUL
};

constexpr std::uint16_t kAscii = 2;
constexpr std::uint16_t kLong = 4;
constexpr std::uint16_t kUndefined = 7;

// The NUL becomes part of the string and so of the count written in the directory, as TIFF
// requires for ASCII values.
std::string AsciiValue(const std::string& text) { return text + '\0'; }

// An IFD that starts at `offset` in the TIFF data, with its values that do
// not fit in four bytes after it; entries sorted by tag.
std::string Ifd(const std::vector<IfdEntry>& entries, std::uint32_t offset) {
  std::string directory;
  std::string values;
  // The values start after the 2-byte count, 12 bytes for each entry and the 4-byte link: one
  // entry at offset 8 puts them at 8 + 2 + 12 + 4 = 26.
  const auto values_at = static_cast<std::uint32_t>(offset + 2 + 12 * entries.size() + 4);
  AppendLittleEndian(directory, static_cast<std::uint32_t>(entries.size()), 2);
  for (const IfdEntry& entry : entries) {
    AppendLittleEndian(directory, entry.tag, 2);
    AppendLittleEndian(directory, entry.type, 2);
    // The count is in units of the type, not in bytes: a LONG takes four bytes, the other two
    // types one each.
    const auto count = static_cast<std::uint32_t>(entry.type == kLong ? entry.value.size() / 4
                                                                      : entry.value.size());
    AppendLittleEndian(directory, count, 4);
    // A value of up to four bytes sits in the entry itself, filled up with NULs. A longer one is
    // replaced by its offset from the start of the TIFF data.
    if (entry.value.size() <= 4) {
      directory += entry.value + std::string(4 - entry.value.size(), '\0');
    } else {
      AppendLittleEndian(directory, values_at + static_cast<std::uint32_t>(values.size()), 4);
      values += entry.value;
      // Keeps the next value on an even offset, and also the directory that ExifJpeg places after
      // this one.
      if (values.size() % 2 != 0) values += '\0';
    }
  }
  AppendLittleEndian(directory, 0, 4);  // no next IFD
  return directory + values;
}

std::string LongValue(std::uint32_t value) {
  std::string bytes;
  AppendLittleEndian(bytes, value, 4);
  return bytes;
}

}  // namespace

std::string MinimalJpeg() {
  // The array has a fixed size: dropping a byte from the list would not stop the build but leave a
  // zero at the end.
  static constexpr std::array<unsigned char, 141> kBytes = {
      0xff, 0xd8, 0xff, 0xdb, 0x00, 0x43, 0x00, 0x10, 0x0b, 0x0c, 0x0e, 0x0c, 0x0a, 0x10, 0x0e,
      0x0d, 0x0e, 0x12, 0x11, 0x10, 0x13, 0x18, 0x28, 0x1a, 0x18, 0x16, 0x16, 0x18, 0x31, 0x23,
      0x25, 0x1d, 0x28, 0x3a, 0x33, 0x3d, 0x3c, 0x39, 0x33, 0x38, 0x37, 0x40, 0x48, 0x5c, 0x4e,
      0x40, 0x44, 0x57, 0x45, 0x37, 0x38, 0x50, 0x6d, 0x51, 0x57, 0x5f, 0x62, 0x67, 0x68, 0x67,
      0x3e, 0x4d, 0x71, 0x79, 0x70, 0x64, 0x78, 0x5c, 0x65, 0x67, 0x63, 0xff, 0xc0, 0x00, 0x0b,
      0x08, 0x00, 0x01, 0x00, 0x01, 0x01, 0x01, 0x11, 0x00, 0xff, 0xc4, 0x00, 0x14, 0x00, 0x01,
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
      0x00, 0xff, 0xc4, 0x00, 0x14, 0x10, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xff, 0xda, 0x00, 0x08, 0x01, 0x01, 0x00,
      0x00, 0x3f, 0x00, 0x3f, 0xff, 0xd9};
  return {kBytes.begin(), kBytes.end()};
}

// Empty fields are left out. Ifd writes entries in the order given, so they are added here by
// rising tag, and a new field has to go in at its place. The EXIF directory is written even when
// it has no entries.
std::string ExifJpeg(const ExifFields& fields) {
  std::vector<IfdEntry> exif;
  if (!fields.date_time_original.empty()) {
    exif.push_back({0x9003, kAscii, AsciiValue(fields.date_time_original)});
  }
  if (!fields.create_date.empty()) exif.push_back({0x9004, kAscii, AsciiValue(fields.create_date)});
  if (!fields.maker_note.empty()) exif.push_back({0x927C, kUndefined, fields.maker_note});
  std::vector<IfdEntry> first;
  if (!fields.make.empty()) first.push_back({0x010F, kAscii, AsciiValue(fields.make)});
  if (!fields.model.empty()) first.push_back({0x0110, kAscii, AsciiValue(fields.model)});
  // IFD0 after the 8-byte header, the EXIF IFD after it: its offset is
  // known once IFD0 is laid out with a placeholder of the same size.
  first.push_back({0x8769, kLong, LongValue(0)});
  // With neither make nor model the first directory takes 2 + 12 + 4 = 18 bytes, so the EXIF
  // directory starts at 26.
  const std::uint32_t exif_at = 8 + static_cast<std::uint32_t>(Ifd(first, 8).size());
  first.back().value = LongValue(exif_at);
  // The length is given because the literal contains NULs, which would otherwise cut it short. The
  // 8 in the header is the offset of the first directory and must match the one passed to Ifd.
  const std::string tiff = std::string("II*\0\x08\0\0\0", 8) + Ifd(first, 8) + Ifd(exif, exif_at);
  std::string app1 = "\xff\xe1";
  // The length counts its own two bytes and the 6-byte EXIF mark, but not the segment marker. It
  // has only 16 bits, so the TIFF data must stay within 65527 bytes.
  AppendBigEndian(app1, static_cast<std::uint32_t>(2 + 6 + tiff.size()), 2);
  app1 += std::string("Exif\0\0", 6) + tiff;
  const std::string jpeg = MinimalJpeg();
  // The segment goes in right after the two-byte start marker; the rest of the picture follows
  // unchanged.
  return jpeg.substr(0, 2) + app1 + jpeg.substr(2);
}

std::string ReconyxHyperFireMakerNote(const std::string& date) {
  // int16u little-endian words: 0x00 the version 0xf101, 0x01-0x03 the
  // firmware version (3 ...), 0x0b-0x10 seconds, minutes, hours, month,
  // day and year of the picture.
  std::array<std::uint32_t, 0x60> words{};
  words[0x00] = 0xf101;
  words[0x01] = 3;
  // Reads digits at fixed places of a date such as 2016:03:05 07:08:09, whatever the separators:
  // 2016 goes to word 0x10, 3 to 0x0e and 5 to 0x0f. Text that is too short or has no digits there
  // makes substr or stoul throw.
  const auto number = [&date](std::size_t at, std::size_t length) {
    return static_cast<std::uint32_t>(std::stoul(date.substr(at, length)));
  };
  words[0x0b] = number(17, 2);
  words[0x0c] = number(14, 2);
  words[0x0d] = number(11, 2);
  words[0x0e] = number(5, 2);
  words[0x0f] = number(8, 2);
  words[0x10] = number(0, 4);
  std::string bytes;
  // Words that were not set stay zero, and the note always has 96 * 2 = 192 bytes.
  for (const std::uint32_t word : words) AppendLittleEndian(bytes, word, 2);
  return bytes;
}

std::string AviWithIdit(const std::string& idit) {
  // The main AVI header: 56 bytes, one stream, 1x1 frames.
  std::string main_header;
  for (const std::uint32_t value : {33333U, 0U, 0U, 0U, 1U, 0U, 1U, 0U, 1U, 1U, 0U, 0U, 0U, 0U}) {
    AppendLittleEndian(main_header, value, 4);
  }
  // The date chunk lies inside the header list, next to the main header. Its text gets a line feed
  // and a NUL, both counted in its size.
  const std::string header_list =
      Chunk("LIST", "hdrl" + Chunk("avih", main_header) + Chunk("IDIT", idit + "\n" + '\0'));
  const std::string movie_list = Chunk("LIST", "movi" + Chunk("00dc", std::string(16, '\0')));
  return Chunk("RIFF", "AVI " + header_list + movie_list);
}

// The seconds are stored as given; MP4 counts them from the start of 1904, so a caller with a Unix
// time has to convert it first.
std::string Mp4(unsigned long long seconds, bool data_first) {
  // Version 0 headers have 32-bit times, so larger values lose their upper bits: 4294967301
  // becomes 5.
  const auto time = static_cast<std::uint32_t>(seconds);
  // The movie, track and media headers all get this pair, so a reader finds the same date in
  // whichever it looks at.
  const std::string times = Words({time, time});  // creation and modification
  const std::string unit_matrix = Words({0x10000, 0, 0, 0, 0x10000, 0, 0, 0, 0x40000000});
  // The last word, 2, is the next free track number, as the only track has number 1. A second
  // track would have to raise it.
  const std::string movie_header =
      FullBox("mvhd", 0,
              times + Words({1000, 0, 0x10000}) + std::string("\x01\x00", 2) +
                  std::string(10, '\0') + unit_matrix + std::string(24, '\0') + Words({2}));
  const std::string track_header =
      FullBox("tkhd", 3,
              times + Words({1, 0, 0}) + std::string(8, '\0') + std::string(8, '\0') + unit_matrix +
                  Words({0x10000, 0x10000}));
  const std::string media_header = FullBox("mdhd", 0, times + Words({1000, 0, 0x55c40000}));
  const std::string handler = FullBox("hdlr", 0, Words({0}) + "vide" + std::string(13, '\0'));
  // One sample description, which the data reference of the track points to.
  const std::string sample_entry =
      Box("mp4v", std::string(6, '\0') + std::string("\x00\x01", 2) + std::string(70, '\0'));
  // The tables describe no samples and hold no file offsets, which is why the data box can stand
  // before or after the movie box without any correction.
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
  const std::string file_type = Box("ftyp", "isom" + Words({0x200}) + "isomiso2mp41");
  // Data that a phone writes while it films.
  const std::string data = Box("mdat", data_first ? std::string(64, '\0') : "");
  return data_first ? file_type + data + movie : file_type + movie + data;
}

}  // namespace quill::test_support
