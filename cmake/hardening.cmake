# SPDX-FileCopyrightText: 2026 The Trenivo developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Debian's hardening flags (dpkg-buildflags with every hardening feature on):
# fortified C library calls, the stack protector, and a read-only relocation
# table bound at start (relro, bind-now), for everything the build links: the
# program, trenivo-words, and the libraries they are made of. Only the flags
# that harden are taken; the build type keeps choosing optimisation and
# debugging information (and a Debug build goes without fortification). Left out of the sanitizer and fuzz builds, which
# instrument the same calls themselves. TRENIVO_HARDENED says whether the
# build has them.
set(TRENIVO_HARDENED OFF)
if(TRENIVO_SANITIZE OR TRENIVO_FUZZ)
    return()
endif()
find_program(TRENIVO_DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT TRENIVO_DPKG_BUILDFLAGS)
    message(STATUS "dpkg-buildflags not found: built without Debian's hardening flags")
    return()
endif()

function(_trenivo_hardening_flags kind pattern out)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
            "${TRENIVO_DPKG_BUILDFLAGS}" --get ${kind}
        OUTPUT_VARIABLE _flags OUTPUT_STRIP_TRAILING_WHITESPACE
        RESULT_VARIABLE _status)
    if(NOT _status EQUAL 0)
        message(FATAL_ERROR "dpkg-buildflags --get ${kind} failed")
    endif()
    separate_arguments(_flags UNIX_COMMAND "${_flags}")
    list(FILTER _flags INCLUDE REGEX "${pattern}")
    set(${out} ${_flags} PARENT_SCOPE)
endfunction()

_trenivo_hardening_flags(CPPFLAGS "^-D_FORTIFY_SOURCE=" _cpp)
_trenivo_hardening_flags(CXXFLAGS "^-(fstack-|fcf-protection|Wformat|Werror=format-security)" _cxx)
_trenivo_hardening_flags(LDFLAGS "^-Wl,-z," _ld)
# fortification needs an optimising build; a Debug build would warn at every file
add_compile_options("$<$<NOT:$<CONFIG:Debug>>:${_cpp}>" ${_cxx})
add_link_options(${_ld})
set(TRENIVO_HARDENED ON)
