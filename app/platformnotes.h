// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Leaves out of Qt's warnings the notes of a platform plugin that say only
// what the plugin cannot do and are no fault (the offscreen platform's "This
// plugin does not support propagateSizeHints()" at every start), so that a
// normal start prints nothing. Every other message goes where it went before.
void hidePlatformNotes();
