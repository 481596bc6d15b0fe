# SPDX-FileCopyrightText: 2026 The Trenivo developers
# SPDX-License-Identifier: GPL-3.0-or-later

# runs the built trenivo-words
add_dependencies(${name} trenivo-words)
target_compile_definitions(${name} PRIVATE TRENIVO_WORDS_EXE="$<TARGET_FILE:trenivo-words>")
# builds Anki packages with the libraries Anki's own files are read with
target_link_libraries(${name} PRIVATE PkgConfig::TRENIVO_WORDS_DEPS)
