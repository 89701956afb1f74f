/*
 * Turns a source of camera-trap pictures into the catalogue, or into a table of short location
 * names. The parser fills one CatalogueOptions, shared between the option bindings and the
 * function that runs later; CheckOptions then refuses what does not fit and converts the texts
 * into the SourceOptions that the readers take. A PictureCollection gathers what the chosen reader
 * finds, and the catalogue is written from it. Output files are opened before the source is read
 * and success is reported after the writing, so the order of the steps matters.
 */
#include "quill/commands/catalogue_command.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/fatal_error.h"
#include "catalogue/catalogue_format.h"
#include "quill/commands/exit_status.h"
#include "quill/commands/output_options.h"
#include "quill/commands/utc_offset_option.h"
#include "quill/photos/exiftool_process.h"
#include "quill/photos/media_walk.h"
#include "quill/pictures/clock_check.h"
#include "quill/pictures/picture_collection.h"
#include "quill/pictures/picture_date.h"
#include "quill/pictures/short_names.h"
#include "quill/pictures/suggested_names.h"
#include "quill/sources/catalogue_sources.h"
#include "quill/sources/source_findings.h"
#include "quill/system/file_paths.h"
#include "quill/system/messages.h"
#include "quill/system/output_file.h"
#include "quill/system/processors.h"
#include "quill/system/usage_error.h"

namespace quill {
namespace {

// What --shorten-names puts after the catalogue's stem for its table of
// short names.
constexpr const char* kNamesTableSuffix = ".names.csv";

// The kinds of source, as bits, so that an option can name those it serves.
enum KindBit : unsigned {
  kPhotos = 1U << 0U,
  kCamtrapDp = 1U << 1U,
  kCamtrapr = 1U << 2U,
  kTimelapse = 1U << 3U,
  kCsv = 1U << 4U,
};
// The kinds whose columns and date format the user can name. RulesOf tests the same mask, so a
// kind added here is also treated as one that has --date-format.
constexpr unsigned kColumnKinds = kCamtrapr | kTimelapse | kCsv;

struct KindName {
  const char* name;
  KindBit bit;
};
// KindNames gives these names to the parser and KindOf searches them, so a kind added to the enum
// also needs its entry here before KIND can name it. Messages list kinds in this order.
constexpr std::array<KindName, 5> kKinds = {{{"photos", kPhotos},
                                             {"camtrap-dp", kCamtrapDp},
                                             {"camtrapr", kCamtrapr},
                                             {"timelapse", kTimelapse},
                                             {"csv", kCsv}}};

// The options that only some kinds of source read.
struct OptionUse {
  const char* option;
  unsigned kinds;
};
// An option without an entry here is accepted for every kind. Each spelling must match one that
// AddCatalogueCommand registers, since CheckOptions looks the option up by this text and CLI11
// throws for a name it does not know.
constexpr std::array<OptionUse, 9> kOptionUses = {{{"--location-level", kPhotos | kTimelapse},
                                                   {"--location-field", kCamtrapDp},
                                                   {"--location-column", kColumnKinds},
                                                   {"--picture-column", kColumnKinds},
                                                   {"--date-column", kColumnKinds},
                                                   {"--date-format", kColumnKinds},
                                                   {"--ext", kPhotos},
                                                   {"--video-times", kPhotos},
                                                   {"--jobs", kPhotos}}};

// Holds the command line as the parser leaves it. The texts in delimiter, utc_offset and
// video_times have no effect until CheckOptions has converted them into `source`, which is the
// part the readers see.
struct CatalogueOptions {
  std::string kind;
  SourceOptions source;
  std::string output;
  bool force = false;
  std::string delimiter = ",";
  // The table to read for --names; empty means that the option was not given.
  std::string names;
  std::string write_names;  // --write-names FILE
  bool shorten_names = false;
  bool skip_undated = false;
  bool skip_unplaced = false;
  std::string utc_offset;
  std::string video_times = "as-written";
};

// --jobs without a value: a process for each processor, as many as may run.
int DefaultJobs() {
  // The cap is also the upper end of the range that --jobs accepts, so the default cannot exceed
  // what a user may ask for.
  return static_cast<int>(std::min<std::size_t>(CountProcessors(), kMostExifToolProcesses));
}

std::vector<std::string> KindNames() {
  std::vector<std::string> names;
  names.reserve(kKinds.size());
  for (const KindName& known : kKinds) names.emplace_back(known.name);
  return names;
}

// KIND, which the parser has checked against KindNames.
KindBit KindOf(const std::string& kind) {
  // The result is used without a test for end(). That holds as long as the parser's check and this
  // search read the same array.
  return std::find_if(kKinds.begin(), kKinds.end(),
                      [&kind](const KindName& known) { return kind == known.name; })
      ->bit;
}

// Joins the names of the set bits for a message: one kind stands alone, kPhotos | kTimelapse gives
// "photos and timelapse", and kColumnKinds gives "camtrapr, timelapse and csv".
std::string KindsOf(unsigned kinds) {
  std::vector<std::string> names;
  for (const KindName& known : kKinds) {
    if ((kinds & known.bit) != 0) names.emplace_back(known.name);
  }
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) {
    text += i == 0 ? "" : (i + 1 == names.size() ? " and " : ", ");
    text += names[i];
  }
  return text;
}

// --delimiter: one byte, or "tab".
char DelimiterOf(const std::string& text) {
  // The second form is a backslash and a t, as a shell passes on \t when it does not expand it.
  if (text == "tab" || text == "\\t") return '\t';
  // The quote and the line ends already have a meaning in a CSV table, so they cannot separate
  // fields. The size is in bytes, which also refuses a character that UTF-8 writes in two or more.
  if (text.size() != 1 || text == "\"" || text == "\r" || text == "\n") {
    throw UsageError("--delimiter takes one character (or tab), not '" + text + "'");
  }
  return text[0];
}

// --ext: extensions without their dot, in lower case.
std::vector<std::string> ExtensionsOf(const std::vector<std::string>& given) {
  std::vector<std::string> extensions;
  // Taken by value, because the copy is edited: ".JPG" loses its dot and ends as "jpg". One
  // leading dot is removed, so an entry of "." becomes empty and is refused just like an empty
  // one.
  for (std::string extension : given) {
    if (!extension.empty() && extension.front() == '.') extension.erase(0, 1);
    if (extension.empty()) throw UsageError("--ext takes extensions such as jpg,mp4");
    // std::tolower is undefined for negative values other than EOF, and a plain char above 127 may
    // be negative, hence the cast to unsigned char first.
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    extensions.push_back(std::move(extension));
  }
  return extensions;
}

// --names, --write-names and --shorten-names: one way to name the locations.
void CheckNaming(const CLI::App& command) {
  // Turns the number of times an option was given into 0 or 1, so that the sums below count
  // different options and not repeats of the same one.
  const auto given = [&command](const char* option) { return command.count(option) > 0 ? 1 : 0; };
  if (given("--names") + given("--write-names") + given("--shorten-names") > 1) {
    throw UsageError(
        "--names, --write-names and --shorten-names are three ways to name the locations: give "
        "one of them");
  }
  if (given("--write-names") + given("--output") > 1) {
    throw UsageError("--write-names writes no catalogue for -o to name: its FILE is the table");
  }
}

// Refuses, before any work, a command line whose options do not fit its
// kind of source.
void CheckOptions(const CLI::App& command, CatalogueOptions& options, KindBit kind) {
  // The count tells whether the user wrote the option, which its value could not: --location-level
  // and --jobs hold defaults for every kind. For example, --jobs with csv has bits that do not
  // overlap and is refused as being for photos.
  for (const OptionUse& use : kOptionUses) {
    if (command.count(use.option) > 0 && (use.kinds & kind) == 0) {
      throw UsageError(std::string(use.option) + " is for " + KindsOf(use.kinds) + ", not " +
                       options.kind);
    }
  }
  // The other column kinds have default column names to fall back on; a plain CSV table has none
  // for its location and date. A missing picture column is allowed and leaves the names blank.
  if (kind == kCsv && options.source.location_column.empty()) {
    throw UsageError("csv needs --location-column: the column that names each picture's location");
  }
  if (kind == kCsv && options.source.date_column.empty()) {
    throw UsageError("csv needs --date-column: the column of each picture's date");
  }
  // The offset has to be converted before the test on the video times below, which asks whether
  // there is one.
  options.source.utc_offset = UtcOffsetFromOption(options.utc_offset);
  options.source.video_times_utc = options.video_times == "utc";
  if (options.source.video_times_utc && !options.source.utc_offset) {
    throw UsageError(
        "--video-times utc needs --utc-offset: the offset of the cameras' clocks "
        "(such as +08:00), to which the videos' UTC times are converted");
  }
  options.source.delimiter = DelimiterOf(options.delimiter);
  // The object is discarded at once: the statement serves to let the constructor judge the format
  // here, ahead of opening the output and reading the source. An empty text means that the kind's
  // own default applies.
  if (!options.source.date_format.empty()) DateFormat{options.source.date_format};
  // Asks for the option and not for an empty list, so the default extensions stand in when --ext
  // was not given at all. ExtensionsOf returns a new list, which then replaces the one it read.
  options.source.extensions = command.count("--ext") > 0 ? ExtensionsOf(options.source.extensions)
                                                         : DefaultMediaExtensions();
  // WriteNamesTable sets this field again for its own purpose, so it must run after this function,
  // as it does in RunCatalogue.
  options.source.keep_unplaced = options.skip_unplaced;
  CheckNaming(command);
}

// Hands the source to the reader of its kind. The reader puts the pictures into `collection`,
// while the findings it returns serve the messages about an empty source and about what was passed
// over. The camtrapr and csv kinds share one reader, told apart by its second argument.
SourceFindings ReadSource(KindBit kind, const SourceOptions& source,
                          PictureCollection& collection) {
  switch (kind) {
    case kPhotos:
      return ReadPhotos(source, collection);
    case kCamtrapDp:
      return ReadCamtrapDp(source, collection);
    case kCamtrapr:
    case kCsv:
      return ReadRecordTable(source, kind == kCamtrapr, collection);
    case kTimelapse:
      return ReadTimelapse(source, collection);
  }
  // The switch covers all five kinds, so this return is there for the compiler, as an enum
  // variable could hold other values.
  return {};
}

// Builds the rules that the collection is constructed with. WriteNamesTable takes the same rules
// and then loosens them, so a rule added here reaches both ways of running unless it is reset
// there.
CollectionRules RulesOf(KindBit kind, const CatalogueOptions& options) {
  CollectionRules rules;
  rules.skip_undated = options.skip_undated;
  rules.skip_unplaced = options.skip_unplaced;
  rules.date_format_option = (kind & kColumnKinds) != 0;
  rules.today = Today();
  return rules;
}

// The table of --shorten-names beside the catalogue at `output`:
// AllPictures.names.csv beside AllPictures.txt.
std::filesystem::path NamesTableBeside(const std::filesystem::path& output) {
  // Only the last extension is replaced: survey/north.2023.txt gives survey/north.2023.names.csv.
  // The folder stays that of the catalogue, even where -o names another one than the working
  // folder.
  std::filesystem::path names = output;
  names.replace_filename(output.stem().string() + kNamesTableSuffix);
  return names;
}

// "12 location names, 3 of them changed to fit columns 1-25"
std::string DescribeNamesTable(const std::vector<SuggestedName>& suggested) {
  // Counts the entries whose short name differs from the full name; with 12 entries of which 3
  // differ, the text is the one in the example above.
  const auto changed = static_cast<std::size_t>(
      std::count_if(suggested.begin(), suggested.end(),
                    [](const SuggestedName& entry) { return entry.name != entry.short_name; }));
  return CountOf(suggested.size(), "location name", "location names") + ", " +
         std::to_string(changed) + " of them changed to fit columns 1-25";
}

// --write-names FILE: the names of the source's locations, each with a
// short name suggested, and no catalogue.
int WriteNamesTable(KindBit kind, CatalogueOptions& options) {
  // Opened before the source is read, so a FILE that cannot be written is refused before a long
  // walk through the photos.
  OutputFile file(PathFromUtf8(options.write_names), options.force);
  // Only the locations count: photos are not dated, and no picture is
  // refused or listed for its date or its place.
  options.source.names_only = true;
  // Overrides the value that CheckOptions took from --skip-unplaced.
  options.source.keep_unplaced = true;
  CollectionRules rules = RulesOf(kind, options);
  // With both rules cleared, --skip-undated and --skip-unplaced make no difference to a table of
  // names. RunCatalogue's call to RefuseLeftOut has no counterpart here for the same reason.
  rules.skip_undated = false;
  rules.skip_unplaced = false;
  PictureCollection collection(rules);
  const SourceFindings findings = ReadSource(kind, options.source, collection);
  const std::vector<std::string> names = collection.LocationNames();
  // Thrown before anything is written to `file`, so a source without locations yields an error and
  // not an empty table.
  if (names.empty()) throw FatalError(DescribeNothingFound(findings, collection, "location name"));
  const std::vector<SuggestedName> suggested = SuggestShortNames(names);
  ShortNames::Write(suggested, file);
  WriteMessage(options.write_names + ": " + DescribeNamesTable(suggested));
  return kQuillSuccess;
}

// Runs once the whole command line was parsed. Checking comes first, since it also fills in
// `options.source`; then the work goes either to WriteNamesTable or on to the catalogue. Each
// failure leaves as an exception, so the one status returned from here is success.
int RunCatalogue(const CLI::App& command, CatalogueOptions& options) {
  const KindBit kind = KindOf(options.kind);
  CheckOptions(command, options, kind);
  if (!options.write_names.empty()) return WriteNamesTable(kind, options);
  // The default is filled in here and not in the option, so an empty text stands for "not given"
  // and the file goes to the working folder.
  const std::string output = options.output.empty() ? kCatalogueFileName : options.output;
  // An existing catalogue (or table of short names) and a folder that
  // cannot take one are refused before the source is read, as every command
  // opens its output first; each file appears only once it is whole.
  OutputFile file(PathFromUtf8(output), options.force);
  // Worked out even without --shorten-names, which costs no access to the disk; the opening below
  // and the last messages both use it.
  const std::filesystem::path names_path = NamesTableBeside(PathFromUtf8(output));
  // From here on, a value in this optional stands for --shorten-names: the later steps test it and
  // not the flag.
  std::optional<OutputFile> names_file;
  if (options.shorten_names) names_file.emplace(names_path, options.force);
  // A --names table is read before the source, so an error in it shows early. CheckNaming has
  // ruled out --names together with --shorten-names, so the assignment further down cannot replace
  // a table that was read here.
  ShortNames short_names = options.names.empty()
                               ? ShortNames{}
                               : ShortNames::Read(options.names, options.source.delimiter);
  PictureCollection collection(RulesOf(kind, options));
  const SourceFindings findings = ReadSource(kind, options.source, collection);
  // Comes before the test for an empty collection, so that pictures refused for their date or
  // place are reported as such and not as a source where nothing was found.
  collection.RefuseLeftOut();
  // Can still be true where the skip options left out every picture, so an empty catalogue is not
  // written in that case either.
  if (collection.picture_count() == 0) {
    throw FatalError(DescribeNothingFound(findings, collection, "picture"));
  }
  std::vector<SuggestedName> suggested;
  if (names_file) {
    // Uses the location names the collection holds after reading, so the whole source must have
    // been read: whether two cut names are alike depends on all of them.
    suggested = SuggestShortNames(collection.LocationNames());
    // The catalogue, the table beside it and the closing message all draw on this one list of
    // suggestions, so they cannot disagree about a name.
    short_names = ShortNames::Of(suggested);
    // The table is in place before the catalogue whose names it explains.
    ShortNames::Write(suggested, *names_file);
  }
  collection.WriteCatalogue(short_names, file);
  // Reported after the catalogue was written, so a failure that throws leaves no message claiming
  // success.
  WriteMessage(output + ": " + collection.Summary());
  if (names_file) WriteMessage(Utf8FromPath(names_path) + ": " + DescribeNamesTable(suggested));
  // An empty description means that there is nothing to tell, and no blank message is written.
  if (const std::string passed_over = DescribePassedOver(findings); !passed_over.empty()) {
    WriteMessage(passed_over);
  }
  return kQuillSuccess;
}

// A raw string, so each line break and indent is printed as it stands. The text restates rules
// that live in code, such as the column positions, the default columns and the exit statuses, and
// has to be changed along with them. Its columns count from 1, while the offsets in
// catalogue_line.cpp count from 0.
constexpr const char* kFooter =
    R"(What each KIND reads (the column options override the names shown):
  photos      location: the folder at --location-level below SOURCE; picture: the file name;
              date: DateTimeOriginal, else CreateDate, else MediaCreateDate, read by ExifTool;
              videos' QuickTime dates as written, as camtrapR reads them (--video-times utc)
              (--jobs processes at once, each a share of the files)
  camtrap-dp  the deployments and media tables that SOURCE's datapackage.json lists (without one,
              deployments.csv and media.csv); location: the deployment's locationName
              (--location-field); picture: fileName; date: timestamp, in its own offset
  camtrapr    location: Station; picture: FileName; date: DateTimeOriginal (%Y-%m-%d %H:%M:%S)
  timelapse   location: the folder at --location-level of RelativePath; picture: File;
              date: DateTime (YYYY-MM-DD hh:mm:ss), or Date (DD-Mon-YYYY) and Time
  csv         --location-column, --picture-column (optional), --date-column in --date-format

A time with a zone (Z, +02:00; in a table, where --date-format reads %z or an ISO time ends in
one) keeps the date written in its own offset, and times in Z are counted in a warning;
--utc-offset converts every such time to the cameras' offset first. Only Z is UTC.

Every line: location in columns 1-25, picture in 27-51, date yyyy-mm-dd in 53-62, the time in
64-71 where the source has one, CR LF; by location, then date and time, then picture name.
Columns count bytes: a letter with an accent takes two. Nothing is changed silently: a source
without pictures, a location name too long for columns 1-25, two names written alike, a picture
without a place (a file above the location level, a row without a location, a control
character in a name) and one without a usable date are refused; --shorten-names, --names,
--skip-unplaced and --skip-undated say what to do instead. A picture more than 365 days from
every other of its location, or after today, is named: check the camera's clock.

Exit status: 0 written, 1 bad input or a failure (nothing written), 2 a usage error.

Examples:
  quill catalogue photos "D:/Survey 2023"
  quill catalogue camtrap-dp package -o survey/AllPictures.txt --utc-offset -05:00
  quill catalogue camtrapr record_table.csv --names short-names.csv --force
  quill catalogue camtrap-dp package --write-names names.csv
  quill catalogue camtrap-dp package --shorten-names
  quill catalogue timelapse TimelapseData.csv --skip-unplaced
  quill catalogue csv sightings.csv --delimiter ';' --location-column Site --date-column Taken --date-format %d.%m.%Y)";

}  // namespace

// Each add_option keeps a reference to a field of `options` and writes to it during parsing, after
// this function has returned. The shared pointer captured in the returned `run` keeps those fields
// alive, so the caller must hold on to the Command until parsing and running are over.
Command AddCatalogueCommand(CLI::App& app) {
  auto options = std::make_shared<CatalogueOptions>();
  CLI::App* command = app.add_subcommand(
      "catalogue",
      "Write AllPictures.txt, the catalogue quillanderby reads, from a folder of images and "
      "videos or from a table that a camera-trap tool exported.");
  command->footer(kFooter);
  // The membership check is what lets KindOf rely on finding its name.
  command
      ->add_option("KIND", options->kind,
                   "What SOURCE is: photos, camtrap-dp, camtrapr, timelapse or csv")
      ->required()
      ->check(CLI::IsMember(KindNames()));
  command
      ->add_option("SOURCE", options->source.path,
                   "The folder (photos; camtrap-dp, or the package's datapackage.json) or the CSV "
                   "file (camtrapr, timelapse, csv)")
      ->required();
  // Takes the value by reference because the parser stores that reference: pass it fields of
  // `options`, not a local variable.
  const auto add_text = [command](const char* option, std::string& value, const char* type,
                                  const char* help) {
    command->add_option(option, value, help)->type_name(type);
  };
  AddOutputOptions(*command, options->output, options->force,
                   "Write the catalogue to FILE (default: AllPictures.txt in this folder)");
  // Levels count from 1, so 0 is refused by the parser, before CheckOptions sees the command line.
  command
      ->add_option("--location-level", options->source.location_level,
                   "The folder level that names the location: 1 is the first folder below SOURCE "
                   "(photos) or of RelativePath (timelapse) (default: 1)")
      ->type_name("N")
      ->check(CLI::Range(1, 1000));
  add_text("--location-field", options->source.location_field, "FIELD",
           "The column of the deployments table that names the location: locationName, "
           "locationID, deploymentID, ... (camtrap-dp; default: locationName)");
  add_text("--location-column", options->source.location_column, "NAME",
           "The column that names the location (camtrapr default: Station; timelapse default: "
           "RelativePath; csv: required)");
  add_text("--picture-column", options->source.picture_column, "NAME",
           "The column of the picture's name (camtrapr default: FileName; timelapse default: "
           "File; csv default: none, the names are left blank)");
  add_text("--date-column", options->source.date_column, "NAME",
           "The column of the picture's date (camtrapr default: DateTimeOriginal; timelapse "
           "default: DateTime, or Date and Time; csv: required)");
  add_text("--date-format", options->source.date_format, "FMT",
           "How the date column is written, in strftime codes: %d the day, %m the month, %Y "
           "the year (%y of two digits), %b the month's name, %H:%M:%S the time; %d/%m/%Y reads "
           "31/12/2019. A time of day (hh:mm:ss) may follow a date without one (csv default: "
           "%Y-%m-%d; camtrapr default: %Y-%m-%d %H:%M:%S)");
  add_text("--delimiter", options->delimiter, "C",
           "The character between the fields of SOURCE's tables: ';' for spreadsheets that "
           "use semicolons, tab for tabs (default: ,); a --names table is read with the one its "
           "header shows");
  command
      ->add_option("--names", options->names,
                   "Give locations other names in the catalogue: a CSV table with the "
                   "header name,short_name, for names too long for columns 1-25 (25 bytes: a "
                   "letter with an accent takes two)")
      ->type_name("FILE");
  command
      ->add_option("--write-names", options->write_names,
                   "Write no catalogue, but FILE: every location name of SOURCE with a "
                   "short name suggested (cut to fit columns 1-25, with ~1, ~2 where cut names "
                   "would be alike), to edit and give to --names")
      ->type_name("FILE");
  command->add_flag("--shorten-names", options->shorten_names,
                    "Give locations the short names --write-names suggests, and keep the "
                    "table of them beside the catalogue (AllPictures.names.csv)");
  // Kept as text here; CheckOptions converts it for every kind, as no entry in kOptionUses limits
  // it.
  AddUtcOffsetOption(*command, options->utc_offset);
  // As just these two words pass the check, CheckOptions can compare with "utc" and take anything
  // else as as-written.
  command
      ->add_option("--video-times", options->video_times,
                   "How to take the QuickTime dates of videos (CreateDate, MediaCreateDate of "
                   "MP4, MOV): as-written, as camtrapR reads them and as many camera traps write "
                   "them, in local time; or utc, as the format's rule and phones have them, "
                   "converted to --utc-offset (photos; default: as-written)")
      ->type_name("WHEN")
      ->check(CLI::IsMember({"as-written", "utc"}));
  command->add_flag("--skip-undated", options->skip_undated,
                    "Leave out pictures without a usable date and list them, instead of "
                    "refusing to write the catalogue");
  command->add_flag("--skip-unplaced", options->skip_unplaced,
                    "Leave out pictures that have no place in the catalogue (a file above the "
                    "location level, a row without a location, a name with a line break or "
                    "another control character) and list them, instead of refusing to write "
                    "the catalogue");
  // One --ext takes one argument and splits it at the commas, so in "--ext jpg,mp4 folder" the
  // folder is still read as SOURCE. Repeated options add up: --ext jpg --ext mp4 gives both.
  command
      ->add_option("--ext", options->source.extensions,
                   "The extensions of the media files to read, in any case (photos; default: "
                   "jpg,jpeg,tif,tiff,png,avi,mp4,mov,mts)")
      ->type_name("EXT,...")
      ->delimiter(',')
      ->allow_extra_args(false)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  // Set before the option is added, because the help text below quotes the number, and it stays in
  // force when --jobs is not given.
  options->source.jobs = DefaultJobs();
  command
      ->add_option("--jobs", options->source.jobs,
                   "How many ExifTool processes read the dates at once, each a share of the "
                   "files in the order of the walk, 1 to " +
                       std::to_string(kMostExifToolProcesses) +
                       " (photos; default: one for each processor, at most " +
                       std::to_string(kMostExifToolProcesses) + ": here " +
                       std::to_string(options->source.jobs) + ")")
      ->type_name("N")
      ->check(CLI::Range(1, static_cast<int>(kMostExifToolProcesses)));
  // The parser is captured as well as the options, since CheckOptions has to ask it which options
  // were given. It is a plain pointer to an object that `app` owns, so `app` must outlive the
  // call.
  return {command, [options, command] { return RunCatalogue(*command, *options); }};
}

}  // namespace quill
