# SPDX-FileCopyrightText: 2026 The Trenivo developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Under C.UTF-8 (the plain run), Slovak and English.
include(${CMAKE_CURRENT_SOURCE_DIR}/localeruns.cmake)
trenivo_locale_run(sk sk_SK.UTF-8)
trenivo_locale_run(en en_US.UTF-8)
