/*
 * Reads a deployments table into memory, names the parts each deployment is split into, and writes
 * the table's rows again with one row per part. The constructor settles the column places from the
 * header and keeps each field's raw bytes beside the values read from it; rows_ keeps the table's
 * order, blank rows included, and points into deployments_. Before Write, each deployment's cut,
 * parts and media timestamps have to be filled in through deployments(), and NameParts called once
 * the parts exist, since Write only reads them.
 */
#include "quill/packages/deployment_table.h"

#include <algorithm>

#include "base/fatal_error.h"
#include "quill/packages/camtrap_dp_tables.h"
#include "quill/pictures/catalogue_names.h"
#include "quill/pictures/source_place.h"
#include "quill/tables/csv_reader.h"
#include "quill/tables/csv_writer.h"
#include "quill/tables/table_file.h"
#include "quill/tables/table_header.h"

namespace quill {
namespace {

constexpr char kDelimiter = ',';
constexpr std::string_view kCommentsSeparator = "; ";

// The line end at the end of a record's bytes.
std::string_view LineEndOf(std::string_view record) {
  std::size_t end = record.size();
  while (end > 0 && (record[end - 1] == '\n' || record[end - 1] == '\r')) --end;
  // For "a,b\r\n" this is "\r\n"; for a last record without a line end it is empty. It is a view
  // into `record`, which must outlive it.
  return record.substr(end);
}

// "part 2 of 3, split at gaps of more than 7 days; start moved from ... to
// the first media, 19 days later" (or "taken before it"), after the
// deployment's own comment.
std::string PartComment(const Deployment& deployment, std::size_t part, std::int32_t threshold) {
  std::string comment = deployment.comments;
  // The separator goes in only after earlier text, so a deployment without a comment of its own
  // does not start with "; ".
  const auto add = [&comment](const std::string& text) {
    if (!comment.empty()) comment += kCommentsSeparator;
    comment += text;
  };
  const std::size_t parts = deployment.parts.size();
  if (parts > 1) {
    add("part " + std::to_string(part + 1) + " of " + std::to_string(parts) +
        ", split at gaps of more than " + std::to_string(threshold) + " days");
  }
  const DeploymentCut& cut = deployment.cut;
  // Only the first part can start at the deployment's start and only the last can end at its end,
  // so the other parts get no note on a moved bound. A single part is both, and may carry a note
  // for each end.
  if (part == 0 && cut.head_moved) {
    add("start moved from " + deployment.start_text + " to the first media, " +
        std::to_string(cut.head_days) + " days later");
  }
  if (part == 0 && cut.start_widened) {
    add("start moved from " + deployment.start_text + " to the first media, taken before it");
  }
  if (part + 1 == parts && cut.tail_moved) {
    add("end moved from " + deployment.end_text + " to the last media, " +
        std::to_string(cut.tail_days) + " days earlier");
  }
  if (part + 1 == parts && cut.end_widened) {
    add("end moved from " + deployment.end_text + " to the last media, taken after it");
  }
  return comment;
}

}  // namespace

DeploymentTable::DeploymentTable(const std::string& path, LocalTimes& times) : path_(path) {
  TableFile file(path);
  CsvReader reader(file, path, kDelimiter, CsvReader::Parsing::kInline,
                   CsvReader::TableBytes::kKept);
  const TableHeader header(reader);
  header_bytes_ = reader.RecordBytes();
  const std::string_view id_name = FieldsOfTable(header).deployment_id;
  const std::string_view start_name = NameOfEither(header, {"deploymentStart", "start"});
  const std::string_view end_name = NameOfEither(header, {"deploymentEnd", "end"});
  columns_.id = header.Find(id_name);
  columns_.start = header.Find(start_name);
  columns_.end = header.Find(end_name);
  // Tables of Camtrap DP before 1.0 call it "comments", as they call the
  // bounds "start" and "end".
  columns_.comments_name = start_name == "start" ? "comments" : "deploymentComments";
  // Without the column the optional stays empty, which makes Write add comments_name to the header
  // and WriteDeployment add one last field to each deployment's rows.
  if (header.Has(columns_.comments_name)) columns_.comments = header.Find(columns_.comments_name);

  while (reader.ReadRecord()) {
    if (reader.IsBlank()) {
      rows_.push_back({std::nullopt, std::string(reader.RecordBytes())});
      continue;
    }
    Deployment deployment;
    deployment.row = reader.row_number();
    deployment.id = reader.Field(columns_.id);
    const SourcePlace place{path_, deployment.row};
    // A row too short to reach the ID column ends up here too, as Field gives an empty view for
    // it.
    if (deployment.id.empty()) {
      throw FatalError(DescribePlace(place, ColumnLabel(id_name)) + ": a deployment without an ID");
    }
    if (const std::uint32_t first = ids_.Find(deployment.id); first != NameIndex::kNotFound) {
      throw FatalError(DescribePlace(place, ColumnLabel(id_name)) + ": deployment " +
                       Quoted(deployment.id) + " is given again (first in row " +
                       std::to_string(deployments_[first].row) + ")");
    }
    // The bounds are kept as text besides being parsed, because PartComment quotes a moved one as
    // the table wrote it.
    deployment.start_text = reader.Field(columns_.start);
    deployment.end_text = reader.Field(columns_.end);
    deployment.start = ReadPackageTimeField(reader, columns_.start, start_name, times);
    deployment.end = ReadPackageTimeField(reader, columns_.end, end_name, times);
    if (columns_.comments) deployment.comments = reader.Field(*columns_.comments);
    // These bytes go back out without passing through AppendCsvField, so a field that is not
    // replaced keeps its own quoting.
    for (std::size_t i = 0; i < reader.field_count(); ++i) {
      deployment.field_bytes.emplace_back(reader.FieldBytes(i));
    }
    deployment.line_end = LineEndOf(reader.RecordBytes());
    // Added before the move below takes the ID away, and once per deployment, so that the number
    // Find gives serves as a place in deployments_, as the message for a repeated ID uses it.
    ids_.Add(deployment.id);
    // Taken before the push_back, the size is the place this deployment is about to get.
    rows_.push_back({static_cast<std::uint32_t>(deployments_.size()), {}});
    deployments_.push_back(std::move(deployment));
  }
}

void DeploymentTable::NameParts() {
  for (Deployment& deployment : deployments_) {
    if (!deployment.IsSplit()) {
      // This ID is in ids_ already, so it is not added again. A deployment without media has no
      // part to name.
      if (!deployment.parts.empty()) deployment.parts.front().id = deployment.id;
      continue;
    }
    std::string passed_over;
    std::size_t number = 1;
    for (WrittenPart& part : deployment.parts) {
      // `number` runs on from part to part. With "d1_2" in the table, three parts of "d1" become
      // d1_1, d1_3 and d1_4, and passed_over holds "d1_2".
      for (;; ++number) {
        part.id = deployment.id + "_" + std::to_string(number);
        if (ids_.Find(part.id) == NameIndex::kNotFound) break;
        passed_over += (passed_over.empty() ? "" : ", ") + part.id;
      }
      // Recorded at once, so that no later part of any deployment takes the same ID. A second call
      // of NameParts would therefore find the first call's IDs taken and number past them.
      ids_.Add(part.id);
      ++number;
    }
    if (!passed_over.empty()) {
      warnings_.push_back(DescribePlace({path_, deployment.row}, "") + ": deployment " +
                          Quoted(deployment.id) + " is split into " + deployment.parts.front().id +
                          " to " + deployment.parts.back().id + ", since " + passed_over +
                          (passed_over.find(',') == std::string::npos ? " is" : " are") + " taken");
    }
  }
}

void DeploymentTable::WriteDeployment(const Deployment& deployment, std::int32_t threshold,
                                      std::string& row) const {
  const std::vector<std::string>& fields = deployment.field_bytes;
  if (!deployment.IsChanged()) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
      if (i > 0) row += kDelimiter;
      row += fields[i];
    }
    // The header gains a column at its end when the table has no comments, so an unchanged row
    // gains an empty last field.
    if (!columns_.comments) row += kDelimiter;
    row += deployment.line_end;
    return;
  }
  // A short row is lengthened to reach every column that may be rewritten: with three fields and
  // comments in column index 5, count is 6, and columns 3 and 4 come out empty unless one of them
  // is rewritten.
  std::size_t count =
      std::max({fields.size(), columns_.id + 1, columns_.start + 1, columns_.end + 1});
  if (columns_.comments) count = std::max(count, *columns_.comments + 1);
  const std::size_t parts = deployment.parts.size();
  for (std::size_t part = 0; part < parts; ++part) {
    for (std::size_t i = 0; i < count; ++i) {
      if (i > 0) row += kDelimiter;
      AppendPartField(deployment, part, i, threshold, row);
    }
    if (!columns_.comments) {
      row += kDelimiter;
      AppendCsvField(PartComment(deployment, part, threshold), row);
    }
    // The last row of a table may have no line end; the rows it becomes
    // but the last take the header's.
    const bool last = part + 1 == parts;
    row += last || !deployment.line_end.empty() ? std::string_view(deployment.line_end)
                                                : LineEndOf(header_bytes_);
  }
}

void DeploymentTable::AppendPartField(const Deployment& deployment, std::size_t part,
                                      std::size_t column, std::int32_t threshold,
                                      std::string& row) const {
  // The written parts and the parts of the cut are matched by index, so both lists must have the
  // same length and order.
  const WrittenPart& written = deployment.parts[part];
  const DeploymentPart& cut = deployment.cut.parts[part];
  if (column == columns_.id) {
    AppendCsvField(written.id, row);
  } else if (column == columns_.start && cut.starts_at_media) {
    // A bound that stays at the deployment's own fails the test on `cut` and falls through to the
    // raw bytes below.
    AppendCsvField(written.first_timestamp, row);
  } else if (column == columns_.end && cut.ends_at_media) {
    AppendCsvField(written.last_timestamp, row);
  } else if (columns_.comments && column == *columns_.comments) {
    AppendCsvField(PartComment(deployment, part, threshold), row);
  } else if (column < deployment.field_bytes.size()) {
    // Past the record's own fields nothing is appended, which leaves an empty cell between the
    // caller's delimiters.
    row += deployment.field_bytes[column];
  }
}

void DeploymentTable::Write(std::int32_t threshold, ByteSink& sink) const {
  std::string row;
  if (columns_.comments) {
    row = header_bytes_;
  } else {
    // The new name goes in before the line end: "a,b\r\n" becomes "a,b,deploymentComments\r\n".
    const std::string_view line_end = LineEndOf(header_bytes_);
    row = header_bytes_.substr(0, header_bytes_.size() - line_end.size());
    row += kDelimiter;
    row += columns_.comments_name;
    row += line_end;
  }
  for (const TableRow& table_row : rows_) {
    if (table_row.deployment) {
      WriteDeployment(deployments_[*table_row.deployment], threshold, row);
    } else {
      // A blank row goes out as it was read, without the extra delimiter even where a comments
      // column is added.
      row += table_row.bytes;
    }
    sink.Write(row);
    row.clear();
  }
}

}  // namespace quill
