# Install rules and packages.
#
# On Linux the two programs go to bin/ and its README and example catalogue to
# share/doc/quillanderby/; CPack makes a .tar.gz and a .deb of that tree.
# On Windows everything sits side by side at the top of a .zip, so that the
# user unpacks it and starts quillanderby.exe next to a catalogue, with
# quill.exe beside it.
include(GNUInstallDirs)

if(WIN32)
  set(QUILLANDERBY_INSTALL_BINDIR .)
  set(QUILLANDERBY_INSTALL_DOCDIR .)
  set(QUILLANDERBY_INSTALL_EXAMPLEDIR .)
else()
  set(QUILLANDERBY_INSTALL_BINDIR ${CMAKE_INSTALL_BINDIR})
  set(QUILLANDERBY_INSTALL_DOCDIR ${CMAKE_INSTALL_DOCDIR})
  set(QUILLANDERBY_INSTALL_EXAMPLEDIR ${CMAKE_INSTALL_DOCDIR}/examples)
endif()

install(TARGETS quillanderby quill RUNTIME DESTINATION ${QUILLANDERBY_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${QUILLANDERBY_INSTALL_DOCDIR})

# The copyright notices, the project's MIT licence and those of the
# libraries built into quill among them, go with every package. On Windows
# they are a text file beside the programs, which also carries the notices
# of the runtime that static linking puts into the programs there; it is
# put together anew whenever either part changes.
if(WIN32)
  set(quillanderby_notices ${PROJECT_SOURCE_DIR}/packaging/copyright
                           ${PROJECT_SOURCE_DIR}/packaging/copyright-windows)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${quillanderby_notices})
  set(quillanderby_windows_copyright ${CMAKE_BINARY_DIR}/packaging/copyright.txt)
  file(WRITE ${quillanderby_windows_copyright} "")
  foreach(part ${quillanderby_notices})
    file(READ ${part} text)
    file(APPEND ${quillanderby_windows_copyright} "${text}")
  endforeach()
  install(FILES ${quillanderby_windows_copyright} DESTINATION .)
else()
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright
          DESTINATION ${QUILLANDERBY_INSTALL_DOCDIR})
  # Debian's rules want the changelog and the manual pages compressed as
  # gzip -9n does: at the most, and without a time stamp, so that the same
  # sources give the same package.
  find_program(QUILLANDERBY_GZIP gzip REQUIRED)
  set(quillanderby_compressed)
  function(quillanderby_compress source destination)
    get_filename_component(name ${source} NAME)
    set(compressed ${CMAKE_BINARY_DIR}/packaging/${name}.gz)
    add_custom_command(
      OUTPUT ${compressed}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
      COMMAND ${QUILLANDERBY_GZIP} -9nc ${source} > ${compressed}
      DEPENDS ${source}
      VERBATIM)
    install(FILES ${compressed} DESTINATION ${destination})
    set(quillanderby_compressed ${quillanderby_compressed} ${compressed} PARENT_SCOPE)
  endfunction()
  quillanderby_compress(${PROJECT_SOURCE_DIR}/packaging/changelog ${QUILLANDERBY_INSTALL_DOCDIR})
  foreach(page quillanderby.1 quill.1)
    quillanderby_compress(${PROJECT_SOURCE_DIR}/man/${page} ${CMAKE_INSTALL_MANDIR}/man1)
  endforeach()
  add_custom_target(quillanderby_package_files ALL DEPENDS ${quillanderby_compressed})
endif()
install(FILES ${PROJECT_SOURCE_DIR}/examples/AllPictures.txt
        DESTINATION ${QUILLANDERBY_INSTALL_EXAMPLEDIR})

set(CPACK_PACKAGE_NAME quillanderby)
set(CPACK_PACKAGE_VENDOR "Quillanderby developers")
set(CPACK_PACKAGE_CONTACT "Quillanderby developers <developers@quillanderby.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Turns camera-trap pictures into the operating periods of each location")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)
set(CPACK_STRIP_FILES ON)
set(CPACK_SOURCE_GENERATOR "")

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_SYSTEM_NAME win64)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
else()
  set(CPACK_GENERATOR TGZ DEB)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Quillanderby developers <developers@quillanderby.example>")
  # The summary above is the first line; these lines are the long
  # description, each indented by CPack.
  set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
      "quillanderby reads a catalogue of camera-trap pictures (AllPictures.txt),
asks for the longest gap in days that still counts as one stretch of
operation, and writes every location's operating periods (DateList.txt).
.
quill, beside it, makes the catalogue from photo folders (through
ExifTool), Camtrap DP packages, camtrapR, Timelapse and other CSV tables,
cuts the periods without the dialogue, and exports and draws them.")
  # quill reads the dates of photos and videos through ExifTool.
  set(CPACK_DEBIAN_PACKAGE_SUGGESTS "libimage-exiftool-perl")
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  # The shared libraries the program needs are found by dpkg-shlibdeps where
  # it is installed; without it the package names the C and C++ runtimes.
  find_program(QUILLANDERBY_DPKG_SHLIBDEPS dpkg-shlibdeps)
  if(QUILLANDERBY_DPKG_SHLIBDEPS)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  else()
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libstdc++6, libgcc-s1")
  endif()
  # quill reads the dates of photos and videos with ExifTool, which runs as
  # a program of its own; everything else works without it.
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libimage-exiftool-perl")
endif()

include(CPack)
