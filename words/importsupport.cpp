// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "words/importsupport.h"

#include <QFile>

#include "wordlist/durability.h"

namespace words {

// Small helpers that give the import and its commands one shared way to pick a format, quote text,
// compare files and key rows. They share no state and can be called in any order. Only
// sameContents opens files; the others work on names, strings or a row alone.
QString formatFor(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"csv")
        return QStringLiteral("csv");
    if (suffix == u"tsv" || suffix == u"tab")
        return QStringLiteral("tsv");
    if (suffix == u"kvtml")
        return QStringLiteral("kvtml");
    if (suffix == u"txt")
        return QStringLiteral("anki");
    if (suffix == u"apkg" || suffix == u"colpkg")
        return QStringLiteral("apkg");
    return QString();
}

QString quoted(const QString &text)
{
    QString t = text;
    t.replace(u'\n', QStringLiteral("\\n"));
    t.replace(u'\t', QStringLiteral("\\t"));
    return u'"' + t + u'"';
}

bool sameContents(const QString &a, const QString &b)
{
    // Only regular files are compared: a FIFO or a device would block or
    // never end.
    QFile fa(a);
    // Equal sizes are required before reading, so the loop need only watch for the end of the
    // first file.
    QFile fb(b);
    if (!wordlist::openRegularFile(fa, QIODevice::ReadOnly)
        || !wordlist::openRegularFile(fb, QIODevice::ReadOnly) || fa.size() != fb.size())
        return false;
    while (!fa.atEnd()) {
        if (fa.read(1 << 16) != fb.read(1 << 16))
            return false;
    }
    return true;
}

QString cellText(const wordlist::WordRow &row, int column)
{
    return row.cells[size_t(column)].value_or(QString());
}

QString pairKey(const QString &slovak, const QString &english)
{
    // The separator keeps "ab" with "c" apart from "a" with "bc".
    return slovak + QChar(0x1F) + english;
}

QString mediaFolderName(const QFileInfo &file)
{
    // Only the last extension goes: "a.b.csv" gives "a.b_media".
    return file.completeBaseName() + QStringLiteral("_media");
}

} // namespace words
