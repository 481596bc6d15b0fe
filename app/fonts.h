// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The two windows place their texts at fixed sizes that were drawn for fonts
// of Arial's width. Makes Liberation Sans (Arial's metrics) the application's
// font and the stand-in for the form's "MS Shell Dlg", "Sans Serif" and
// "Arial", so that every text fits its widget on Linux as drawn. Call it once,
// after the application object exists and before any window is built.
void useFormFonts();
