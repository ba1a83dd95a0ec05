# Installation (make install) and the Debian package (make package, CPack DEB).
# The release variables come from the top of CMakeLists.txt.
include(GNUInstallDirs)

set(QUILLMAR_APPSTREAM_ID example.quillmar.SurveyUtilities)
string(SUBSTRING ${QUILLMAR_RELEASE_DATE} 0 2 release_day)
string(SUBSTRING ${QUILLMAR_RELEASE_DATE} 2 2 release_month)
set(QUILLMAR_RELEASE_ISO_DATE ${QUILLMAR_RELEASE_YEAR}-${release_month}-${release_day})
execute_process(COMMAND date --utc --rfc-email --date=${QUILLMAR_RELEASE_ISO_DATE}T12:00Z
  OUTPUT_VARIABLE QUILLMAR_RELEASE_RFC_DATE OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set(packaging_dir ${CMAKE_CURRENT_BINARY_DIR}/packaging)

# The icon: our SVG, and PNGs rendered from it at the usual hicolor sizes.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
set(packaging_files)
install(FILES packaging/quillmar.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 48 128 256)
  set(png ${packaging_dir}/icons/${size}/quillmar.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${packaging_dir}/icons/${size}
    COMMAND ${RSVG_CONVERT} --width=${size} --height=${size} --output=${png}
            ${CMAKE_CURRENT_SOURCE_DIR}/packaging/quillmar.svg
    DEPENDS packaging/quillmar.svg VERBATIM)
  list(APPEND packaging_files ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# The metainfo and the changelog carry the release; the changelog and the
# manual page are installed compressed, as Debian wants them.
configure_file(packaging/quillmar.metainfo.xml.in
  ${packaging_dir}/${QUILLMAR_APPSTREAM_ID}.metainfo.xml @ONLY)
configure_file(packaging/changelog.in ${packaging_dir}/changelog @ONLY)
configure_file(packaging/quillmar.1 ${packaging_dir}/quillmar.1 COPYONLY)
foreach(doc changelog quillmar.1)
  add_custom_command(OUTPUT ${packaging_dir}/${doc}.gz
    COMMAND gzip -9nkf ${packaging_dir}/${doc}
    DEPENDS ${packaging_dir}/${doc} VERBATIM)
  list(APPEND packaging_files ${packaging_dir}/${doc}.gz)
endforeach()
add_custom_target(quillmar_package_files ALL DEPENDS ${packaging_files})

# The program's relocations become read-only once loaded (full RELRO).
target_link_options(quillmar PRIVATE LINKER:-z,relro,-z,now)
install(TARGETS quillmar RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES packaging/quillmar.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${packaging_dir}/${QUILLMAR_APPSTREAM_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${packaging_dir}/quillmar.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES packaging/copyright ${packaging_dir}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quillmar)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillmar)
set(CPACK_PACKAGE_VERSION ${QUILLMAR_PACKAGE_VERSION})
set(CPACK_PACKAGE_VENDOR Quillmar)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Quillmar Survey Support <info@quillmar.example>")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://www.quillmar.example/)
# Libraries the binary links come from dpkg-shlibdeps; libqt6gui6 among them
# brings the X11 and offscreen platform plugins and the JPEG reader, libqt6svg6
# the SVG reader. Added by hand: Liberation Sans stands in for the windows'
# "Arial" with the same metrics; xdg-open hands the equipment data sheets and
# the TPU report to the desktop's PDF viewer; the Wayland plugin lets the
# windows run natively on a Wayland desktop instead of through XWayland.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, qt6-wayland")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "calculators and instrument testers for multibeam surveys
Quillmar Survey Utilities is a desktop toolbox for hydrographic surveyors who
plan and run multibeam echosounder surveys. From one main window it opens:
swath coverage of one or two heads with footprints, ping rate and hits on a
target; survey line planning (line spacing, highest speed, range setting);
total propagated uncertainty across the swath compared with six accuracy
standards, with a one-page PDF report; IHO S-44 limits of each survey order;
gyro compass speed error, pressure and unit conversion; a two-channel serial
terminal with ZMODEM reception and a TCP/UDP network tester for checking
instruments; and the data sheets of the sonar heads and the
inertial unit. Every tool recomputes at once as a value changes.")
include(CPack)
