# SPDX-FileCopyrightText: 2026 The Trenivo developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Run by CPack after it has installed the project into its staging tree and
# before it builds the Debian package: Debian wants every manual page and the
# changelog compressed with gzip -9n (no name, no time: reproducible).
find_program(_gzip gzip REQUIRED)
set(_root "${CPACK_TEMPORARY_DIRECTORY}")
file(GLOB_RECURSE _pages LIST_DIRECTORIES false "${_root}/*/share/man/*")
file(GLOB_RECURSE _changelogs LIST_DIRECTORIES false "${_root}/*/share/doc/*/changelog")
foreach(_file IN LISTS _pages _changelogs)
    if(_file MATCHES "\\.gz$" OR IS_SYMLINK "${_file}")
        continue()
    endif()
    execute_process(COMMAND "${_gzip}" -9nf "${_file}" RESULT_VARIABLE _status)
    if(NOT _status EQUAL 0)
        message(FATAL_ERROR "gzip ${_file} failed")
    endif()
endforeach()
