# SPDX-FileCopyrightText: 2026 The Trenivo developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Empties a test's HOME before each run and creates its runtime and working directories.
file(REMOVE_RECURSE "${DIR}")
file(MAKE_DIRECTORY "${DIR}/run" "${DIR}/work")
file(CHMOD "${DIR}/run" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
