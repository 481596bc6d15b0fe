// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// trenivo-words: the help of each command.

#include <QTest>

#include "wordscommand.h"

// Runs trenivo-words with --help once for each command named in a data row and checks the exit
// status, the usage line and one option the text has to mention. A command without a row is not
// covered.
class TstWordsHelp : public QObject
{
    Q_OBJECT

private slots:
    void helpForEachCommand_data();
    void helpForEachCommand();
};

void TstWordsHelp::helpForEachCommand_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("mentions");
    QTest::newRow("import") << "import"
                            << "--lesson";
    QTest::newRow("export") << "export"
                            << "--format";
    QTest::newRow("speak") << "speak"
                           << "--voice";
    QTest::newRow("check") << "check"
                           << "--json";
}

void TstWordsHelp::helpForEachCommand()
{
    QFETCH(QString, command);
    QFETCH(QString, mentions);
    // A home of its own for each row, so the check below that no list file exists speaks of this
    // run alone.
    WordsHome home;
    const WordsResult r = home.run({command, QStringLiteral("--help")});
    QCOMPARE(r.status, 0);
    QVERIFY2(r.out.startsWith(QStringLiteral("Usage: trenivo-words [--list words|grammar] ")
                              + command),
             qPrintable(r.out));
    QVERIFY(r.out.contains(mentions));
    // --help writes nothing
    QVERIFY(!QFile::exists(home.listFile()));
    // A word that is no command must end with 64, apart from the 0 of a help request.
    QCOMPARE(home.run({QStringLiteral("frobnicate")}).status, 64);
}

QTEST_MAIN(TstWordsHelp)
#include "tst_words_help.moc"
