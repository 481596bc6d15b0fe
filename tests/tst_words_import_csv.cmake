# SPDX-FileCopyrightText: 2026 The Trenivo developers
# SPDX-License-Identifier: GPL-3.0-or-later

# runs the built trenivo-words, and sources its bash completion
add_dependencies(${name} trenivo-words)
target_compile_definitions(${name} PRIVATE TRENIVO_WORDS_EXE="$<TARGET_FILE:trenivo-words>"
    TRENIVO_WORDS_COMPLETION="${PROJECT_SOURCE_DIR}/words/trenivo-words.bash"
    TRENIVO_WORDS_MANUAL="${PROJECT_SOURCE_DIR}/words/trenivo-words.1")
