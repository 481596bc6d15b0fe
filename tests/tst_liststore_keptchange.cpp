// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// trenivo-words saves through the same steps as the window: a list another
// program changed after the command read it is kept as the window keeps it.

#include <QDir>
#include <QFile>
#include <QTest>

#include <optional>

#include "app/recoverynotice.h"
#include "changedlist.h"
#include "testsupport.h"
#include "wordlist/savesafety.h"
#include "wordlist/userdir.h"
#include "words/liststore.h"

using namespace ChangedList;
using namespace TestSupport;

class TstListStoreKeptChange : public QObject
{
    Q_OBJECT

private slots:
    void companionKeepsTheChange_data();
    void companionKeepsTheChange();
};

void TstListStoreKeptChange::companionKeepsTheChange_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("kept");
    QTest::newRow("replaced by rename") << QStringLiteral("rename") << true;
    QTest::newRow("same size and time") << QStringLiteral("same size and time") << true;
    QTest::newRow("touched only") << QStringLiteral("touch") << false;
    QTest::newRow("untouched") << QStringLiteral("none") << false;
}

// trenivo-words read the list, another program changed it, then the command
// saved its rows: the other program's version is kept as the window keeps it,
// and noted for the window's next start.
void TstListStoreKeptChange::companionKeepsTheChange()
{
    QFETCH(QString, how);
    QFETCH(bool, kept);
    ConfigDirScope scope;
    const QString words = scope.path(QStringLiteral("words.xml"));
    const QByteArray mine = listOf("house");
    QVERIFY(writeFile(words, mine));
    QVERIFY(setTime(words, 1700000000));
    wordlist::takeKeptCopyNotes();
    const words::ListPaths paths = words::listPaths(scope.dir(), words::ListKind::Words);
    words::StoredList list;
    QString error;
    QVERIFY2(words::loadList(paths.file, list, error), qPrintable(error));
    QCOMPARE(list.rows.size(), 1);

    const QByteArray theirs = listOf("mouse");
    changeElsewhere(words, theirs, how);
    if (QTest::currentTestFailed())
        return;
    const QByteArray onDisk = readFile(words);

    list.rows.first().cells[wordlist::WordRow::English] = QStringLiteral("home");
    QVERIFY2(words::saveList(paths, list.rows, list.encodingName, error), qPrintable(error));

    QVERIFY(readFile(words).contains(" <en>home</en>\n"));
    QCOMPARE(readFile(scope.path(QStringLiteral("backup_words.xml"))), onDisk);
    const QStringList copies = changedCopies(scope.dir());
    const QStringList notes = wordlist::takeKeptCopyNotes();
    if (kept) {
        QCOMPARE(copies.size(), 1);
        QCOMPARE(readFile(scope.path(copies.first())), theirs);
        QCOMPARE(notes, QStringList({scope.path(copies.first())}));
    } else {
        QCOMPARE(copies, QStringList());
        QCOMPARE(notes, QStringList());
    }
}

QTEST_MAIN(TstListStoreKeptChange)
#include "tst_liststore_keptchange.moc"
