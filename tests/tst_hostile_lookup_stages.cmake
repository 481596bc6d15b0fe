# SPDX-FileCopyrightText: 2026 The Trenivo developers
# SPDX-License-Identifier: GPL-3.0-or-later

# servers that stall until a bound of the client ends the request
set_tests_properties(${name} PROPERTIES TIMEOUT 300)
