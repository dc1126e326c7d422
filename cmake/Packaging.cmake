# Installing and packaging: on Linux the freedesktop places and a Debian package, on Windows one folder that runs
# wherever it is unzipped.
include(GNUInstallDirs)

set(CPACK_PACKAGE_NAME skrivolant)
set(CPACK_PACKAGE_VENDOR "das Skrivolant-Team")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Bannereditor für Meridian: farbige und formatierte Chatzeilen als Bannercode")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_SOURCE_DIR}/dist)
set(CPACK_STRIP_FILES ON)

if(WIN32)
    install(TARGETS skrivolant RUNTIME DESTINATION .)
    skrivolant_install_windows_runtime()
    set(CPACK_GENERATOR ZIP)
    set(CPACK_PACKAGE_FILE_NAME skrivolant-${PROJECT_VERSION}-windows-x86_64)
    # The zip's one top-level folder is the program's folder.
    set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
else()
    install(TARGETS skrivolant RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(FILES assets/skrivolant.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES assets/skrivolant.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps)

    set(CPACK_GENERATOR DEB)
    set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
    set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
    set(CPACK_DEBIAN_PACKAGE_MAINTAINER "das Skrivolant-Team")
    set(CPACK_DEBIAN_PACKAGE_SECTION games)
    set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Bannereditor für Meridian
 Zeichen aus einer Tabelle von 216 Windows-1252-Zeichen rot, grün, blau oder
 schwarz färben, fett, kursiv oder unterstrichen setzen und als Bannercode in
 die Tastenbelegung des Spiels kopieren.")
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    # Loaded at run time, so the library scan cannot see them: the window's metric-compatible fonts (without them
    # the palette's lines wrap) and Qt's German texts for the fields' context menus.
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, qt6-translations-l10n")
endif()

include(CPack)
