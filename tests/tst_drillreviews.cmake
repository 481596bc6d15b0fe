# SPDX-FileCopyrightText: 2026 The Trenivo developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Days start at 04:00 local time: a zone with summer time pins them.
set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT "TZ=Europe/Bratislava")

# again with the Slovak interface
include(${CMAKE_CURRENT_SOURCE_DIR}/localeruns.cmake)
trenivo_locale_run(sk sk_SK.UTF-8)
set_property(TEST ${name}.sk APPEND PROPERTY ENVIRONMENT "TZ=Europe/Bratislava")
