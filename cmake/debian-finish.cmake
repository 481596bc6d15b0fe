# SPDX-FileCopyrightText: 2026 The Trenivo developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Run by CPack after it has installed and stripped the project in its staging
# tree and before it builds the Debian package, as Debian's own tools finish a
# package: the programs lose the .comment section that strip leaves (the
# compiler's version), and the lintian notes that are no fault of the package
# are overridden, for the reasons given in packaging/lintian-overrides.
set(_root "${CPACK_TEMPORARY_DIRECTORY}")
file(GLOB _programs LIST_DIRECTORIES false
    "${_root}/*/bin/trenivo-words" "${_root}/*/libexec/trenivo/trenivo")
if(NOT _programs)
    message(FATAL_ERROR "no programs in ${_root}")
endif()
foreach(_program IN LISTS _programs)
    execute_process(
        COMMAND "${CPACK_TRENIVO_OBJCOPY}" --remove-section=.comment "${_program}"
        RESULT_VARIABLE _status)
    if(NOT _status EQUAL 0)
        message(FATAL_ERROR "removing the .comment section of ${_program} failed")
    endif()
endforeach()

file(GLOB _share LIST_DIRECTORIES true "${_root}/*/share")
foreach(_dir IN LISTS _share)
    file(MAKE_DIRECTORY "${_dir}/lintian/overrides")
    # without the comments, which lintian would show with every override
    file(STRINGS "${CPACK_TRENIVO_LINTIAN_OVERRIDES}" _lines REGEX "^[^#]")
    list(JOIN _lines "\n" _text)
    file(WRITE "${_dir}/lintian/overrides/trenivo" "${_text}\n")
endforeach()
