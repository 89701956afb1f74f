# The three libraries quill is built with, all header-only: CLI11 (the
# command line), Howard Hinnant's date (calendar dates and --date-format) and
# nlohmann/json (a data package's datapackage.json, ExifTool's report).
#
# They are found on the build machine, where the Debian packages
# libcli11-dev, libhowardhinnant-date-dev and nlohmann-json3-dev put them. Their headers are
# copied into the build tree, and quill includes them from there, so that the
# Windows cross-build (whose search is confined to the MinGW-w64 sysroot)
# compiles the same headers without seeing the build machine's own system
# headers.
find_package(CLI11 CONFIG REQUIRED NO_CMAKE_FIND_ROOT_PATH)
get_target_property(quill_cli11_include CLI11::CLI11 INTERFACE_INCLUDE_DIRECTORIES)
find_path(QUILL_CLI11_DIR CLI/CLI.hpp PATHS ${quill_cli11_include} NO_DEFAULT_PATH
          NO_CMAKE_FIND_ROOT_PATH REQUIRED)
# The date package's CMake file lies in the build machine's library folder,
# which a cross-build does not search; its header is found directly.
find_package(date CONFIG QUIET NO_CMAKE_FIND_ROOT_PATH)
if(TARGET date::date)
  get_target_property(quill_date_include date::date INTERFACE_INCLUDE_DIRECTORIES)
endif()
find_path(QUILL_DATE_DIR date/date.h PATHS ${quill_date_include} /usr/include /usr/local/include
          NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
find_package(nlohmann_json 3 CONFIG REQUIRED NO_CMAKE_FIND_ROOT_PATH)
get_target_property(quill_json_include nlohmann_json::nlohmann_json INTERFACE_INCLUDE_DIRECTORIES)
find_path(QUILL_JSON_DIR nlohmann/json.hpp PATHS ${quill_json_include} NO_DEFAULT_PATH
          NO_CMAKE_FIND_ROOT_PATH REQUIRED)

set(quill_third_party ${CMAKE_BINARY_DIR}/third_party/include)
file(COPY ${QUILL_CLI11_DIR}/CLI DESTINATION ${quill_third_party})
file(COPY ${QUILL_DATE_DIR}/date/date.h DESTINATION ${quill_third_party}/date)
file(COPY ${QUILL_JSON_DIR}/nlohmann DESTINATION ${quill_third_party})

add_library(quill_third_party INTERFACE)
target_include_directories(quill_third_party SYSTEM INTERFACE ${quill_third_party})
# As the package builds it: month and day names in the C locale only, so
# that "%b" reads "Mar" alike on every system, whatever its language.
target_compile_definitions(quill_third_party INTERFACE ONLY_C_LOCALE=1 HAS_STRING_VIEW=1)
