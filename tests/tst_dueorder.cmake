# SPDX-FileCopyrightText: 2026 The Trenivo developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Days start at 04:00 local time: a zone with summer time pins them.
set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT "TZ=Europe/Bratislava")
