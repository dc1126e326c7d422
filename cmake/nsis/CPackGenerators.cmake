# Read by cpack for each generator it runs (CPACK_PROJECT_CONFIG_FILE), after the project's CPack settings.
if(CPACK_GENERATOR STREQUAL "NSIS")
    # From the version cpack is given, so that an installer of another version (-D CPACK_PACKAGE_VERSION=...) is
    # named after it.
    set(CPACK_PACKAGE_FILE_NAME "skrivolant-${CPACK_PACKAGE_VERSION}-windows-x86_64-setup")
    set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
endif()
