# Installing and packaging: on Linux the freedesktop places and a Debian package, on Windows one folder that runs
# wherever it is unzipped, as a zip and as an installer.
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
    # The zip for those who keep the program portable, the installer for the Start menu and "Apps".
    set(CPACK_GENERATOR ZIP NSIS)
    set(CPACK_PACKAGE_FILE_NAME skrivolant-${PROJECT_VERSION}-windows-x86_64)
    # The zip's one top-level folder is the program's folder.
    set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
    include(${CMAKE_CURRENT_LIST_DIR}/WindowsInstaller.cmake)
else()
    install(TARGETS skrivolant RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(FILES assets/skrivolant.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    # Software centres find the program by this file; its name is the component's id.
    install(FILES assets/skrivolant.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
            RENAME de.skrivolant.skrivolant.metainfo.xml)
    install(DIRECTORY assets/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

    # Manual page and changelog go compressed as Debian keeps them: gzip at its best, without name or time, so
    # that the same sources give the same package.
    set(packaging_dir ${PROJECT_BINARY_DIR}/packaging)
    set(compressed)
    foreach(source assets/skrivolant.1 assets/debian/changelog)
        get_filename_component(name ${source} NAME)
        add_custom_command(OUTPUT ${packaging_dir}/${name}.gz
            COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/${source} ${packaging_dir}/${name}
            COMMAND gzip -9nf ${packaging_dir}/${name}
            DEPENDS ${source}
            VERBATIM)
        list(APPEND compressed ${packaging_dir}/${name}.gz)
    endforeach()
    add_custom_target(skrivolant_package_docs ALL DEPENDS ${compressed})
    # The program speaks only German, so its German page is the one "man skrivolant" finds in every language.
    install(FILES ${packaging_dir}/skrivolant.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    install(FILES ${packaging_dir}/changelog.gz assets/debian/copyright
            DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/skrivolant)
    # Only the package carries what only Debian's tools read; a plain "cmake --install" leaves it out.
    install(FILES assets/debian/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
            RENAME skrivolant COMPONENT debian EXCLUDE_FROM_ALL)
    set(CPACK_INSTALL_CMAKE_PROJECTS
        "${PROJECT_BINARY_DIR};${PROJECT_NAME};Unspecified;/;${PROJECT_BINARY_DIR};${PROJECT_NAME};debian;/")

    set(CPACK_GENERATOR DEB)
    set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
    set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
    set(CPACK_DEBIAN_PACKAGE_MAINTAINER "das Skrivolant-Team")
    # A tool for a game, not a game: Debian's games section is for what installs into /usr/games.
    set(CPACK_DEBIAN_PACKAGE_SECTION misc)
    # Directories as Debian expects them whatever the umask of the one who builds.
    set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
        OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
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
