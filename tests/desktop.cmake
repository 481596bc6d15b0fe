# SPDX-FileCopyrightText: 2026 The Trenivo developers
# SPDX-License-Identifier: GPL-3.0-or-later

# How the program reaches a desktop: the desktop entry and the AppStream
# metadata pass their validators, and the installed command starts the program
# for a new user.
find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
find_program(APPSTREAMCLI appstreamcli)

# A missing tool fails its test with a message instead of hiding it.
function(_trenivo_tool_test name tool)
    if(${tool})
        add_test(NAME ${name} COMMAND ${${tool}} ${ARGN})
    else()
        add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} -E echo
            "${tool} is missing: run scripts/install-deps test")
        set_tests_properties(${name} PROPERTIES WILL_FAIL ON)
    endif()
endfunction()

_trenivo_tool_test(desktop_entry_valid DESKTOP_FILE_VALIDATE "${TRENIVO_DESKTOP_ENTRY}")
_trenivo_tool_test(metainfo_valid APPSTREAMCLI validate --no-net "${TRENIVO_METAINFO}")
if(APPSTREAMCLI)
    # warnings count as failures too, whatever the exit status
    set_tests_properties(metainfo_valid PROPERTIES
        FAIL_REGULAR_EXPRESSION "(^|\n)[EW]: ")
endif()

add_test(NAME install_launch
    COMMAND sh "${CMAKE_CURRENT_SOURCE_DIR}/install_launch_test.sh"
        "${CMAKE_BINARY_DIR}" "${CMAKE_CURRENT_BINARY_DIR}/home/install_launch")
set_tests_properties(install_launch PROPERTIES
    TIMEOUT 240
    LABELS desktop)
set_tests_properties(desktop_entry_valid metainfo_valid PROPERTIES LABELS desktop)

# The short output of configuring and building (make build, make run).
add_test(NAME quietly
    COMMAND sh "${CMAKE_CURRENT_SOURCE_DIR}/quietly_test.sh" "${PROJECT_SOURCE_DIR}"
        "${CMAKE_CURRENT_BINARY_DIR}/home/quietly")

# The Debian package: its control fields, its files, lintian, and the unpacked
# command started for a new user.
add_test(NAME deb_package
    COMMAND sh "${CMAKE_CURRENT_SOURCE_DIR}/deb_package_test.sh"
        "${CMAKE_BINARY_DIR}" "${CMAKE_CURRENT_BINARY_DIR}/home/deb_package" "${PROJECT_VERSION}"
        "$<BOOL:${TRENIVO_HARDENED}>")
set_tests_properties(deb_package PROPERTIES
    TIMEOUT 240
    LABELS "desktop;deb")
