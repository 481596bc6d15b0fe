// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/platformnotes.h"

#include <QString>
#include <QtGlobal>

namespace {

// A filter placed in front of the message handler that was installed before it: one warning,
// matched by its exact text, is dropped, and everything else is passed on unchanged.
QtMessageHandler previousHandler = nullptr;

void withoutPlatformNotes(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtWarningMsg
        && text == QLatin1String("This plugin does not support propagateSizeHints()"))
        return;
    previousHandler(type, context, text);
}

} // namespace

void hidePlatformNotes()
{
    previousHandler = qInstallMessageHandler(withoutPlatformNotes);
}
