#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "base/byte_source.h"
#include "quill/packages/deployment_cut.h"
#include "quill/packages/deployment_table.h"
#include "quill/system/output_file.h"

namespace quill {

// The media table as the split reads it once and writes it again: each
// media in the table's order with the place of its deploymentID field's
// bytes (their distance from the end of the field before, and their size),
// its deployment and the day number of its date, 16 bytes a media. The
// table is written again from its file, read in large blocks, without
// parsing it a second time.
class MediaRows {
 public:
  // A row that only carries its distance on, where the distance from one
  // field to the next takes more than 32 bits.
  static constexpr std::uint32_t kNoDeployment = std::numeric_limits<std::uint32_t>::max();

  struct Row {
    std::uint32_t distance = 0;  // from the end of the field before (or the table's start)
    std::uint32_t size = 0;
    std::uint32_t deployment = kNoDeployment;
    std::int32_t day = 0;
  };

  // Room for about `rows` media, so that the reading need not grow.
  void Reserve(std::size_t rows) { rows_.reserve(rows); }
  // The next media: its deploymentID field's bytes, `size` of them, begin
  // `begin` bytes after the table's first; it belongs to `deployment`, on
  // the day numbered `day`.
  void Add(std::uint64_t begin, std::uint32_t size, std::uint32_t deployment, std::int32_t day) {
    std::uint64_t distance = begin - end_;
    for (; distance > kLongestDistance; distance -= kLongestDistance) {
      rows_.push_back({kLongestDistance, 0, kNoDeployment, 0});
    }
    rows_.push_back({static_cast<std::uint32_t>(distance), size, deployment, day});
    end_ = begin + size;
  }
  const std::vector<Row>& rows() const { return rows_; }

 private:
  static constexpr std::uint32_t kLongestDistance = std::numeric_limits<std::uint32_t>::max();

  std::vector<Row> rows_;
  std::uint64_t end_ = 0;  // of the last field added
};

// Writes the media table again to `sink`, from its bytes in `table` (named
// `name` in messages): every byte as it is, but the deploymentID of each
// media of a split deployment, which becomes the ID of the part that holds
// its day. On the way it gives the timestamps at `timestamps` (in the
// table's order, none twice), each as the table's field holds it.
std::vector<std::string> WriteMediaTable(ByteSource& table, const std::string& name,
                                         const MediaRows& rows,
                                         const std::vector<Deployment>& deployments,
                                         const std::vector<TimestampPlace>& timestamps,
                                         ByteSink& sink);

// The values of CSV fields given by their bytes as a table holds them
// (their quotes taken off, doubled quotes made single), read as the CSV
// reader reads them.
std::vector<std::string> ReadFieldValues(const std::vector<std::string>& fields, char delimiter);

}  // namespace quill
