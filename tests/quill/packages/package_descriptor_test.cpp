/*
 * Tests how a data package is opened and how its resources' paths are judged. OpenPackage takes a
 * folder or a descriptor file and refuses a descriptor it cannot make sense of; what is wrong with
 * a single resource's path comes out later, when Resource is called for it. The path rules and the
 * version taken from the profile are also tested by themselves, as tables of cases. The package
 * tests write their files into a scratch folder and compare whole refusal messages with that
 * folder's path taken out.
 */
#include "quill/packages/package_descriptor.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "base/fatal_error.h"
#include "quill/packages/resource_path.h"
#include "quill/system/file_paths.h"
#include "scratch_folder.h"

namespace quill {
namespace {

struct PathCase {
  const char* path;
  const char* verdict;  // the start of the refusal; empty when the path is taken
};

// GoogleTest finds this by the argument's type and prints the path for a failed case; without it
// the parameter would be shown as raw bytes.
void PrintTo(const PathCase& test, std::ostream* out) { *out << "'" << test.path << "'"; }

class ResourcePathTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(ResourcePathTest, TakesOnlyRelativePathsThatStayInTheFolder) {
  const std::string verdict = JudgeResourcePath(GetParam().path);
  EXPECT_EQ(verdict.substr(0, std::string_view(GetParam().verdict).size()), GetParam().verdict);
  // An empty expected verdict is a prefix of any text, so the check above would pass for a path
  // wrongly refused. This one requires that both are empty or neither is.
  EXPECT_EQ(verdict.empty(), std::string_view(GetParam().verdict).empty()) << verdict;
}

// Dots count only as a whole path segment: \"..media.csv\" and \"data/...csv\" are taken. A \"..\"
// segment is refused even where the path would end up inside the folder, as in
// \"data/../media.csv\". Backslashes separate segments as slashes do, a drive letter makes a path
// absolute even without a slash after it, and a packed file is told by its last extension in
// either case, so \"media.gzip.csv\" passes.
INSTANTIATE_TEST_SUITE_P(
    Paths, ResourcePathTest,
    ::testing::Values(PathCase{"media.csv", ""}, PathCase{"data/media.csv", ""},
                      PathCase{"./data/media.csv", ""}, PathCase{"data\\media.csv", ""},
                      PathCase{"..media.csv", ""}, PathCase{"data/...csv", ""},
                      PathCase{"", "is empty"},
                      PathCase{"https://example.org/media.csv", "is a URL"},
                      PathCase{"s3://bucket/media.csv", "is a URL"},
                      PathCase{"file:///data/media.csv", "is a URL"},
                      PathCase{"/data/media.csv", "is an absolute path"},
                      PathCase{"\\\\server\\share\\media.csv", "is an absolute path"},
                      PathCase{"C:/survey/media.csv", "is an absolute path"},
                      PathCase{"c:media.csv", "is an absolute path"},
                      PathCase{"../media.csv", "leads out of the package's folder"},
                      PathCase{"data/../../media.csv", "leads out of the package's folder"},
                      PathCase{"data/../media.csv", "leads out of the package's folder"},
                      PathCase{"data\\..\\..\\media.csv", "leads out of the package's folder"},
                      PathCase{"..", "leads out of the package's folder"},
                      PathCase{"media.csv.gz", "is a packed file"},
                      PathCase{"data/MEDIA.CSV.GZ", "is a packed file"},
                      PathCase{"media.zip", "is a packed file"}, PathCase{"media.gzip.csv", ""}));

struct ProfileCase {
  const char* profile;
  const char* version;
};

void PrintTo(const ProfileCase& test, std::ostream* out) { *out << "'" << test.profile << "'"; }

class CamtrapDpVersionTest : public ::testing::TestWithParam<ProfileCase> {};

TEST_P(CamtrapDpVersionTest, ComesFromTheProfilesPath) {
  EXPECT_EQ(CamtrapDpVersionOf(GetParam().profile), GetParam().version);
}

// Where a version is expected, it is the path segment after \"camtrap-dp/\", whatever the host,
// and it may have two numbers or three. A profile that is a plain name, or that ends right after
// that slash, gives an empty version, not an error.
INSTANTIATE_TEST_SUITE_P(
    Profiles, CamtrapDpVersionTest,
    ::testing::Values(
        ProfileCase{
            "https://raw.githubusercontent.com/tdwg/camtrap-dp/1.0.2/camtrap-dp-profile.json",
            "1.0.2"},
        ProfileCase{
            "https://raw.githubusercontent.com/tdwg/camtrap-dp/0.1.6/camtrap-dp-profile.json",
            "0.1.6"},
        ProfileCase{"https://rs.gbif.org/sandbox/data-packages/camtrap-dp/1.0/profile/"
                    "camtrap-dp-profile.json",
                    "1.0"},
        ProfileCase{"tabular-data-package", ""}, ProfileCase{"", ""},
        ProfileCase{"https://example.org/camtrap-dp/", ""}));

// GoogleTest builds a new fixture for each test, so files written by one test are not seen by the
// next.
class PackageDescriptorTest : public ::testing::Test {
 protected:
  // The path of `relative` in the test's folder, as SOURCE would give it.
  std::string PathOf(const std::string& relative) const {
    return Utf8FromPath(folder_.path()) + "/" + relative;
  }
  // The resource's path below the test's folder.
  std::string PathOfResource(const PackageDescriptor& package, std::string_view name) const {
    // Cuts by length, the folder and one separator, without comparing the text: it relies on the
    // resource's path beginning with the test's folder.
    return package.Resource(name).path.substr(Utf8FromPath(folder_.path()).size() + 1);
  }
  // The message of the FatalError that `open` throws, the test's folder
  // left out.
  template <typename Open>
  std::string Refusal(Open&& open) const {
    // Catches FatalError alone; an exception of another type leaves this function and fails the
    // test by itself.
    try {
      open();
    } catch (const FatalError& refusal) {
      std::string message = refusal.what();
      // The slash at the end belongs to what is erased, so \"<folder>/plain\" becomes \"plain\",
      // with no separator left in front.
      const std::string root = Utf8FromPath(folder_.path()) + "/";
      // A message can name the folder more than once. Each erase shortens the message, so
      // searching again from its start comes to an end.
      for (std::size_t at = message.find(root); at != std::string::npos; at = message.find(root)) {
        message.erase(at, root.size());
      }
      return message;
    }
    // Reached when `open` returns normally. ADD_FAILURE is used since GoogleTest's fatal FAIL
    // works only in functions that return void, and this one has to return a string.
    ADD_FAILURE() << "nothing was refused";
    return {};
  }

  e2e::ScratchFolder folder_;
};

// The shape of Camtrap DP 1.0's example package: resources with schemas,
// one of them with its rows inline, the descriptor's other keys.
TEST_F(PackageDescriptorTest, TakesEachResourcesPathFromTheDescriptor) {
  folder_.MakeFolder("package");
  folder_.WriteFile("package/datapackage.json",
                    R"({"resources": [
  {"name": "deployments", "path": "tables/deployments.csv", "profile": "tabular-data-resource",
   "schema": "https://raw.githubusercontent.com/tdwg/camtrap-dp/1.0.2/deployments-table-schema.json"},
  {"name": "media", "path": ["tables/media.csv"], "format": "csv"},
  {"name": "observations", "path": "tables/observations.csv"},
  {"name": "individuals", "data": [{"id": 1, "individualName": "Reinaert"}]}
 ],
 "profile": "https://raw.githubusercontent.com/tdwg/camtrap-dp/1.0.2/camtrap-dp-profile.json",
 "name": "camtrap-dp-example-dataset", "contributors": [{"title": "A", "path": "https://a.org"}]})");
  // The folder and the descriptor's own path must lead to the same package. The tables named in it
  // are never written: asking for a resource's path does not need its file to exist.
  for (const std::string& source : {PathOf("package"), PathOf("package/datapackage.json")}) {
    const PackageDescriptor package = OpenPackage(source);
    EXPECT_EQ(package.descriptor_path(), PathOf("package/datapackage.json"));
    EXPECT_EQ(package.folder(), PathOf("package"));
    EXPECT_EQ(package.camtrap_dp_version(), "1.0.2");
    // The names keep the descriptor's order, and a resource with inline rows is among them. Has
    // therefore says true for 'individuals' although Resource refuses it. The contributor, which
    // has a \"path\" as well, is not taken for a resource.
    EXPECT_EQ(package.ResourceNames(),
              (std::vector<std::string>{"deployments", "media", "observations", "individuals"}));
    EXPECT_EQ(PathOfResource(package, "deployments"), "package/tables/deployments.csv");
    // A list that holds a single path is read like the plain text form; a list of two is refused,
    // as RefusesAResourceItCannotRead shows.
    EXPECT_EQ(PathOfResource(package, "media"), "package/tables/media.csv");
    EXPECT_EQ(PathOfResource(package, "observations"), "package/tables/observations.csv");
    EXPECT_TRUE(package.Has("individuals"));
    EXPECT_FALSE(package.Has("multimedia"));
    EXPECT_EQ(Refusal([&] { package.Resource("individuals"); }),
              "package/datapackage.json: resource 'individuals' holds its rows in the descriptor "
              "itself (\"data\"), which quill does not read: it reads resources in files");
    EXPECT_EQ(Refusal([&] { package.Resource("multimedia"); }),
              "package/datapackage.json lists no resource 'multimedia'; it lists 'deployments', "
              "'media', 'observations', 'individuals'");
  }
}

// A descriptor of another name (as camtraptor's test packages have), in
// the folder of its tables.
TEST_F(PackageDescriptorTest, ReadsADescriptorOfAnyName) {
  // The text begins with the three bytes of a UTF-8 byte order mark, which must be skipped before
  // the JSON is parsed.
  folder_.WriteFile(
      "datapackage_for_parsing_issues.json",
      "\xEF\xBB\xBF{\"profile\": \"tabular-data-package\", \"resources\": [{\"name\": "
      "\"media\", \"path\": \"media_parsing_issues.csv\"}]}");
  const PackageDescriptor package = OpenPackage(PathOf("datapackage_for_parsing_issues.json"));
  EXPECT_EQ(package.profile(), "tabular-data-package");
  // A profile without a version does not stop the package from being opened.
  EXPECT_EQ(package.camtrap_dp_version(), "");
  EXPECT_EQ(PathOfResource(package, "media"), "media_parsing_issues.csv");
}

// Without a descriptor, the tables under their plain names; none else.
TEST_F(PackageDescriptorTest, FindsThePlainFileNamesOnlyWithoutADescriptor) {
  folder_.MakeFolder("plain");
  folder_.WriteFile("plain/deployments.csv", "deploymentID\n");
  folder_.WriteFile("plain/multimedia.csv", "multimedia_id\n");
  folder_.WriteFile("plain/other.csv", "x\n");
  const PackageDescriptor plain = OpenPackage(PathOf("plain"));
  EXPECT_EQ(plain.descriptor_path(), "");
  // other.csv is left out because its name is not one of the known tables, even though it lies in
  // the same folder.
  EXPECT_EQ(plain.ResourceNames(), (std::vector<std::string>{"deployments", "multimedia"}));
  EXPECT_EQ(PathOfResource(plain, "deployments"), "plain/deployments.csv");
  EXPECT_EQ(Refusal([&] { plain.Resource("media"); }),
            "plain holds neither datapackage.json nor media.csv");

  // From here on the same folder has a descriptor, and that alone decides: multimedia.csv is still
  // there but no longer listed, and 'deployments' now leads to d.csv although deployments.csv
  // exists.
  folder_.WriteFile("plain/datapackage.json",
                    R"({"resources": [{"name": "deployments", "path": "d.csv"}]})");
  const PackageDescriptor described = OpenPackage(PathOf("plain"));
  EXPECT_EQ(described.ResourceNames(), (std::vector<std::string>{"deployments"}));
  EXPECT_EQ(PathOfResource(described, "deployments"), "plain/d.csv");
}

// What a descriptor gets wrong is refused with the resource and the file;
// a resource that is not asked for may be anything.
TEST_F(PackageDescriptorTest, RefusesAResourceItCannotRead) {
  folder_.WriteFile("datapackage.json", R"({"resources": [
    {"name": "media", "path": "https://multimedia.example.org/media.csv"},
    {"name": "deployments", "path": ["d1.csv", "d2.csv"]},
    {"name": "observations", "path": "../observations.csv"},
    {"name": "events", "path": 7},
    {"name": "twice", "path": "a.csv"}, {"name": "twice", "path": "b.csv"},
    {"name": "nothing"}]})");
  // Opening has to succeed with all these faulty entries, since Refusal wraps only the calls of
  // Resource below.
  const PackageDescriptor package = OpenPackage(PathOf("datapackage.json"));
  EXPECT_EQ(package.folder(), Utf8FromPath(folder_.path()));
  EXPECT_EQ(Refusal([&] { package.Resource("media"); }),
            "datapackage.json: resource 'media' has the path "
            "'https://multimedia.example.org/media.csv', which is a URL: quill reads only files "
            "inside the package's folder (download the file into it and give its path there)");
  EXPECT_EQ(Refusal([&] { package.Resource("deployments"); }),
            "datapackage.json: resource 'deployments' is split into 2 files, which quill does "
            "not read: join them into one file and give its path");
  EXPECT_EQ(Refusal([&] { package.Resource("observations"); }),
            "datapackage.json: resource 'observations' has the path '../observations.csv', which "
            "leads out of the package's folder with '..': a data package's files stay inside its "
            "folder");
  EXPECT_EQ(Refusal([&] { package.Resource("events"); }),
            "datapackage.json: resource 'events' has a path that is no text");
  // Neither of the two paths is preferred: the name is refused as soon as it is asked for.
  EXPECT_EQ(Refusal([&] { package.Resource("twice"); }),
            "datapackage.json lists the resource 'twice' twice");
  EXPECT_EQ(Refusal([&] { package.Resource("nothing"); }),
            "datapackage.json: resource 'nothing' has no path");
}

TEST_F(PackageDescriptorTest, RefusesADescriptorThatIsNone) {
  struct Case {
    const char* text;
    const char* refusal;
  };
  // The cases go from the outside in: text that is not JSON, JSON that is no object, an object
  // without the list, and a list entry without a name. Unlike a missing path, a missing name is
  // refused at opening, as there is no name to ask for the resource by. Entries are counted from 1
  // in the message, and column 16 in the first case is one past the text's 15 characters.
  for (const Case& refused : {
           Case{"{\"resources\": [",
                "datapackage.json cannot be read as a data package's "
                "descriptor (JSON): parse error at line 1, column 16: "
                "syntax error while parsing value - unexpected end of "
                "input; expected '[', '{', or a literal"},
           Case{"[]", "datapackage.json is no data package's descriptor: it holds no JSON object"},
           Case{"{\"name\": \"x\"}",
                "datapackage.json is no data package's descriptor: it has no list of "
                "\"resources\""},
           Case{"{\"resources\": [{\"path\": \"media.csv\"}]}",
                "datapackage.json: resource 1 has no \"name\""},
       }) {
    // Each case overwrites the same file, so OpenPackage has to read it anew each time.
    folder_.WriteFile("datapackage.json", refused.text);
    EXPECT_EQ(Refusal([&] { OpenPackage(PathOf("datapackage.json")); }), refused.refusal);
  }
  // The end of this message is the system's own text for a file that does not exist, so it depends
  // on the platform.
  EXPECT_EQ(Refusal([&] { OpenPackage(PathOf("missing.json")); }),
            "missing.json cannot be opened: No such file or directory");
}

}  // namespace
}  // namespace quill
