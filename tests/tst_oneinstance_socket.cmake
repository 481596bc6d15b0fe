# SPDX-FileCopyrightText: 2026 The Trenivo developers
# SPDX-License-Identifier: GPL-3.0-or-later

# starts the program itself
add_dependencies(${name} trenivo)
# and the companion command, which sees the program's lock
add_dependencies(${name} trenivo-words)
target_compile_definitions(${name} PRIVATE TRENIVO_WORDS_EXE="$<TARGET_FILE:trenivo-words>")
