// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QCoreApplication>

#include "words/command.h"

// Sets up a Qt application without a window, names it and returns the status of words::run as the
// exit code.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("trenivo-words"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TRENIVO_VERSION));
    return words::run(QCoreApplication::arguments());
}
