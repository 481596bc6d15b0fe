# SPDX-FileCopyrightText: 2026 The Trenivo developers
# SPDX-License-Identifier: GPL-3.0-or-later

# runs the built trenivo-words
add_dependencies(${name} trenivo-words)
target_compile_definitions(${name} PRIVATE TRENIVO_WORDS_EXE="$<TARGET_FILE:trenivo-words>")

# the installed command, its manual page and its completion
add_test(NAME words_install
    COMMAND sh "${CMAKE_CURRENT_SOURCE_DIR}/words_install_test.sh"
        "${CMAKE_BINARY_DIR}" "${CMAKE_CURRENT_BINARY_DIR}/home/words_install")
set_tests_properties(words_install PROPERTIES TIMEOUT 120)
