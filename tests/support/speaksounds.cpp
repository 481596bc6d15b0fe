// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "speaksounds.h"

#include <QDir>
#include <QSet>
#include <QTest>
#include <QtEndian>

#include "testsupport.h"

using wordlist::WordRow;

namespace TestSupport {

// Reads WAV files back and checks them against word rows. readWav decodes a file and separately
// takes its sample form from the raw header bytes, while spokenText looks in the raw bytes for an
// INAM tag. verifyNamedFilesAreWhole compares names first, then runs readWav over each file.
Wav readWav(const QString &path)
{
    Wav wav;
    wav.decoding = audio::decodeFile(path);
    const QByteArray bytes = readFile(path);
    const qsizetype fmt = bytes.indexOf("fmt ");
    // The tag and its length take 8 bytes, so the format code lies at fmt + 8 and the bits per
    // sample end at fmt + 24. Without them both fields stay 0.
    if (bytes.startsWith("RIFF") && fmt >= 0 && bytes.size() >= fmt + 24) {
        wav.format = qFromLittleEndian<quint16>(bytes.constData() + fmt + 8);
        wav.bits = qFromLittleEndian<quint16>(bytes.constData() + fmt + 22);
    }
    return wav;
}

QString spokenText(const QString &path)
{
    const QByteArray bytes = readFile(path);
    const qsizetype at = bytes.indexOf("INAM");
    if (at < 0 || bytes.size() < at + 8)
        return QString();
    const quint32 size = qFromLittleEndian<quint32>(bytes.constData() + at + 4);
    // mid() stops at the end of the data, so a size that runs past it only shortens the text.
    QByteArray text = bytes.mid(at + 8, qsizetype(size));
    while (text.endsWith('\0'))
        text.chop(1);
    return QString::fromUtf8(text);
}

void verifyNamedFilesAreWhole(const QList<WordRow> &rows, const QString &soundDir)
{
    QSet<QString> named;
    for (const WordRow &row : rows) {
        for (int c : {WordRow::SlovakSound, WordRow::EnglishSound}) {
            if (row.cells[size_t(c)])
                named.insert(*row.cells[size_t(c)]);
        }
    }
    const QStringList files = QDir(soundDir).entryList(QDir::Files);
    // As sets, order and repeated names do not matter: two rows may share one sound file.
    QCOMPARE(named, QSet<QString>(files.cbegin(), files.cend()));
    for (const QString &name : files) {
        // The name is appended as it is, so `soundDir` has to end with a slash.
        const Wav wav = readWav(soundDir + name);
        QVERIFY2(wav.decoding.ok(), qPrintable(name));
    }
}

} // namespace TestSupport
