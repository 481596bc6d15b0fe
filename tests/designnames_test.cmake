# SPDX-FileCopyrightText: 2026 The Trenivo developers
# SPDX-License-Identifier: GPL-3.0-or-later

# docs/DESIGN.md maps the code: every top-level folder of ROOT that holds
# sources (.cpp, .h, .ui, .ts or a CMakeLists.txt) is named in it as
# `folder/`. Run as cmake -DROOT=<source dir> -DDESIGN=<file> -P designnames_test.cmake.
if(NOT ROOT OR NOT DESIGN)
    message(FATAL_ERROR "ROOT and DESIGN must be set")
endif()
file(READ "${DESIGN}" _design)
file(GLOB _entries RELATIVE "${ROOT}" "${ROOT}/*")
set(_folders "")
foreach(_e IN LISTS _entries)
    if(NOT IS_DIRECTORY "${ROOT}/${_e}" OR _e MATCHES "^\\." OR _e MATCHES "^build")
        continue()
    endif()
    file(GLOB_RECURSE _sources "${ROOT}/${_e}/*.cpp" "${ROOT}/${_e}/*.h" "${ROOT}/${_e}/*.ui"
         "${ROOT}/${_e}/*.ts" "${ROOT}/${_e}/CMakeLists.txt")
    if(_sources)
        list(APPEND _folders "${_e}")
    endif()
endforeach()
if(NOT _folders)
    message(FATAL_ERROR "no source folders under ${ROOT}")
endif()
set(_missing "")
foreach(_f IN LISTS _folders)
    string(FIND "${_design}" "`${_f}/" _at)
    if(_at EQUAL -1)
        list(APPEND _missing "${_f}/")
    endif()
endforeach()
if(_missing)
    list(JOIN _missing " " _text)
    message("not named: ${_text}")
    message(FATAL_ERROR "${DESIGN} does not name every source folder")
endif()
list(JOIN _folders " " _all)
message(STATUS "${DESIGN} names ${_all}")
