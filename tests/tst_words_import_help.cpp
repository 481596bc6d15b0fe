// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What trenivo-words tells of import: its help and manual, and the bash
// completion of the files it reads.

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "testsupport.h"
#include "wordscommand.h"
#include "wordsimport.h"

// Checks what a user is told about import in three places: the output of --help, the source of the
// manual, and the names bash offers on completion. The help comes from running the command; the
// manual and the completion script are read from paths set at build time. The two tests share no
// state.
class TstWordsImportHelp : public QObject
{
    Q_OBJECT

private slots:
    void helpAndManualSayColumnsCountFromOne();
    void completionWithoutExtglob();
};

void TstWordsImportHelp::helpAndManualSayColumnsCountFromOne()
{
    WordsHome home;
    const WordsResult r = home.run({QStringLiteral("import"), QStringLiteral("--help")});
    QCOMPARE(r.status, 0);
    // The help may break the phrase over two lines; simplified() turns each run of white space
    // into one space first.
    QVERIFY2(r.out.simplified().contains(QStringLiteral("count from 1 in every format")),
             qPrintable(r.out));
    const QString manual =
            QString::fromUtf8(TestSupport::readFile(QStringLiteral(TRENIVO_WORDS_MANUAL)));
    QVERIFY(manual.simplified().contains(QStringLiteral("count from 1 in every format")));
    for (const char *option : {"--separator", "--input-encoding", "--deck", "--notetype"}) {
        QVERIFY2(r.out.contains(QLatin1String(option)), option);
        // The manual is roff, where a hyphen to be printed as such is written \-, so --deck is
        // looked up as \-\-deck.
        QVERIFY2(manual.contains(QString::fromLatin1(option).replace(u'-', QStringLiteral("\\-"))),
                 option);
    }
}

// The completion offers the files import reads, whatever the user's shell
// options.
void TstWordsImportHelp::completionWithoutExtglob()
{
    QTemporaryDir dir;
    // B.KVTML must be offered in spite of its capitals, and notes.xyz must not.
    for (const char *name : {"a.csv", "B.KVTML", "deck.apkg", "all.colpkg", "notes.xyz"})
        QVERIFY(TestSupport::writeFile(dir.filePath(QString::fromLatin1(name)), "x"));
    QProcess bash;
    bash.setWorkingDirectory(dir.path());
    // After -c and the script, "sh" becomes $0 and the completion's path $1. extglob is turned off
    // before the script is sourced, as bash needs it already when parsing extended patterns.
    // COMP_CWORD=2 points at the empty third word, the file name to complete.
    bash.start(QStringLiteral("bash"),
               {QStringLiteral("--norc"), QStringLiteral("--noprofile"), QStringLiteral("-c"),
                QStringLiteral("shopt -u extglob; . \"$1\"; COMP_WORDS=(trenivo-words import "
                               "\"\"); COMP_CWORD=2; _trenivo_words; printf '%s\\n' "
                               "\"${COMPREPLY[@]}\" | sort"),
                QStringLiteral("sh"), QStringLiteral(TRENIVO_WORDS_COMPLETION)});
    QVERIFY(bash.waitForFinished(30000));
    // A syntax error in the script shows here; the exit status would not tell, being that of sort.
    QCOMPARE(QString::fromUtf8(bash.readAllStandardError()), QString());
    QCOMPARE(QString::fromUtf8(bash.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts),
             (args({"B.KVTML", "a.csv", "all.colpkg", "deck.apkg"})));
}

QTEST_GUILESS_MAIN(TstWordsImportHelp)
#include "tst_words_import_help.moc"
