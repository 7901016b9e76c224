# The Debian package: `cpack -G DEB` in a build folder. Its dependencies are
# worked out from the shared libraries the installed programs link.
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_PACKAGE_NAME counterpoint)
set(CPACK_PACKAGE_VENDOR "The counterpoint developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "find two- and three-voice counterpoint in a set of melodies")
set(CPACK_PACKAGE_CONTACT "The counterpoint developers <counterpoint@localhost>")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION
    "Tools for composers and music theorists. counterpoint takes a list of
melodies and a minimum passage length and lists every place where two of
the melodies, each from some note on and the second transposed as a
whole, sound together note against note under fixed interval and motion
rules, and the three-voice combinations assembled from those results.

The package also holds counterpoint-render (one result as a MIDI file,
an SVG piano roll and a MusicXML score), counterpoint-import (MusicXML,
MIDI and ABC scores in) and counterpoint-report (a whole run as one
self-contained HTML page).")
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
include(CPack)
