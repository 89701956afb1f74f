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
install(FILES ${PROJECT_SOURCE_DIR}/examples/AllPictures.txt
        DESTINATION ${QUILLANDERBY_INSTALL_EXAMPLEDIR})

set(CPACK_PACKAGE_NAME quillanderby)
set(CPACK_PACKAGE_VENDOR "Quillanderby developers")
set(CPACK_PACKAGE_CONTACT "Quillanderby developers")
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
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Quillanderby developers")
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
