// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QWidget;

// Tells the user, once, where the tables of closing saves that failed were
// kept (see wordlist/savesafety.h): a warning box over `window`.
void announceRecoveryFiles(QWidget *window);
