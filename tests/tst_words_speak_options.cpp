// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// trenivo-words speak on a terminal, with --dry-run, and with a voice
// espeak-ng does not have.

#include <QDir>
#include <QProcess>
#include <QTest>

#include "wordscommand.h"

using wordlist::WordRow;

class TstWordsSpeakOptions : public QObject
{
    Q_OBJECT

private slots:
    void progressOnTerminal();
    void dryRunWritesNothing();
    void unknownVoice();
    void unknownVoiceWithNothingToDo();
};

// On a terminal a line tells how far it is, and is cleared at the end.
void TstWordsSpeakOptions::progressOnTerminal()
{
    WordsHome home;
    QVERIFY(home.writeList({wordRow(QStringLiteral("dom"), QStringLiteral("house")),
                            wordRow(QStringLiteral("pes"), QStringLiteral("dog"))}));
    QProcess script;
    QProcessEnvironment env = homeEnvironment(home.path());
    // script(1) runs the command on a terminal of its own, through $SHELL,
    // which for a system user may be one that runs nothing
    env.insert(QStringLiteral("SHELL"), QStringLiteral("/bin/sh"));
    script.setProcessEnvironment(env);
    script.start(QStringLiteral("script"),
                 {QStringLiteral("-qec"),
                  QStringLiteral("'%1' speak --english").arg(QStringLiteral(TRENIVO_WORDS_EXE)),
                  QStringLiteral("/dev/null")});
    QVERIFY(script.waitForFinished(60000));
    QCOMPARE(script.exitCode(), 0);
    const QString terminal = QString::fromUtf8(script.readAllStandardOutput());
    QVERIFY2(terminal.contains(QStringLiteral("\r\x1b[Kspeak: 1/2 house"))
                     && terminal.contains(QStringLiteral("\r\x1b[Kspeak: 2/2 dog\r\x1b[K")),
             qPrintable(terminal));
    QCOMPARE(home.rows().value(1).cells[WordRow::EnglishSound], QStringLiteral("dog_en.wav"));
}

void TstWordsSpeakOptions::dryRunWritesNothing()
{
    WordsHome home;
    QVERIFY(home.writeList({wordRow(QStringLiteral("dom"), QStringLiteral("house"))}));
    const QByteArray before = TestSupport::readFile(home.listFile());
    const WordsResult r = home.run({QStringLiteral("speak"), QStringLiteral("--dry-run")});
    QCOMPARE(r.status, 0);
    QVERIFY2(r.out.contains(QStringLiteral("house_en.wav"))
                     && r.out.contains(QStringLiteral("dom_sk.wav")),
             qPrintable(r.out));
    QCOMPARE(TestSupport::readFile(home.listFile()), before);
    QCOMPARE(QDir(home.soundDir()).entryList(QDir::Files), QStringList());
}

void TstWordsSpeakOptions::unknownVoice()
{
    WordsHome home;
    QVERIFY(home.writeList({wordRow(QStringLiteral("dom"), QStringLiteral("house"))}));
    const QByteArray before = TestSupport::readFile(home.listFile());
    const WordsResult r = home.run(
            {QStringLiteral("speak"), QStringLiteral("--voice"), QStringLiteral("xx-nowhere")});
    QCOMPARE(r.status, 1);
    QVERIFY2(r.err.contains(QStringLiteral("no voice \"xx-nowhere\"")), qPrintable(r.err));
    QCOMPARE(TestSupport::readFile(home.listFile()), before);
}

// An unknown voice is refused also when every word has its sound.
void TstWordsSpeakOptions::unknownVoiceWithNothingToDo()
{
    WordsHome home;
    QVERIFY(home.writeList({wordRow(QStringLiteral("dom"), QStringLiteral("house"), std::nullopt,
                                    QStringLiteral("house.wav"))}));
    const WordsResult r = home.run({QStringLiteral("speak"), QStringLiteral("--english"),
                                    QStringLiteral("--voice"), QStringLiteral("xx-nowhere")});
    QCOMPARE(r.status, 1);
    QVERIFY2(r.err.contains(QStringLiteral("no voice \"xx-nowhere\"")), qPrintable(r.err));
}

QTEST_GUILESS_MAIN(TstWordsSpeakOptions)
#include "tst_words_speak_options.moc"
