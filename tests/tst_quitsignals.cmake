# SPDX-FileCopyrightText: 2026 The Trenivo developers
# SPDX-License-Identifier: GPL-3.0-or-later

# starts the program itself
add_dependencies(${name} trenivo)
