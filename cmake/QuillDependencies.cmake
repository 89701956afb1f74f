# The three libraries quill is built with, all header-only: CLI11 (the
# command line), Howard Hinnant's date (calendar dates and --date-format) and
# nlohmann/json (a data package's datapackage.json, ExifTool's report).
#
# They are found on the build machine, where the Debian packages
# libcli11-dev, libhowardhinnant-date-dev and nlohmann-json3-dev put them,
# each through the CMake files its package ships, with the oldest version
# quill is known to build with. Their headers are copied into the build
# tree, and quill includes them from there, so that the Windows cross-build
# (whose search is confined to the MinGW-w64 sysroot) compiles the same
# headers without seeing the build machine's own system headers.

# In the cross-build the packages are the build machine's: found outside the
# sysroot, and under the build machine's multiarch folder
# (lib/x86_64-linux-gnu/cmake), where Debian keeps the date package's CMake
# files and which find_package searches for the library architecture.
if(CMAKE_CROSSCOMPILING)
  find_program(QUILL_DPKG_ARCHITECTURE dpkg-architecture)
  if(QUILL_DPKG_ARCHITECTURE)
    execute_process(COMMAND ${QUILL_DPKG_ARCHITECTURE} -qDEB_BUILD_MULTIARCH
                    OUTPUT_VARIABLE quill_build_multiarch OUTPUT_STRIP_TRAILING_WHITESPACE
                    ERROR_QUIET)
  endif()
  set(quill_target_architecture "${CMAKE_LIBRARY_ARCHITECTURE}")
  set(CMAKE_LIBRARY_ARCHITECTURE "${quill_build_multiarch}")
endif()
find_package(CLI11 2.1 CONFIG REQUIRED NO_CMAKE_FIND_ROOT_PATH)
find_package(date 3.0 CONFIG REQUIRED NO_CMAKE_FIND_ROOT_PATH)
find_package(nlohmann_json 3 CONFIG REQUIRED NO_CMAKE_FIND_ROOT_PATH)
if(CMAKE_CROSSCOMPILING)
  set(CMAKE_LIBRARY_ARCHITECTURE "${quill_target_architecture}")
endif()

# The folder of each library's headers, as its package's target names it.
function(quill_header_folder target header variable)
  get_target_property(folders ${target} INTERFACE_INCLUDE_DIRECTORIES)
  find_path(${variable} ${header} PATHS ${folders} NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH
            REQUIRED)
endfunction()
quill_header_folder(CLI11::CLI11 CLI/CLI.hpp QUILL_CLI11_DIR)
quill_header_folder(date::date date/date.h QUILL_DATE_DIR)
quill_header_folder(nlohmann_json::nlohmann_json nlohmann/json.hpp QUILL_JSON_DIR)

# The copies are made by the build, not by the configuration: a header
# that its package changes is copied again by the next build (and what
# includes it is compiled again), and a folder is copied anew whole, so
# that no header the package has dropped stays behind.
set(quill_third_party ${CMAKE_BINARY_DIR}/third_party/include)
set(quill_header_copies)
# Copies `path` (a folder of headers, or one header) from the folder `root`.
function(quill_copy_headers root path)
  if(IS_DIRECTORY ${root}/${path})
    file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE ${root} ${root}/${path}/*)
    set(copy COMMAND ${CMAKE_COMMAND} -E rm -rf ${quill_third_party}/${path}
             COMMAND ${CMAKE_COMMAND} -E copy_directory ${root}/${path}
                     ${quill_third_party}/${path})
  else()
    set(headers ${path})
    set(copy COMMAND ${CMAKE_COMMAND} -E copy ${root}/${path} ${quill_third_party}/${path})
  endif()
  list(TRANSFORM headers PREPEND ${root}/ OUTPUT_VARIABLE sources)
  list(TRANSFORM headers PREPEND ${quill_third_party}/ OUTPUT_VARIABLE copies)
  add_custom_command(OUTPUT ${copies} ${copy} DEPENDS ${sources}
                     COMMENT "Copying the headers ${path}" VERBATIM)
  set(quill_header_copies ${quill_header_copies} ${copies} PARENT_SCOPE)
endfunction()
quill_copy_headers(${QUILL_CLI11_DIR} CLI)
quill_copy_headers(${QUILL_DATE_DIR} date/date.h)
quill_copy_headers(${QUILL_JSON_DIR} nlohmann)
add_custom_target(quill_third_party_headers DEPENDS ${quill_header_copies})

add_library(quill_third_party INTERFACE)
add_dependencies(quill_third_party quill_third_party_headers)
target_include_directories(quill_third_party SYSTEM INTERFACE ${quill_third_party})
# As the package builds it: month and day names in the C locale only, so
# that "%b" reads "Mar" alike on every system, whatever its language.
target_compile_definitions(quill_third_party INTERFACE ONLY_C_LOCALE=1 HAS_STRING_VIEW=1)
