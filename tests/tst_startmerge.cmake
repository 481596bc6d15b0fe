# SPDX-FileCopyrightText: 2026 The Trenivo developers
# SPDX-License-Identifier: GPL-3.0-or-later

# starts the program itself too; days start at 04:00 local time
add_dependencies(${name} trenivo)
set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT "TZ=Europe/Bratislava")
