// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A list file that another program changed while the window had it open:
// the save keeps that version beside the list under a name no save
// replaces, and then saves as always; the window names the copies once.

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTest>

#include <optional>

#include "app/dictionary.h"
#include "app/recoverynotice.h"
#include "changedlist.h"
#include "frozendir.h"
#include "modalanswerer.h"
#include "testsupport.h"
#include "wordlist/savesafety.h"
#include "wordlist/userdir.h"

using namespace ChangedList;
using namespace TestSupport;

class TstKeptChange : public QObject
{
    Q_OBJECT

private slots:
    void changeIsKept_data();
    void changeIsKept();
    void eachChangeKeepsItsOwnCopy();
    void keptOutsideADirectoryThatCannotBeWritten();
    void keptCopiesAreNamedOnce();
};

void TstKeptChange::changeIsKept_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("closing");
    QTest::addColumn<bool>("kept");
    for (const bool closing : {false, true}) {
        const char *by = closing ? "closing" : "Save";
        QTest::addRow("rewritten in place, %s", by)
                << QStringLiteral("in place") << closing << true;
        QTest::addRow("replaced by rename, %s", by) << QStringLiteral("rename") << closing << true;
        QTest::addRow("same size and time, %s", by)
                << QStringLiteral("same size and time") << closing << true;
        QTest::addRow("touched only, %s", by) << QStringLiteral("touch") << closing << false;
        QTest::addRow("untouched, %s", by) << QStringLiteral("none") << closing << false;
    }
}

void TstKeptChange::changeIsKept()
{
    QFETCH(QString, how);
    QFETCH(bool, closing);
    QFETCH(bool, kept);
    ConfigDirScope scope;
    const QString words = scope.path(QStringLiteral("words.xml"));
    const QByteArray mine = listOf("house");
    QVERIFY(writeFile(words, mine));
    QVERIFY(setTime(words, 1700000000));
    dictionary *w = dictionary::instance();
    QCOMPARE(w->ui.tableWords->rowCount(), 1);
    w->ui.tableWords->item(0, 1)->setText(QStringLiteral("home"));

    // the other program's version, of the same size as the one read
    const QByteArray theirs = listOf("mouse");
    QCOMPARE(theirs.size(), mine.size());
    changeElsewhere(words, theirs, how);
    if (QTest::currentTestFailed())
        return;
    const QByteArray onDisk = readFile(words);

    if (closing)
        delete w;
    else
        w->on_saveButton_clicked();

    QVERIFY(readFile(words).contains(" <en>home</en>\n"));
    const QStringList copies = changedCopies(scope.dir());
    if (kept) {
        QCOMPARE(copies.size(), 1);
        QCOMPARE(readFile(scope.path(copies.first())), theirs);
    } else {
        QCOMPARE(copies, QStringList());
    }
    // the described backup: the version the save replaced
    QCOMPARE(readFile(scope.path(QStringLiteral("backup_words.xml"))), onDisk);
    if (!closing) {
        // the next save finds the file as this program wrote it
        w->on_saveButton_clicked();
        QCOMPARE(changedCopies(scope.dir()), copies);
        delete w;
    }
}

// Two changes, each seen by a save of its own: two copies, neither replaced.
void TstKeptChange::eachChangeKeepsItsOwnCopy()
{
    ConfigDirScope scope;
    const QString words = scope.path(QStringLiteral("words.xml"));
    QVERIFY(writeFile(words, listOf("house")));
    dictionary *w = dictionary::instance();
    QVERIFY(writeFile(words, listOf("first change")));
    w->on_saveButton_clicked();
    QVERIFY(writeFile(words, listOf("second change")));
    w->on_saveButton_clicked();
    const QStringList copies = changedCopies(scope.dir());
    QCOMPARE(copies.size(), 2);
    QSet<QByteArray> contents;
    for (const QString &c : copies)
        contents.insert(readFile(scope.path(c)));
    QCOMPARE(contents, QSet<QByteArray>({listOf("first change"), listOf("second change")}));
    delete w;
}

// The list's directory cannot be written (the list is written in place): the
// other program's version goes to the state directory.
void TstKeptChange::keptOutsideADirectoryThatCannotBeWritten()
{
    ConfigDirScope scope;
    QDir(wordlist::stateDirectory()).removeRecursively();
    const QString words = scope.path(QStringLiteral("words.xml"));
    QVERIFY(writeFile(words, listOf("house")));
    dictionary *w = dictionary::instance();
    w->ui.tableWords->item(0, 1)->setText(QStringLiteral("home"));
    QVERIFY(writeFile(words, listOf("mouse")));
    {
        const FrozenDirectory frozen(scope.dir());
        QVERIFY(frozen.ok());
        w->on_saveButton_clicked();
    }
    QVERIFY(readFile(words).contains(" <en>home</en>\n"));
    QCOMPARE(changedCopies(scope.dir()), QStringList());
    const QStringList copies =
            QDir(wordlist::stateDirectory()).entryList({QStringLiteral("words.xml.changed-*")});
    QCOMPARE(copies.size(), 1);
    QCOMPARE(readFile(wordlist::stateDirectory() + copies.first()), listOf("mouse"));
    delete w;
    QDir(wordlist::stateDirectory()).removeRecursively();
}

// A copy kept by a closing save is named once, in a line of the next
// window, not in a box that waits for an answer.
void TstKeptChange::keptCopiesAreNamedOnce()
{
    ConfigDirScope scope;
    QDir(wordlist::stateDirectory()).removeRecursively();
    const QString words = scope.path(QStringLiteral("words.xml"));
    QVERIFY(writeFile(words, listOf("house")));
    dictionary *w = dictionary::instance();
    QVERIFY(writeFile(words, listOf("mouse")));
    delete w;
    const QStringList copies = changedCopies(scope.dir());
    QCOMPARE(copies.size(), 1);

    w = dictionary::instance();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    std::optional<ModalAnswerer> boxes(std::in_place, ModalAnswerer::Scope::AllDialogs);
    announceKeptCopies(w);
    const auto *line = w->findChild<QLabel *>(QStringLiteral("keptCopiesLine"));
    QVERIFY(line && line->isVisible());
    QVERIFY2(line->text().contains(scope.path(copies.first())), qPrintable(line->text()));
    QCOMPARE(boxes->shown, QStringList());
    boxes.reset();
    delete w;

    w = dictionary::instance();
    announceKeptCopies(w);
    QCOMPARE(w->findChild<QLabel *>(QStringLiteral("keptCopiesLine")), nullptr);
    delete w;
    // and the copy is still there
    QCOMPARE(changedCopies(scope.dir()), copies);
    QDir(wordlist::stateDirectory()).removeRecursively();
}

QTEST_MAIN(TstKeptChange)
#include "tst_keptchange.moc"
