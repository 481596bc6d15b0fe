// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What the tests of trenivo-words import share: rows and arguments written
// short, and one import of one file checked.

#include <QFile>
#include <QTest>

#include <initializer_list>

#include "testsupport.h"
#include "wordscommand.h"

using Rows = QList<wordlist::WordRow>;

inline QStringList args(std::initializer_list<const char *> list)
{
    QStringList out;
    for (const char *a : list)
        out << QString::fromUtf8(a);
    return out;
}

inline wordlist::WordRow row(const char *sk, const char *en)
{
    return wordRow(QString::fromUtf8(sk), QString::fromUtf8(en));
}

// Runs the import of one file and checks its status, the rows of the list
// and a remark on the standard error (none when `remark` is empty).
inline void importAndCompare(const QString &fileName, const QByteArray &contents,
                             const QStringList &options, int status, const Rows &rows,
                             const QString &remark)
{
    WordsHome home;
    const QString file = home.file(fileName);
    QVERIFY(TestSupport::writeFile(file, contents));
    const WordsResult r =
            home.run(QStringList{QStringLiteral("import")} + options + QStringList{file});
    QVERIFY2(r.status == status, qPrintable(QString::number(r.status) + u' ' + r.err));
    if (remark.isEmpty())
        QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
    else
        QVERIFY2(r.err.contains(remark), qPrintable(r.err));
    if (status != 0) {
        // nothing is written where nothing is good
        QVERIFY2(!QFile::exists(home.listFile()), qPrintable(r.out));
        return;
    }
    COMPARE_ROWS(home.rows(), rows);
}

// The columns of a table of imports: the file's name and contents, the
// options, and the status, rows and remark importAndCompare expects.
inline void addImportColumns()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("status");
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<QString>("remark");
}

// importAndCompare of the current row of such a table.
inline void importTheRow()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, contents);
    QFETCH(QStringList, options);
    QFETCH(int, status);
    QFETCH(Rows, rows);
    QFETCH(QString, remark);
    importAndCompare(fileName, contents, options, status, rows, remark);
}
