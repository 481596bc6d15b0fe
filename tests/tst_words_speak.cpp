// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// trenivo-words speak: pronunciations made with espeak-ng, as WAV files the
// program's player decodes, never over a sound that is there.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTest>
#include <QtEndian>

#include "audio/sounddecoder.h"
#include "wordscommand.h"

using wordlist::WordRow;

namespace {

// Between them every letter of the Slovak alphabet that is not in ASCII.
const QStringList slovakWords{
        QStringLiteral("čerešňa"), QStringLiteral("ďateľ"), QStringLiteral("kôň"),
        QStringLiteral("päť"),     QStringLiteral("vŕba"),  QStringLiteral("mĺkvy"),
        QStringLiteral("úžasný"),  QStringLiteral("šípka"), QStringLiteral("éra"),
        QStringLiteral("óda"),     QStringLiteral("áno"),
};

// What the player decodes of a WAV file, and the form its header names.
struct Wav
{
    audio::Decoding decoding;
    int format = 0;
    int bits = 0;
    qint64 durationMs() const
    {
        return decoding.ok() ? decoding.sound.frames() * 1000 / decoding.sound.sampleRate : 0;
    }
};

Wav readWav(const QString &path)
{
    Wav wav;
    wav.decoding = audio::decodeFile(path);
    const QByteArray bytes = TestSupport::readFile(path);
    const qsizetype fmt = bytes.indexOf("fmt ");
    if (bytes.startsWith("RIFF") && fmt >= 0 && bytes.size() >= fmt + 24) {
        wav.format = qFromLittleEndian<quint16>(bytes.constData() + fmt + 8);
        wav.bits = qFromLittleEndian<quint16>(bytes.constData() + fmt + 22);
    }
    return wav;
}

// The sound cells of the list name exactly the files of the sound directory,
// and each is a whole WAV file.
void verifyNamedFilesAreWhole(const WordsHome &home)
{
    QSet<QString> named;
    for (const WordRow &row : home.rows()) {
        for (int c : {WordRow::SlovakSound, WordRow::EnglishSound}) {
            if (row.cells[size_t(c)])
                named.insert(*row.cells[size_t(c)]);
        }
    }
    const QStringList files = QDir(home.soundDir()).entryList(QDir::Files);
    QCOMPARE(named, QSet<QString>(files.cbegin(), files.cend()));
    for (const QString &name : files) {
        const Wav wav = readWav(home.soundDir() + name);
        QVERIFY2(wav.decoding.ok(), qPrintable(name + u' ' + wav.decoding.problem));
        QCOMPARE(wav.format, 1);
    }
}

// Starts "speak --english" on a list of 600 words and returns once it has
// written `files` sounds (or has ended, or half a minute has passed).
void startLongSpeak(const WordsHome &home, QProcess &process, int files)
{
    QList<WordRow> rows;
    for (int i = 0; i < 600; ++i)
        rows << wordRow(QStringLiteral("slovo %1").arg(i), QStringLiteral("word number %1").arg(i));
    QVERIFY(home.writeList(rows));
    process.setProcessEnvironment(homeEnvironment(home.path()));
    process.start(QStringLiteral(TRENIVO_WORDS_EXE),
                  {QStringLiteral("speak"), QStringLiteral("--english")});
    QVERIFY(process.waitForStarted());
    QElapsedTimer timer;
    timer.start();
    while (QDir(home.soundDir()).entryList(QDir::Files).size() < files && timer.elapsed() < 30000
           && process.state() == QProcess::Running)
        QTest::qWait(5);
}

} // namespace

class TstWordsSpeak : public QObject
{
    Q_OBJECT

private slots:
    void everySlovakLetter();
    void englishVoices_data();
    void englishVoices();
    void existingSoundsStay();
    void progressOnTerminal();
    void dryRunWritesNothing();
    void unknownVoice();
    void interruptedKeepsListConsistent();
    void killedRunLeavesLockAndListUsable();
};

void TstWordsSpeak::everySlovakLetter()
{
    const QString letters = QStringLiteral("áäčďéíĺľňóôŕšťúýž");
    for (const QChar c : letters)
        QVERIFY2(slovakWords.join(QString()).contains(c), qPrintable(QString(c)));

    WordsHome home;
    QList<WordRow> rows;
    for (const QString &word : slovakWords)
        rows << wordRow(word, QString());
    QVERIFY(home.writeList(rows));
    const WordsResult r = home.run({QStringLiteral("speak"), QStringLiteral("--slovak")});
    QVERIFY2(r.status == 0, qPrintable(r.err + r.out));
    const QList<WordRow> spoken = home.rows();
    QCOMPARE(spoken.size(), slovakWords.size());
    for (const WordRow &row : spoken) {
        QVERIFY2(row.cells[WordRow::SlovakSound], qPrintable(*row.cells[WordRow::Slovak]));
        QVERIFY(!row.cells[WordRow::EnglishSound]);
        const QString name = *row.cells[WordRow::SlovakSound];
        QCOMPARE(name, *row.cells[WordRow::Slovak] + QStringLiteral("_sk.wav"));
        const Wav wav = readWav(home.soundDir() + name);
        QVERIFY2(wav.decoding.ok(), qPrintable(name + u' ' + wav.decoding.problem));
        QCOMPARE(wav.decoding.sound.channels, 1);
        QCOMPARE(wav.format, 1);
        QCOMPARE(wav.bits, 16);
        QVERIFY2(wav.durationMs() >= 200 && wav.durationMs() <= 3000,
                 qPrintable(QStringLiteral("%1: %2 ms").arg(name).arg(wav.durationMs())));
    }
    verifyNamedFilesAreWhole(home);
    QCOMPARE(home.run({QStringLiteral("check")}).status, 0);
}

void TstWordsSpeak::englishVoices_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::newRow("en-us") << QStringList{};
    QTest::newRow("en-gb") << QStringList{QStringLiteral("--voice"), QStringLiteral("en-gb")};
}

void TstWordsSpeak::englishVoices()
{
    QFETCH(QStringList, options);
    WordsHome home;
    QVERIFY(home.writeList({wordRow(QStringLiteral("jahoda"), QStringLiteral("strawberry")),
                            wordRow(QStringLiteral("dom"), QStringLiteral("house"))}));
    const WordsResult r =
            home.run(QStringList{QStringLiteral("speak"), QStringLiteral("--english")} + options);
    QVERIFY2(r.status == 0, qPrintable(r.err));
    // no progress line when nobody watches
    QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
    for (const WordRow &row : home.rows()) {
        QVERIFY(!row.cells[WordRow::SlovakSound]);
        QCOMPARE(row.cells[WordRow::EnglishSound].value_or(QString()),
                 *row.cells[WordRow::English] + QStringLiteral("_en.wav"));
        const Wav wav = readWav(home.soundDir() + *row.cells[WordRow::EnglishSound]);
        QVERIFY2(wav.decoding.ok(), qPrintable(wav.decoding.problem));
        QVERIFY2(wav.durationMs() >= 200 && wav.durationMs() <= 3000,
                 qPrintable(QString::number(wav.durationMs())));
    }
}

// A sound cell that names a file, and a file already under the name the
// word would get: neither is replaced.
void TstWordsSpeak::existingSoundsStay()
{
    WordsHome home;
    QVERIFY(home.writeList({wordRow(QStringLiteral("pes"), QStringLiteral("dog"),
                                    QStringLiteral("recorded pes.wav"), std::nullopt),
                            wordRow(QStringLiteral("dom"), QStringLiteral("house"))}));
    const QByteArray recorded = "RIFF recorded by the user";
    const QByteArray earlier = "RIFF an earlier house";
    QVERIFY(TestSupport::writeFile(home.soundDir() + QStringLiteral("recorded pes.wav"), recorded));
    QVERIFY(TestSupport::writeFile(home.soundDir() + QStringLiteral("house_en.wav"), earlier));
    const WordsResult r = home.run({QStringLiteral("speak")});
    QVERIFY2(r.status == 0, qPrintable(r.err));
    QCOMPARE(TestSupport::readFile(home.soundDir() + QStringLiteral("recorded pes.wav")), recorded);
    QCOMPARE(TestSupport::readFile(home.soundDir() + QStringLiteral("house_en.wav")), earlier);
    COMPARE_ROWS(home.rows(),
                 (QList<WordRow>{
                         wordRow(QStringLiteral("pes"), QStringLiteral("dog"),
                                 QStringLiteral("recorded pes.wav"), QStringLiteral("dog_en.wav")),
                         wordRow(QStringLiteral("dom"), QStringLiteral("house"),
                                 QStringLiteral("dom_sk.wav"), QStringLiteral("house_en.wav"))}));
    // the backup holds the list as it was before
    QCOMPARE(TestSupport::readFile(home.dir() + QStringLiteral("backup_words.xml")),
             wordlist::writeWordList({wordRow(QStringLiteral("pes"), QStringLiteral("dog"),
                                              QStringLiteral("recorded pes.wav"), std::nullopt),
                                      wordRow(QStringLiteral("dom"), QStringLiteral("house"))},
                                     QStringLiteral("windows-1250"), QStringLiteral("words")));
}

// On a terminal a line tells how far it is, and is cleared at the end.
void TstWordsSpeak::progressOnTerminal()
{
    WordsHome home;
    QVERIFY(home.writeList({wordRow(QStringLiteral("dom"), QStringLiteral("house")),
                            wordRow(QStringLiteral("pes"), QStringLiteral("dog"))}));
    QProcess script;
    script.setProcessEnvironment(homeEnvironment(home.path()));
    // script(1) runs the command on a terminal of its own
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

void TstWordsSpeak::dryRunWritesNothing()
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

void TstWordsSpeak::unknownVoice()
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

// Stopped part way, the list names only the sounds that were written whole.
void TstWordsSpeak::interruptedKeepsListConsistent()
{
    WordsHome home;
    QProcess process;
    startLongSpeak(home, process, 20);
    if (QTest::currentTestFailed())
        return;
    process.terminate();
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 130);
    QVERIFY(QString::fromUtf8(process.readAllStandardError())
                    .contains(QStringLiteral("interrupted")));
    const int files = int(QDir(home.soundDir()).entryList(QDir::Files).size());
    QVERIFY2(files >= 20 && files < 600, qPrintable(QString::number(files)));
    verifyNamedFilesAreWhole(home);

    // a second run does the rest
    const WordsResult r = home.run({QStringLiteral("speak"), QStringLiteral("--english")}, 120000);
    QVERIFY2(r.status == 0, qPrintable(r.err));
    QCOMPARE(QDir(home.soundDir()).entryList(QDir::Files).size(), 600);
    verifyNamedFilesAreWhole(home);
}

// Killed outright, the command leaves its lock behind; the lock of a process
// that is gone is taken over, and the list names only whole files.
void TstWordsSpeak::killedRunLeavesLockAndListUsable()
{
    WordsHome home;
    QProcess process;
    startLongSpeak(home, process, 70);
    if (QTest::currentTestFailed())
        return;
    process.kill();
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitStatus(), QProcess::CrashExit);
    QVERIFY(QFile::exists(home.dir() + QStringLiteral("trenivo.lock")));
    for (const WordRow &row : home.rows()) {
        if (row.cells[WordRow::EnglishSound]) {
            const QString name = *row.cells[WordRow::EnglishSound];
            const Wav wav = readWav(home.soundDir() + name);
            QVERIFY2(wav.decoding.ok(), qPrintable(name + u' ' + wav.decoding.problem));
            QCOMPARE(wav.format, 1);
        }
    }

    const WordsResult r = home.run({QStringLiteral("speak"), QStringLiteral("--english")}, 120000);
    QVERIFY2(r.status == 0, qPrintable(r.err));
    for (const WordRow &row : home.rows()) {
        QVERIFY(row.cells[WordRow::EnglishSound]);
        QVERIFY(readWav(home.soundDir() + *row.cells[WordRow::EnglishSound]).decoding.ok());
    }
}

QTEST_GUILESS_MAIN(TstWordsSpeak)
#include "tst_words_speak.moc"
