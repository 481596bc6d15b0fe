// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QString;
class QWidget;

// The yes/no question box: "&Yes" is the default button, Escape or
// closing the box answers "&No". True for "&Yes".
bool askYesNo(QWidget *parent, const QString &title, const QString &text);

// The question before a save would lose letters: "Save as UTF-8" is the
// default button, Escape or closing the box answers "Cancel". True for
// "Save as UTF-8".
bool askSaveAsUtf8(QWidget *parent, const QString &text);

// The warning that a step needs a word of the table picked first.
void warnSelectWordItem(QWidget *parent);
