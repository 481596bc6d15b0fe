# SPDX-FileCopyrightText: 2026 The Trenivo developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Runs on an X server of its own (Xvfb) with the installed fonts; again with
# the Slovak interface.
include(${CMAKE_CURRENT_SOURCE_DIR}/localeruns.cmake)
trenivo_locale_run(sk sk_SK.UTF-8)
set_tests_properties(${name} ${name}.sk PROPERTIES LABELS desktop)
