# The Windows installer, CPack's NSIS generator with a template of its own (cmake/nsis/NSIS.template.in): CPack's
# stock template asks for administrator rights and speaks English.
set(CPACK_PACKAGE_INSTALL_DIRECTORY Skrivolant)
set(CPACK_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR}/nsis)
set(CPACK_NSIS_MUI_ICON ${PROJECT_SOURCE_DIR}/assets/icons/skrivolant.ico)
set(CPACK_NSIS_MUI_UNIICON ${PROJECT_SOURCE_DIR}/assets/icons/skrivolant.ico)
set(CPACK_NSIS_MUI_WELCOMEFINISHPAGE_BITMAP ${PROJECT_SOURCE_DIR}/assets/icons/installer.bmp)
# The template is UTF-8 (its German texts); makensis would otherwise read it in the build machine's code page.
set(CPACK_NSIS_EXECUTABLE_PRE_ARGUMENTS -INPUTCHARSET UTF8)
# The smallest download; the test's stand-in for an older version takes the quick zlib instead.
set(CPACK_NSIS_COMPRESSOR "/SOLID lzma")
# Settings that differ by generator: the installer's name and its files without the zip's top-level folder.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/nsis/CPackGenerators.cmake)
