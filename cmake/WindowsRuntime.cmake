# What skrivolant.exe needs beside it on a Windows machine with nothing installed: Qt's DLLs and plugins, Qt's German
# texts, and the compiler's runtime DLLs. Debian has no windeployqt for MinGW, so the list is kept here, and both the
# build tree (where the tests run under Wine) and the installed folder (the zip) get the same layout.
#
# skrivolant_windows_runtime(<out-var> [TESTS]) sets <out-var> to a list of "source|destination" pairs, the
# destination relative to the executable's folder. TESTS adds what the test programs link besides.

get_filename_component(_skrivolant_qt_prefix "${Qt6_DIR}/../../.." ABSOLUTE)

function(skrivolant_windows_runtime out)
    cmake_parse_arguments(PARSE_ARGV 1 arg "TESTS" "" "")
    set(qt_dlls Core Gui Widgets)
    set(platforms qwindows)
    if(arg_TESTS)
        list(APPEND qt_dlls Test Network)
        # The widget tests draw into memory; offscreen keeps them off the shared display.
        list(APPEND platforms qoffscreen)
    endif()

    set(pairs "")
    foreach(module IN LISTS qt_dlls)
        list(APPEND pairs "${_skrivolant_qt_prefix}/bin/Qt6${module}.dll|.")
    endforeach()
    foreach(plugin IN LISTS platforms)
        list(APPEND pairs "${_skrivolant_qt_prefix}/plugins/platforms/${plugin}.dll|plugins/platforms")
    endforeach()
    list(APPEND pairs "${_skrivolant_qt_prefix}/plugins/styles/qwindowsvistastyle.dll|plugins/styles")

    # Translations are the same files on every system: Debian's package has them.
    find_file(SKRIVOLANT_QTBASE_DE qtbase_de.qm
        PATHS "${_skrivolant_qt_prefix}/translations" /usr/share/qt6/translations NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
    if(SKRIVOLANT_QTBASE_DE)
        list(APPEND pairs "${SKRIVOLANT_QTBASE_DE}|translations")
    elseif(CMAKE_CROSSCOMPILING)
        message(FATAL_ERROR "qtbase_de.qm not found (Debian's qt6-translations-l10n has it)")
    else()
        message(WARNING "qtbase_de.qm not found: the installed program shows Qt's own texts in English")
    endif()

    # MSVC's runtime is installed system-wide on Windows; MinGW's travels with the program.
    set(runtime_dlls "")
    if(MINGW)
        set(runtime_dlls libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    endif()
    foreach(dll IN LISTS runtime_dlls)
        execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
            OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
        if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
            message(FATAL_ERROR "The compiler does not know where ${dll} is")
        endif()
        get_filename_component(path "${path}" REALPATH)
        list(APPEND pairs "${path}|.")
    endforeach()
    set(${out} "${pairs}" PARENT_SCOPE)
endfunction()

# Splits a "source|destination" pair of skrivolant_windows_runtime().
function(_skrivolant_runtime_pair pair source_var destination_var)
    string(REPLACE "|" ";" pair "${pair}")
    list(GET pair 0 source)
    list(GET pair 1 destination)
    set(${source_var} "${source}" PARENT_SCOPE)
    set(${destination_var} "${destination}" PARENT_SCOPE)
endfunction()

# Copies the runtime beside the build tree's executables (at configure time: the files come from outside the tree).
function(skrivolant_copy_windows_runtime dir)
    skrivolant_windows_runtime(pairs TESTS)
    foreach(pair IN LISTS pairs)
        _skrivolant_runtime_pair("${pair}" source destination)
        file(COPY "${source}" DESTINATION "${dir}/${destination}")
    endforeach()
    file(COPY "${PROJECT_SOURCE_DIR}/assets/qt.conf" DESTINATION "${dir}")
endfunction()

function(skrivolant_install_windows_runtime)
    skrivolant_windows_runtime(pairs)
    foreach(pair IN LISTS pairs)
        _skrivolant_runtime_pair("${pair}" source destination)
        install(FILES "${source}" DESTINATION "${destination}")
    endforeach()
    install(FILES "${PROJECT_SOURCE_DIR}/assets/qt.conf" DESTINATION .)
endfunction()
