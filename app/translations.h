// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// When the user's locale asks for Slovak, installs the program's Slovak texts
// and Qt's own (standard buttons, the file dialog) into the application. Under
// the C locale and any locale without a translation nothing is installed, so
// every text stays as the program writes it. Call it once, after the
// application object exists and before any window is built. Returns whether
// the program's own translation was installed.
bool installTranslations();
