# The Debian package, made by CPack from the install rules (scripts/package
# runs it): zarno_VERSION_amd64.deb with its run-time dependencies found by
# dpkg-shlibdeps from the program itself.
include(GNUInstallDirs)

set(ZARNO_DEB_VERSION ${PROJECT_VERSION}-1)
set(ZARNO_DEB_DIR ${CMAKE_BINARY_DIR}/debian)
file(MAKE_DIRECTORY ${ZARNO_DEB_DIR})

# Debian wants the changelog and the manual page compressed, without a time
# stamp in the gzip header, so that the same sources make the same package.
configure_file(${PROJECT_SOURCE_DIR}/resources/debian/changelog.in ${ZARNO_DEB_DIR}/changelog.Debian @ONLY)
find_program(ZARNO_GZIP gzip REQUIRED)
add_custom_command(OUTPUT ${ZARNO_DEB_DIR}/changelog.Debian.gz
  COMMAND ${ZARNO_GZIP} -9n -c ${ZARNO_DEB_DIR}/changelog.Debian > ${ZARNO_DEB_DIR}/changelog.Debian.gz
  DEPENDS ${ZARNO_DEB_DIR}/changelog.Debian
  VERBATIM)
add_custom_command(OUTPUT ${ZARNO_DEB_DIR}/zarno.1.gz
  COMMAND ${ZARNO_GZIP} -9n -c ${PROJECT_SOURCE_DIR}/docs/zarno.1 > ${ZARNO_DEB_DIR}/zarno.1.gz
  DEPENDS ${PROJECT_SOURCE_DIR}/docs/zarno.1
  VERBATIM)

# The copyright file carries the whole Open Font License of the fonts, taken
# from the same texlive-base the fonts are built from.
set(ZARNO_OFL /usr/share/texlive/texmf-dist/doc/fonts/amsfonts/OFL.txt.gz)
add_custom_command(OUTPUT ${ZARNO_DEB_DIR}/copyright
  COMMAND ${CMAKE_COMMAND} -DOFL=${ZARNO_OFL} -DHEAD=${PROJECT_SOURCE_DIR}/resources/debian/copyright.in
    -DOUT=${ZARNO_DEB_DIR}/copyright -P ${PROJECT_SOURCE_DIR}/cmake/ZarnoCopyright.cmake
  DEPENDS ${PROJECT_SOURCE_DIR}/resources/debian/copyright.in ${PROJECT_SOURCE_DIR}/cmake/ZarnoCopyright.cmake
  VERBATIM)

# The icon at the usual fixed sizes too, for desktops that draw no SVG.
set(ZARNO_ICON_SIZES 16 32 48 64 128 256)
set(ZARNO_PNG_ICONS "")
find_program(ZARNO_RSVG_CONVERT rsvg-convert REQUIRED)
foreach(size IN LISTS ZARNO_ICON_SIZES)
  set(png ${ZARNO_DEB_DIR}/icons/${size}/zarno.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${ZARNO_DEB_DIR}/icons/${size}
    COMMAND ${ZARNO_RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${PROJECT_SOURCE_DIR}/resources/icons/zarno.svg
    DEPENDS ${PROJECT_SOURCE_DIR}/resources/icons/zarno.svg
    VERBATIM)
  list(APPEND ZARNO_PNG_ICONS ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

add_custom_target(zarno_package_files ALL
  DEPENDS ${ZARNO_DEB_DIR}/changelog.Debian.gz ${ZARNO_DEB_DIR}/zarno.1.gz ${ZARNO_DEB_DIR}/copyright
    ${ZARNO_PNG_ICONS})

install(FILES ${ZARNO_DEB_DIR}/zarno.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${ZARNO_DEB_DIR}/copyright ${ZARNO_DEB_DIR}/changelog.Debian.gz
  DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The help command looks for the manual here when it is not beside the program;
# doc-base lists it among the system's documents.
install(FILES $<TARGET_FILE_DIR:zarno>/zarno_manual.pdf DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${PROJECT_SOURCE_DIR}/resources/debian/zarno-manual.doc-base
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc-base RENAME zarno-manual)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zarno)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_CONTACT "zarno maintainers <maintainers@users.noreply.c-seed-0617a924.example>")
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "geometric figures and function graphs for mathematics lessons")
# CPack puts the summary on the first line itself.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "zarno draws the figures of mathematics lessons: points, lines, circles,
arcs, ellipses, tangents, graphs of functions, loci and filled regions,
labelled with formulas typeset in Computer Modern. Every figure remembers
how it was built, so that dragging a point moves everything built on it.
The framed part of a figure is exported as a 300 dpi image or a vector file
at an exact size in millimetres, also from the command line without a
window. The user interface is Japanese.")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Japanese text in figures is drawn in IPA Mincho; the Gothic font, the Qt
# dialogs' Japanese and opening the manual from the help command are welcome
# but not needed.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-mincho")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-ipafont-gothic, qt6-translations-l10n, xdg-utils")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
