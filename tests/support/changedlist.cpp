// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "changedlist.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <cstdio>

#include <sys/stat.h>
#include <utime.h>

#include "testsupport.h"

namespace ChangedList {

// Gives tests a small word list and ways to change its file from outside the program, then to look
// at the result. changeElsewhere() puts content such as listOf() makes, or just a new time, on the
// file; changedCopies() and modeOf() show the copies beside it and the permissions.
QByteArray listOf(const QByteArray &english)
{
    return "<?xml version='1.0' encoding='windows-1250'?>\n"
           "<?xml-stylesheet type='text/xsl' href='words.xsl' ?>\n"
           "<dictionary>\n<words>\n <sk>dom</sk>\n <en>"
           + english + "</en>\n</words>\n</dictionary>\n";
}

QStringList changedCopies(const QString &dir)
{
    return QDir(dir).entryList({QStringLiteral("words.xml.changed-*")}, QDir::Files, QDir::Name);
}

bool setTime(const QString &path, time_t seconds)
{
    struct utimbuf times = {seconds, seconds};
    return ::utime(QFile::encodeName(path).constData(), &times) == 0;
}

unsigned modeOf(const QString &path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 0777 : 0;
}

// A failed check returns from this function only, so the caller goes on unless it asks
// QTest::currentTestFailed(). An unknown `how` changes nothing.
void changeElsewhere(const QString &words, const QByteArray &theirs, const QString &how)
{
    if (how == QStringLiteral("in place")) {
        QFile f(words);
        QVERIFY(f.open(QIODevice::ReadWrite | QIODevice::Truncate));
        QCOMPARE(f.write(theirs), theirs.size());
    } else if (how == QStringLiteral("rename")) {
        QVERIFY(TestSupport::writeFile(words + QStringLiteral(".tmp"), theirs));
        QCOMPARE(::rename(QFile::encodeName(words + QStringLiteral(".tmp")).constData(),
                          QFile::encodeName(words).constData()),
                 0);
    } else if (how == QStringLiteral("same size and time")) {
        QFile f(words);
        // Without truncation, `theirs` must be as long as the old content, or the old end stays.
        QVERIFY(f.open(QIODevice::ReadWrite));
        QCOMPARE(f.write(theirs), theirs.size());
        // Closing flushes the write, which would otherwise move the time set next.
        f.close();
        QVERIFY(setTime(words, 1700000000));
    } else if (how == QStringLiteral("touch")) {
        QVERIFY(setTime(words, 1700000100));
    }
}

} // namespace ChangedList
