#include "quill/packages/package_split.h"

#include <algorithm>
#include <initializer_list>
#include <set>
#include <string_view>
#include <system_error>

#include "base/fatal_error.h"
#include "quill/packages/camtrap_dp_tables.h"
#include "quill/packages/deployment_table.h"
#include "quill/packages/id_hashes.h"
#include "quill/packages/package_descriptor.h"
#include "quill/pictures/catalogue_names.h"
#include "quill/pictures/source_place.h"
#include "quill/system/file_paths.h"
#include "quill/system/messages.h"
#include "quill/system/output_folder.h"
#include "quill/system/progress.h"
#include "quill/tables/csv_reader.h"
#include "quill/tables/csv_writer.h"
#include "quill/tables/table_file.h"
#include "quill/tables/table_header.h"

namespace quill {
namespace {

namespace fs = std::filesystem;

constexpr char kDelimiter = ',';
// The fewest bytes a row of media or observations is taken to have, for
// the room kept for their IDs' hashes before they are read.
constexpr std::uintmax_t kShortestRow = 48;

// A table of the package, read with its bytes kept.
struct PackageTable {
  explicit PackageTable(const std::string& path)
      : file(path),
        reader(file, path, kDelimiter, CsvReader::Parsing::kAhead, CsvReader::TableBytes::kKept),
        header(reader) {}

  TableFile file;
  CsvReader reader;
  TableHeader header;
};

std::string_view NameOfEither(const TableHeader& header,
                              std::initializer_list<std::string_view> names) {
  for (const std::string_view name : names) {
    if (header.Has(name)) return name;
  }
  return *names.begin();
}

// Room for the IDs of a table of about this many bytes.
std::size_t RowsToExpect(const std::string& path) {
  std::error_code error;
  const std::uintmax_t size = fs::file_size(PathFromUtf8(path), error);
  return error ? 0 : static_cast<std::size_t>(size / kShortestRow);
}

// Where a part of the package lies below its folder.
fs::path RelativePath(const std::string& path, const std::string& folder) {
  return PathFromUtf8(path).lexically_relative(PathFromUtf8(folder)).lexically_normal();
}

// Whether `inner` is `outer` or lies inside it.
bool LiesWithin(const fs::path& inner, const fs::path& outer) {
  auto at = inner.begin();
  for (const fs::path& part : outer) {
    if (part.empty()) continue;  // a trailing separator
    if (at == inner.end() || *at != part) return false;
    ++at;
  }
  return true;
}

fs::path CanonicalPath(const fs::path& path) {
  std::error_code error;
  fs::path canonical = fs::weakly_canonical(fs::absolute(path, error), error);
  return error ? fs::absolute(path) : canonical;
}

// DIR may not be PACKAGE, lie inside it, or hold it: a copy of a folder
// into itself never ends, and --force would remove the package.
void CheckOutputPlace(const fs::path& output, const std::string& folder) {
  const fs::path package = CanonicalPath(PathFromUtf8(folder));
  const fs::path place = CanonicalPath(output);
  const std::string shown = Utf8FromPath(output);
  if (place == package) {
    throw FatalError(shown + " is the package itself: the split package must be written elsewhere");
  }
  if (LiesWithin(place, package)) {
    throw FatalError(shown + " lies inside the package " + folder +
                     ": the split package must be written elsewhere");
  }
  if (LiesWithin(package, place)) {
    throw FatalError(shown + " holds the package " + folder +
                     ": the split package must be written elsewhere");
  }
}

[[noreturn]] void RefuseDate(const CsvReader& reader, std::string_view column, DateVerdict verdict,
                             std::string_view text) {
  throw FatalError(DescribePlace({reader.name(), reader.row_number()}, ColumnLabel(column)) + ": " +
                   DescribeDateProblem(verdict, text, kIsoForm));
}

[[noreturn]] void RefuseDeployment(const CsvReader& reader, std::string_view column,
                                   std::string_view id, const DeploymentTable& deployments) {
  throw FatalError(DescribePlace({reader.name(), reader.row_number()}, ColumnLabel(column)) + ": " +
                   Quoted(id) + " is no deployment of " + deployments.path());
}

[[noreturn]] void RefuseRepeat(const CsvReader& reader, std::string_view column,
                               std::string_view id, std::uint64_t first_row) {
  throw FatalError(DescribePlace({reader.name(), reader.row_number()}, ColumnLabel(column)) + ": " +
                   Quoted(id) + " is given again (first in row " + std::to_string(first_row) + ")");
}

// Writes `record` with the field at `column` given `value`, every other
// byte as it was.
void WriteWithField(const CsvReader& reader, std::size_t column, std::string_view value,
                    std::string& scratch, ByteSink& sink) {
  const std::string_view record = reader.RecordBytes();
  const std::string_view field = reader.FieldBytes(column);
  const auto begin = static_cast<std::size_t>(field.data() - record.data());
  scratch.clear();
  AppendCsvField(value, scratch);
  sink.Write(record.substr(0, begin));
  sink.Write(scratch);
  sink.Write(record.substr(begin + field.size()));
}

// The columns of the media table that the split reads.
struct MediaColumns {
  std::size_t deployment = 0;
  std::size_t timestamp = 0;
  std::size_t id = 0;
  std::string_view deployment_name;
  std::string_view timestamp_name;
  std::string_view id_name;

  explicit MediaColumns(const TableHeader& header) {
    const CamtrapDpFields& fields = FieldsOfTable(header);
    deployment_name = fields.deployment_id;
    timestamp_name = fields.timestamp;
    id_name = fields.media_id;
    deployment = header.Find(deployment_name);
    timestamp = header.Find(timestamp_name);
    id = header.Find(id_name);
  }
};

// The columns of the observations table that the split reads.
struct ObservationColumns {
  std::size_t id = 0;
  std::size_t deployment = 0;
  std::size_t media = 0;
  std::size_t event_start = 0;
  std::string_view id_name;
  std::string_view deployment_name;
  std::string_view media_name;
  std::string_view event_start_name;

  explicit ObservationColumns(const TableHeader& header) {
    const CamtrapDpFields& fields = FieldsOfTable(header);
    id_name = NameOfEither(header, {"observationID", "observation_id"});
    deployment_name = fields.deployment_id;
    media_name = fields.media_id;
    // Camtrap DP before 1.0 gives an observation its timestamp.
    event_start_name = NameOfEither(header, {"eventStart", "timestamp"});
    id = header.Find(id_name);
    deployment = header.Find(deployment_name);
    media = header.Find(media_name);
    event_start = header.Find(event_start_name);
  }
};

// The part of `deployment` that holds the instant `instant`, or the
// nearest one; `outside` says when none holds it.
std::size_t PartAt(const Deployment& deployment, std::int64_t instant, bool& outside) {
  std::size_t nearest = 0;
  std::int64_t distance = -1;
  for (std::size_t part = 0; part < deployment.parts.size(); ++part) {
    const WrittenPart& written = deployment.parts[part];
    const std::int64_t away = instant < written.start_instant ? written.start_instant - instant
                              : instant > written.end_instant ? instant - written.end_instant
                                                              : 0;
    if (distance < 0 || away < distance) {
      nearest = part;
      distance = away;
    }
  }
  outside = distance > 0;
  return nearest;
}

// The parts of every deployment, numbered through the package: the value
// that the index of the observations' media gives each media (0 for a
// media not met yet).
struct PartNumbers {
  std::vector<std::uint32_t> first;          // of each deployment
  std::vector<std::uint32_t> deployment_of;  // of each part number

  explicit PartNumbers(const std::vector<Deployment>& deployments) {
    std::uint32_t next = 1;
    for (std::uint32_t d = 0; d < deployments.size(); ++d) {
      first.push_back(next);
      for (std::size_t p = 0; p < deployments[d].parts.size(); ++p) {
        deployment_of.push_back(d);
        ++next;
      }
    }
  }
  std::uint32_t NumberOf(std::uint32_t deployment, std::size_t part) const {
    return first[deployment] + static_cast<std::uint32_t>(part);
  }
};

// The split, pass by pass.
class Split {
 public:
  Split(const SplitRequest& request, const PackageDescriptor& package)
      : request_(request),
        package_(package),
        deployments_path_(package.Resource(kDeploymentsResource).path),
        media_path_(package.Resource(MediaResourceOf(package)).path),
        observations_path_(package.Resource(kObservationsResource).path),
        times_(request.offset),
        rereading_(request.offset),
        deployments_(deployments_path_, times_) {}

  void ReadMediaDays();
  void CutDeployments();
  void ReadObservedMedia();
  void WriteMedia(OutputFolder& output);
  void WriteObservations(OutputFolder& output);
  void WriteDeployments(OutputFolder& output) {
    const std::unique_ptr<ByteSink> sink = output.CreateFile(Relative(deployments_path_));
    deployments_.Write(request_.threshold, *sink);
    sink->Finish();
  }
  void CopyOtherFiles(OutputFolder& output);
  void WarnOfWhatWasMet() const;
  std::vector<DeploymentOutcome> Outcomes() const;

 private:
  fs::path Relative(const std::string& path) const { return RelativePath(path, package_.folder()); }
  void CopyFolder(const fs::path& from, const fs::path& relative, std::vector<fs::path>& above,
                  const std::set<fs::path>& written, OutputFolder& output);
  // The part of `deployment` that holds the media of `timestamp`, whose
  // first and last media it notes.
  std::size_t PlaceMedia(std::string_view timestamp, Deployment& deployment);
  void SetPartBounds();
  // The part of `deployment` that the observation `reader` holds belongs
  // to: its media's, or the one that holds its eventStart.
  std::size_t PartOfObservation(const CsvReader& reader, const ObservationColumns& columns,
                                std::uint32_t number);

  const SplitRequest& request_;
  const PackageDescriptor& package_;
  std::string deployments_path_;
  std::string media_path_;
  std::string observations_path_;
  // The dates of the deployments' bounds and of the media in their first
  // reading, which counts the times in Z; and of every later reading.
  LocalTimes times_;
  LocalTimes rereading_;
  DeploymentTable deployments_;
  std::optional<PartNumbers> numbers_;
  RepeatedIds media_ids_;
  RepeatedIds observation_ids_;
  ObservedMedia observed_media_;  // the media that observations of split deployments name
  std::uint64_t outside_ = 0;     // observations outside every part of their deployment
  std::string scratch_;
};

void Split::ReadMediaDays() {
  PackageTable table(media_path_);
  CsvReader& reader = table.reader;
  const MediaColumns columns(table.header);
  media_ids_.Reserve(RowsToExpect(media_path_));
  std::vector<Deployment>& deployments = deployments_.deployments();
  Progress progress("reading " + media_path_, "rows");
  while (reader.ReadRecord()) {
    if (reader.IsBlank()) continue;
    const std::string_view deployment_id = reader.Field(columns.deployment);
    const std::uint32_t deployment = deployments_.Find(deployment_id);
    if (deployment == NameIndex::kNotFound) {
      RefuseDeployment(reader, columns.deployment_name, deployment_id, deployments_);
    }
    const std::string_view timestamp = reader.Field(columns.timestamp);
    const PackageTime time = ReadPackageTime(timestamp, times_);
    if (time.verdict != DateVerdict::kDated) {
      RefuseDate(reader, columns.timestamp_name, time.verdict, timestamp);
    }
    deployments[deployment].media_days.Add(DeploymentDay(time.year, time.month, time.day));
    media_ids_.Add(reader.Field(columns.id));
    progress.Update(reader.row_number());
  }
  media_ids_.EndFirstReading();
}

void Split::CutDeployments() {
  PeriodList periods;
  for (Deployment& deployment : deployments_.deployments()) {
    const PictureRow start =
        DeploymentDay(deployment.start.year, deployment.start.month, deployment.start.day);
    const PictureRow end =
        DeploymentDay(deployment.end.year, deployment.end.month, deployment.end.day);
    CutDeployment(start, end, deployment.media_days, request_.threshold, periods, deployment.cut);
    deployment.media_days = MediaDays();  // its room is no longer needed
    deployment.parts.resize(deployment.cut.parts.size());
  }
  deployments_.NameParts();
  numbers_.emplace(deployments_.deployments());
}

void Split::ReadObservedMedia() {
  PackageTable table(observations_path_);
  CsvReader& reader = table.reader;
  const ObservationColumns columns(table.header);
  observation_ids_.Reserve(RowsToExpect(observations_path_));
  observed_media_.Reserve(RowsToExpect(observations_path_));
  const std::vector<Deployment>& deployments = deployments_.deployments();
  Progress progress("reading " + observations_path_, "rows");
  while (reader.ReadRecord()) {
    if (reader.IsBlank()) continue;
    observation_ids_.Add(reader.Field(columns.id));
    const std::string_view deployment_id = reader.Field(columns.deployment);
    const std::uint32_t deployment = deployments_.Find(deployment_id);
    if (deployment == NameIndex::kNotFound) {
      RefuseDeployment(reader, columns.deployment_name, deployment_id, deployments_);
    }
    const Deployment& found = deployments[deployment];
    if (!found.IsChanged()) continue;
    const std::string_view media = reader.Field(columns.media);
    if (!media.empty()) {
      if (found.IsSplit()) observed_media_.Add(media);
      continue;
    }
    const std::string_view event_start = reader.Field(columns.event_start);
    const PackageTime time = ReadPackageTime(event_start, rereading_);
    if (time.verdict != DateVerdict::kDated) {
      RefuseDate(reader, columns.event_start_name, time.verdict, event_start);
    }
    progress.Update(reader.row_number());
  }
  observation_ids_.EndFirstReading();
  observed_media_.EndAdding();
}

void Split::WriteMedia(OutputFolder& output) {
  PackageTable table(media_path_);
  CsvReader& reader = table.reader;
  const MediaColumns columns(table.header);
  const std::unique_ptr<ByteSink> sink = output.CreateFile(Relative(media_path_));
  sink->Write(reader.RecordBytes());
  std::vector<Deployment>& deployments = deployments_.deployments();
  Progress progress("writing " + Utf8FromPath(output.path() / Relative(media_path_)), "rows");
  while (reader.ReadRecord()) {
    if (reader.IsBlank()) {
      sink->Write(reader.RecordBytes());
      continue;
    }
    const std::string_view id = reader.Field(columns.id);
    if (const std::uint64_t first = media_ids_.FirstRowOf(id, reader.row_number()); first != 0) {
      RefuseRepeat(reader, columns.id_name, id, first);
    }
    const std::uint32_t number = deployments_.Find(reader.Field(columns.deployment));
    Deployment& deployment = deployments[number];
    const std::size_t part =
        deployment.IsChanged() ? PlaceMedia(reader.Field(columns.timestamp), deployment) : 0;
    if (!observed_media_.empty()) {
      observed_media_.SetNumber(id, numbers_->NumberOf(number, part), media_ids_.SharesHash(id));
    }
    if (deployment.IsSplit()) {
      WriteWithField(reader, columns.deployment, deployment.parts[part].id, scratch_, *sink);
    } else {
      sink->Write(reader.RecordBytes());
    }
    progress.Update(reader.row_number());
  }
  sink->Finish();
  SetPartBounds();
}

std::size_t Split::PlaceMedia(std::string_view timestamp, Deployment& deployment) {
  const PackageTime time = ReadPackageTime(timestamp, rereading_);
  const std::size_t part =
      PartOfDay(deployment.cut, DeploymentDay(time.year, time.month, time.day).day_number);
  WrittenPart& written = deployment.parts[part];
  if (!written.has_media || time.instant < written.first_instant) {
    written.first_instant = time.instant;
    written.first_timestamp = timestamp;
  }
  if (!written.has_media || time.instant > written.last_instant) {
    written.last_instant = time.instant;
    written.last_timestamp = timestamp;
  }
  written.has_media = true;
  return part;
}

void Split::SetPartBounds() {
  // Each part starts and ends at the deployment's own bounds, or at its
  // first and last media.
  for (Deployment& deployment : deployments_.deployments()) {
    for (std::size_t part = 0; part < deployment.parts.size(); ++part) {
      WrittenPart& written = deployment.parts[part];
      const bool keeps_start = part == 0 && !deployment.cut.head_moved;
      const bool keeps_end = part + 1 == deployment.parts.size() && !deployment.cut.tail_moved;
      written.start_instant = keeps_start ? deployment.start.instant : written.first_instant;
      written.end_instant = keeps_end ? deployment.end.instant : written.last_instant;
    }
  }
}

std::size_t Split::PartOfObservation(const CsvReader& reader, const ObservationColumns& columns,
                                     std::uint32_t number) {
  const std::vector<Deployment>& deployments = deployments_.deployments();
  const Deployment& deployment = deployments[number];
  const std::string_view media = reader.Field(columns.media);
  if (media.empty()) {
    const PackageTime time = ReadPackageTime(reader.Field(columns.event_start), rereading_);
    bool outside = false;
    const std::size_t part = PartAt(deployment, time.instant, outside);
    if (outside) ++outside_;
    return part;
  }
  const std::uint32_t observed = observed_media_.NumberOf(media);
  const auto place = [&reader, &columns] {
    return DescribePlace({reader.name(), reader.row_number()}, ColumnLabel(columns.media_name));
  };
  if (observed == 0) {
    throw FatalError(place() + ": " + Quoted(media) + " is no media of " + media_path_);
  }
  const std::uint32_t owner = numbers_->deployment_of[observed - 1];
  if (owner != number) {
    throw FatalError(place() + ": media " + Quoted(media) + " belongs to deployment " +
                     Quoted(deployments[owner].id) + ", not to " + Quoted(deployment.id));
  }
  return observed - numbers_->first[number];
}

void Split::WriteObservations(OutputFolder& output) {
  PackageTable table(observations_path_);
  CsvReader& reader = table.reader;
  const ObservationColumns columns(table.header);
  const std::unique_ptr<ByteSink> sink = output.CreateFile(Relative(observations_path_));
  sink->Write(reader.RecordBytes());
  const std::vector<Deployment>& deployments = deployments_.deployments();
  Progress progress("writing " + Utf8FromPath(output.path() / Relative(observations_path_)),
                    "rows");
  while (reader.ReadRecord()) {
    if (reader.IsBlank()) {
      sink->Write(reader.RecordBytes());
      continue;
    }
    const std::string_view id = reader.Field(columns.id);
    if (const std::uint64_t first = observation_ids_.FirstRowOf(id, reader.row_number());
        first != 0) {
      RefuseRepeat(reader, columns.id_name, id, first);
    }
    const std::uint32_t number = deployments_.Find(reader.Field(columns.deployment));
    const Deployment& deployment = deployments[number];
    if (!deployment.IsChanged()) {
      sink->Write(reader.RecordBytes());
      progress.Update(reader.row_number());
      continue;
    }
    if (!deployment.IsSplit() && !reader.Field(columns.media).empty()) {
      sink->Write(reader.RecordBytes());
      progress.Update(reader.row_number());
      continue;
    }
    const std::size_t part = PartOfObservation(reader, columns, number);
    if (deployment.IsSplit()) {
      WriteWithField(reader, columns.deployment, deployment.parts[part].id, scratch_, *sink);
    } else {
      sink->Write(reader.RecordBytes());
    }
    progress.Update(reader.row_number());
  }
  sink->Finish();
}

void Split::CopyFolder(const fs::path& from, const fs::path& relative, std::vector<fs::path>& above,
                       const std::set<fs::path>& written, OutputFolder& output) {
  std::error_code error;
  fs::directory_iterator entries(from, error);
  if (error) {
    throw FatalError(Utf8FromPath(from) + " cannot be read: " + error.message());
  }
  for (const fs::directory_entry& entry : entries) {
    const fs::path inside = relative / entry.path().filename();
    const fs::file_status status = entry.status(error);
    if (fs::is_directory(status)) {
      // A link may lead back to a folder above: the copy would never end.
      const fs::path canonical = fs::canonical(entry.path(), error);
      if (std::find(above.begin(), above.end(), canonical) != above.end()) {
        throw FatalError(Utf8FromPath(entry.path()) +
                         " leads back to a folder that holds it, and cannot be copied");
      }
      output.CreateFolder(inside);
      above.push_back(canonical);
      CopyFolder(entry.path(), inside, above, written, output);
      above.pop_back();
    } else if (fs::is_regular_file(status)) {
      if (!written.contains(inside.lexically_normal())) output.CopyFile(entry.path(), inside);
    } else {
      WriteMessage(Utf8FromPath(entry.path()) +
                   " is neither a file nor a folder and is not copied");
    }
  }
}

void Split::CopyOtherFiles(OutputFolder& output) {
  const std::set<fs::path> written = {Relative(deployments_path_), Relative(media_path_),
                                      Relative(observations_path_)};
  const fs::path folder = PathFromUtf8(package_.folder());
  std::error_code error;
  std::vector<fs::path> above = {fs::canonical(folder, error)};
  CopyFolder(folder, {}, above, written, output);
}

void Split::WarnOfWhatWasMet() const {
  for (const std::string& warning : deployments_.warnings()) WriteMessage(warning);
  if (const std::string utc = times_.DescribeUtcTimes(); !utc.empty()) WriteMessage(utc);
  if (outside_ > 0) {
    WriteMessage(
        std::to_string(outside_) + (outside_ == 1 ? " observation lies" : " observations lie") +
        " outside every part of " + (outside_ == 1 ? "its" : "their") + " deployment and " +
        (outside_ == 1 ? "is" : "are") + " given to the nearest part");
  }
}

std::vector<DeploymentOutcome> Split::Outcomes() const {
  std::vector<DeploymentOutcome> outcomes;
  for (const Deployment& deployment : deployments_.deployments()) {
    outcomes.push_back({deployment.id, std::max<std::size_t>(deployment.parts.size(), 1),
                        deployment.cut.deployed_days, deployment.cut.operating_days});
  }
  return outcomes;
}

}  // namespace

std::vector<DeploymentOutcome> SplitPackage(const SplitRequest& request) {
  const PackageDescriptor package = OpenPackage(request.package);
  CheckOutputPlace(request.output, package.folder());
  Split split(request, package);
  OutputFolder output(request.output, request.force);
  split.ReadMediaDays();
  split.CutDeployments();
  split.ReadObservedMedia();
  split.WriteMedia(output);
  split.WriteObservations(output);
  split.WriteDeployments(output);
  split.CopyOtherFiles(output);
  output.Finish();
  split.WarnOfWhatWasMet();
  return split.Outcomes();
}

}  // namespace quill
