#pragma once

#include <string>

namespace quill::test_support {

// Small media files laid out as cameras write them, made byte by byte
// (far faster than setting tags with ExifTool, and with tags ExifTool does
// not write), for the tests of quill's photos and for the photos benchmark.

// The bytes of a JPEG with one grey pixel and no metadata: the smallest
// file that ExifTool reads and writes tags into as a JPEG.
std::string MinimalJpeg();

// What the EXIF block of a picture holds; an empty field is left out.
struct ExifFields {
  std::string make;                // IFD0 Make: "RECONYX", "Bushnell", "Apple"
  std::string model;               // IFD0 Model
  std::string date_time_original;  // "2019:05:03 10:00:00"
  std::string create_date;         // EXIF DateTimeDigitized, ExifTool's CreateDate
  std::string maker_note;          // the bytes of the camera's MakerNote
};

// MinimalJpeg with an APP1 EXIF block (little-endian TIFF) right after its
// start: IFD0 with Make, Model and the pointer to the EXIF IFD, which holds
// DateTimeOriginal, CreateDate and the MakerNote.
std::string ExifJpeg(const ExifFields& fields);

// The maker note of a Reconyx HyperFire camera (HC500, HC600, PC900), whose
// binary data holds the time the camera took the picture (ExifTool's
// MakerNotes:DateTimeOriginal); `date` is "2019:05:03 10:00:00".
std::string ReconyxHyperFireMakerNote(const std::string& date);

// An AVI video as trail cameras write them (Bushnell among them): a RIFF
// file whose header list holds the main AVI header and an IDIT chunk with
// the time the clip was taken ("MON MAY 03 10:00:00 2019"), which ExifTool
// reports as DateTimeOriginal, then a list of movie data.
std::string AviWithIdit(const std::string& idit);

// An MP4 video with one video track and no frames, whose movie and track
// headers hold `seconds` since 1904 as their creation time (0 for a camera
// that left them unset, which ExifTool reports as "0000:00:00 00:00:00"),
// and its media data before its movie box when `data_first`, as phones
// write a clip while they film it.
std::string Mp4(unsigned long long seconds, bool data_first);

}  // namespace quill::test_support
