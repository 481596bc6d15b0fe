// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// trenivo-words speak: pronunciations made with espeak-ng, as WAV files the
// program's player takes, never over a sound that is there. Like import, it
// backs the list up on the disk before it writes it.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTest>
#include <QtEndian>

#include <csignal>

#include <sys/types.h>

#include "audio/sounddecoder.h"
#include "tracecalls.h"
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
    // Both header fields stay 0 when no complete fmt chunk is found, so a comparison with the
    // expected 1 and 16 then fails.
    int format = 0;
    int bits = 0;
    // Multiplies before it divides, so that parts of a second are not lost: 11025 frames at 22050
    // per second give 500 ms, where dividing first would give 0. A failed decoding counts as 0 ms
    // and is never used as a divisor.
    qint64 durationMs() const
    {
        return decoding.ok() ? decoding.sound.frames() * 1000 / decoding.sound.sampleRate : 0;
    }
};

// Takes the sound from the player's decoder and the header fields straight from the bytes, so the
// form of the file is checked independently of what the decoder makes of it.
Wav readWav(const QString &path)
{
    Wav wav;
    wav.decoding = audio::decodeFile(path);
    const QByteArray bytes = TestSupport::readFile(path);
    const qsizetype fmt = bytes.indexOf("fmt ");
    // The last byte read below is at fmt + 23, hence the 24. Without the bound a truncated header
    // would be read past its end.
    if (bytes.startsWith("RIFF") && fmt >= 0 && bytes.size() >= fmt + 24) {
        // The chunk id and the chunk size take 4 bytes each, so the body starts at fmt + 8 with
        // the format tag. The bits per sample follow 14 bytes into the body, at fmt + 22. With the
        // chunk at its usual offset 12, the two are read at 20 and 34.
        wav.format = qFromLittleEndian<quint16>(bytes.constData() + fmt + 8);
        wav.bits = qFromLittleEndian<quint16>(bytes.constData() + fmt + 22);
    }
    return wav;
}

// The sound cells of the list name exactly the files of the sound directory,
// and each is a whole WAV file.
void verifyNamedFilesAreWhole(const WordsHome &home)
{
    // A set, because several rows may share one sound file.
    QSet<QString> named;
    for (const WordRow &row : home.rows()) {
        for (int c : {WordRow::SlovakSound, WordRow::EnglishSound}) {
            if (row.cells[size_t(c)])
                named.insert(*row.cells[size_t(c)]);
        }
    }
    const QStringList files = QDir(home.soundDir()).entryList(QDir::Files);
    // Equal sets rule out both a cell whose file is missing and a file that no cell names. QDir
    // leaves out hidden files unless asked for them, so a name that starts with a dot does not
    // count.
    QCOMPARE(named, QSet<QString>(files.cbegin(), files.cend()));
    for (const QString &name : files) {
        const Wav wav = readWav(home.soundDir() + name);
        QVERIFY2(wav.decoding.ok(), qPrintable(name));
    }
}

// Starts "speak --english" on a list of 600 words and returns once it has
// written `files` sounds (or has ended, or half a minute has passed).
void startLongSpeak(const WordsHome &home, QProcess &process, int files)
{
    // The texts are all different, so each word needs a file of its own, and the run is long
    // enough to be stopped part way.
    QList<WordRow> rows;
    for (int i = 0; i < 600; ++i)
        rows << wordRow(QStringLiteral("slovo %1").arg(i), QStringLiteral("word number %1").arg(i));
    // A failing QVERIFY leaves only this helper, not the test that called it. The callers
    // therefore ask QTest::currentTestFailed() before they signal the process.
    QVERIFY(home.writeList(rows));
    process.setProcessEnvironment(homeEnvironment(home.path()));
    process.start(QStringLiteral(TRENIVO_WORDS_EXE),
                  {QStringLiteral("speak"), QStringLiteral("--english")});
    QVERIFY(process.waitForStarted());
    QElapsedTimer timer;
    timer.start();
    // The directory may hold more than `files` sounds by the time the loop ends, so callers can
    // rely on a lower bound only. qWait keeps the event loop running, through which QProcess
    // learns that the command has ended; the state would not change during a plain sleep.
    while (QDir(home.soundDir()).entryList(QDir::Files).size() < files && timer.elapsed() < 30000
           && process.state() == QProcess::Running)
        QTest::qWait(5);
}

// The text a sound made by speak says, from the mark inside the file.
QString spokenText(const QString &path)
{
    const QByteArray bytes = TestSupport::readFile(path);
    // INAM is the title entry of a RIFF INFO list: four bytes of id, four bytes of little-endian
    // size, then the text. An entry of size 5 that holds "home" and a zero byte gives "home".
    const qsizetype at = bytes.indexOf("INAM");
    // Without the mark, or with its size field cut off, the result is a null string, which no
    // expected text in these tests equals.
    if (at < 0 || bytes.size() < at + 8)
        return QString();
    const quint32 size = qFromLittleEndian<quint32>(bytes.constData() + at + 4);
    // mid() stops at the end of the data, so a size that is too large gives a shorter text and no
    // read past the end.
    QByteArray text = bytes.mid(at + 8, qsizetype(size));
    // The size may count a terminating zero byte, which would make the comparison with the plain
    // text fail.
    while (text.endsWith('\0'))
        text.chop(1);
    return QString::fromUtf8(text);
}

} // namespace

// The tests share no state: each makes a WordsHome of its own and runs the built command in it, so
// they can run alone or in any order. Besides espeak-ng, some of them need the programs script and
// strace.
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
    void interruptedKeepsListConsistent_data();
    void interruptedKeepsListConsistent();
    void killedRunLeavesLockAndListUsable();
    void textsOfOneNameApart_data();
    void textsOfOneNameApart();
    void textsWithoutLettersLeftOut();
    void replaceLeavesAttachedSounds();
    void unknownVoiceWithNothingToDo();
    void soundDirectorySyncedBeforeListNamesSounds();
    void backupBeforeTheListIsWritten_data();
    void backupBeforeTheListIsWritten();
};

void TstWordsSpeak::everySlovakLetter()
{
    // Guards the word list itself: if a word is taken out and a letter is then covered by none,
    // the test fails here and does not silently check less.
    const QString letters = QStringLiteral("áäčďéíĺľňóôŕšťúýž");
    for (const QChar c : letters)
        QVERIFY2(slovakWords.join(QString()).contains(c), qPrintable(QString(c)));

    WordsHome home;
    QList<WordRow> rows;
    // The English text is empty, and --slovak asks for one language only, so the English sound
    // cell has to stay unset.
    for (const QString &word : slovakWords)
        rows << wordRow(word, QString());
    QVERIFY(home.writeList(rows));
    const WordsResult r = home.run({QStringLiteral("speak"), QStringLiteral("--slovak")});
    QVERIFY2(r.status == 0, qPrintable(r.err + r.out));
    const QList<WordRow> spoken = home.rows();
    QCOMPARE(spoken.size(), slovakWords.size());
    for (const WordRow &row : spoken) {
        // The cell is an optional, and this check has to come before the name is read from it
        // below.
        QVERIFY2(row.cells[WordRow::SlovakSound], qPrintable(*row.cells[WordRow::Slovak]));
        QVERIFY(!row.cells[WordRow::EnglishSound]);
        const QString name = *row.cells[WordRow::SlovakSound];
        // The accented letters stay in the file name: kôň becomes kôň_sk.wav, not kon_sk.wav.
        QCOMPARE(name, *row.cells[WordRow::Slovak] + QStringLiteral("_sk.wav"));
        const Wav wav = readWav(home.soundDir() + name);
        QVERIFY2(wav.decoding.ok(), qPrintable(name));
        QCOMPARE(wav.decoding.sound.channels, 1);
        // Format tag 1 is plain integer PCM.
        QCOMPARE(wav.format, 1);
        QCOMPARE(wav.bits, 16);
        // A range and not an exact length, since the length depends on the voice data that is
        // installed. It still catches a sound of next to nothing and one far too long for a single
        // word.
        QVERIFY2(wav.durationMs() >= 200 && wav.durationMs() <= 3000,
                 qPrintable(QStringLiteral("%1: %2 ms").arg(name).arg(wav.durationMs())));
    }
    verifyNamedFilesAreWhole(home);
    QCOMPARE(home.run({QStringLiteral("check")}).status, 0);
}

void TstWordsSpeak::englishVoices_data()
{
    QTest::addColumn<QStringList>("options");
    // No option at all, so this row runs with the command's default voice.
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
        // value_or turns a missing cell into an empty string, which fails as an ordinary mismatch.
        // Only after that may the cell be read directly for the file name below.
        QCOMPARE(row.cells[WordRow::EnglishSound].value_or(QString()),
                 *row.cells[WordRow::English] + QStringLiteral("_en.wav"));
        const Wav wav = readWav(home.soundDir() + *row.cells[WordRow::EnglishSound]);
        QVERIFY(wav.decoding.ok());
        QVERIFY2(wav.durationMs() >= 200 && wav.durationMs() <= 3000,
                 qPrintable(QString::number(wav.durationMs())));
    }
}

// A sound cell that names a file, and a file already under the name the
// word would get: neither is replaced.
void TstWordsSpeak::existingSoundsStay()
{
    WordsHome home;
    // The first row has a Slovak sound in its cell; the second has empty cells, but a file called
    // house_en.wav will already lie in the sound directory. The two cases reach the command by
    // different ways: one through the list, the other through the disk.
    QVERIFY(home.writeList({wordRow(QStringLiteral("pes"), QStringLiteral("dog"),
                                    QStringLiteral("recorded pes.wav"), std::nullopt),
                            wordRow(QStringLiteral("dom"), QStringLiteral("house"))}));
    // The two contents differ from each other and from anything the command would make, so a
    // replaced or swapped file shows in the byte comparison.
    const QByteArray recorded = "RIFF recorded by the user";
    const QByteArray earlier = "RIFF an earlier house";
    QVERIFY(TestSupport::writeFile(home.soundDir() + QStringLiteral("recorded pes.wav"), recorded));
    QVERIFY(TestSupport::writeFile(home.soundDir() + QStringLiteral("house_en.wav"), earlier));
    const WordsResult r = home.run({QStringLiteral("speak")});
    QVERIFY2(r.status == 0, qPrintable(r.err));
    QCOMPARE(TestSupport::readFile(home.soundDir() + QStringLiteral("recorded pes.wav")), recorded);
    QCOMPARE(TestSupport::readFile(home.soundDir() + QStringLiteral("house_en.wav")), earlier);
    // Only the gaps are filled. The second row ends up naming house_en.wav, the file that was
    // there before, so the word gets its sound without a new one being made.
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
    QProcessEnvironment env = homeEnvironment(home.path());
    // script(1) runs the command on a terminal of its own, through $SHELL,
    // which for a system user may be one that runs nothing
    env.insert(QStringLiteral("SHELL"), QStringLiteral("/bin/sh"));
    script.setProcessEnvironment(env);
    // With -e script returns the exit code of the command, without which the check of exitCode()
    // would say nothing about it. -q leaves out script's own messages, and the record it keeps
    // goes to /dev/null because the output is read from the pipe. The inner quotes keep a path
    // with spaces in one piece for the shell.
    script.start(QStringLiteral("script"),
                 {QStringLiteral("-qec"),
                  QStringLiteral("'%1' speak --english").arg(QStringLiteral(TRENIVO_WORDS_EXE)),
                  QStringLiteral("/dev/null")});
    QVERIFY(script.waitForFinished(60000));
    QCOMPARE(script.exitCode(), 0);
    // On a terminal the command's two output streams are one, so the progress line arrives here
    // and not on script's standard error.
    const QString terminal = QString::fromUtf8(script.readAllStandardOutput());
    // \r goes back to the start of the line and \x1b[K clears it to the end, so each word
    // overwrites the last. After 2/2 the same pair comes once more with no text behind it, which
    // leaves the line empty.
    QVERIFY2(terminal.contains(QStringLiteral("\r\x1b[Kspeak: 1/2 house"))
                     && terminal.contains(QStringLiteral("\r\x1b[Kspeak: 2/2 dog\r\x1b[K")),
             qPrintable(terminal));
    // value() gives a default row when the index is out of range, so a list that lost a row fails
    // the comparison and does not stop the test program.
    QCOMPARE(home.rows().value(1).cells[WordRow::EnglishSound], QStringLiteral("dog_en.wav"));
}

void TstWordsSpeak::dryRunWritesNothing()
{
    WordsHome home;
    QVERIFY(home.writeList({wordRow(QStringLiteral("dom"), QStringLiteral("house"))}));
    const QByteArray before = TestSupport::readFile(home.listFile());
    // Without a language option both languages are handled, so the output has to name a file for
    // each of the two words.
    const WordsResult r = home.run({QStringLiteral("speak"), QStringLiteral("--dry-run")});
    QCOMPARE(r.status, 0);
    QVERIFY2(r.out.contains(QStringLiteral("house_en.wav"))
                     && r.out.contains(QStringLiteral("dom_sk.wav")),
             qPrintable(r.out));
    // Compares bytes and not rows, so that even a rewrite with the same contents in another layout
    // would be noticed.
    QCOMPARE(TestSupport::readFile(home.listFile()), before);
    QCOMPARE(QDir(home.soundDir()).entryList(QDir::Files), QStringList());
}

void TstWordsSpeak::unknownVoice()
{
    WordsHome home;
    QVERIFY(home.writeList({wordRow(QStringLiteral("dom"), QStringLiteral("house"))}));
    const QByteArray before = TestSupport::readFile(home.listFile());
    // The voice name has to be refused with status 1 and before anything is written: the list is
    // compared byte for byte afterwards.
    const WordsResult r = home.run(
            {QStringLiteral("speak"), QStringLiteral("--voice"), QStringLiteral("xx-nowhere")});
    QCOMPARE(r.status, 1);
    QVERIFY2(r.err.contains(QStringLiteral("no voice \"xx-nowhere\"")), qPrintable(r.err));
    QCOMPARE(TestSupport::readFile(home.listFile()), before);
}

void TstWordsSpeak::interruptedKeepsListConsistent_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
}

// Stopped part way, the list names only the sounds that were written whole.
void TstWordsSpeak::interruptedKeepsListConsistent()
{
    QFETCH(int, signal);
    WordsHome home;
    QProcess process;
    // Waits until at least 20 sounds exist, so that the signal arrives in the middle of the work
    // and not while the command is starting.
    startLongSpeak(home, process, 20);
    if (QTest::currentTestFailed())
        return;
    ::kill(pid_t(process.processId()), signal);
    QVERIFY(process.waitForFinished(30000));
    // A normal exit shows that the command handled the signal and ended by itself; a process that
    // dies from a signal is reported as CrashExit. The exit code is 130 for both signals.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 130);
    QVERIFY(QString::fromUtf8(process.readAllStandardError())
                    .contains(QStringLiteral("interrupted")));
    const int files = int(QDir(home.soundDir()).entryList(QDir::Files).size());
    // The upper bound proves that the run really was cut short. Had all 600 sounds been made, the
    // checks after it would say nothing about an interruption.
    QVERIFY2(files >= 20 && files < 600, qPrintable(QString::number(files)));
    verifyNamedFilesAreWhole(home);

    // a second run does the rest
    const WordsResult r = home.run({QStringLiteral("speak"), QStringLiteral("--english")}, 120000);
    QVERIFY2(r.status == 0, qPrintable(r.err));
    // One file for each of the 600 different texts: the second run adds the missing ones and makes
    // none twice.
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
    // On Unix this is SIGKILL, which a process cannot catch, so the command gets no chance to save
    // the list or remove its lock.
    process.kill();
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitStatus(), QProcess::CrashExit);
    QVERIFY(QFile::exists(home.dir() + QStringLiteral("trenivo.lock")));
    // Checks one direction only, from the list to the files. A killed run may leave sounds that
    // the list does not name yet, so verifyNamedFilesAreWhole() would be too strict here.
    for (const WordRow &row : home.rows()) {
        if (row.cells[WordRow::EnglishSound]) {
            const QString name = *row.cells[WordRow::EnglishSound];
            const Wav wav = readWav(home.soundDir() + name);
            QVERIFY2(wav.decoding.ok(), qPrintable(name));
        }
    }

    // The lock checked above is still in place when this run starts, so its success depends on the
    // takeover.
    const WordsResult r = home.run({QStringLiteral("speak"), QStringLiteral("--english")}, 120000);
    QVERIFY2(r.status == 0, qPrintable(r.err));
    for (const WordRow &row : home.rows()) {
        // Every word must have its sound after the second run, whether the first one had recorded
        // it or not.
        QVERIFY(row.cells[WordRow::EnglishSound]);
        QVERIFY(readWav(home.soundDir() + *row.cells[WordRow::EnglishSound]).decoding.ok());
    }
}

// Two texts whose readable names are one each get a sound of their own, and
// each sound says its own text.
void TstWordsSpeak::textsOfOneNameApart_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("encoding");
    const QString w1250 = QStringLiteral("windows-1250");
    // The pairs differ only in signs or spacing, or only near the end. A name made by dropping or
    // replacing such characters, or by cutting the text, could come out the same for both.
    QTest::newRow("apostrophe") << QStringLiteral("I'm") << QStringLiteral("Im") << w1250;
    QTest::newRow("hyphen") << QStringLiteral("co-op") << QStringLiteral("coop") << w1250;
    QTest::newRow("slash") << QStringLiteral("either/or") << QStringLiteral("either_or") << w1250;
    QTest::newRow("signs") << QStringLiteral("why?") << QStringLiteral("why*") << w1250;
    QTest::newRow("spaces") << QStringLiteral("two  spaces") << QStringLiteral("two spaces")
                            << w1250;
    // The two texts share their first 67 characters and differ from the 68th on, so a name cut
    // anywhere within the shared part is equal for both.
    const QString long60 = QStringLiteral("a sentence long enough to fill all of a file name's "
                                          "room, and then ");
    QTest::newRow("long") << long60 + QStringLiteral("one end")
                          << long60 + QStringLiteral("another") << w1250;
}

void TstWordsSpeak::textsOfOneNameApart()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, encoding);
    WordsHome home;
    // The first text comes twice, with the other one between. Rows one and three must end up with
    // one file, row two with a different one.
    QVERIFY(home.writeList({wordRow(QStringLiteral("a"), first),
                            wordRow(QStringLiteral("b"), second),
                            wordRow(QStringLiteral("c"), first)},
                           encoding));
    const WordsResult r = home.run({QStringLiteral("speak"), QStringLiteral("--english")});
    QVERIFY2(r.status == 0, qPrintable(r.err));
    const QList<WordRow> rows = home.rows();
    QCOMPARE(rows.size(), 3);
    const QString firstSound = rows[0].cells[WordRow::EnglishSound].value_or(QString());
    const QString secondSound = rows[1].cells[WordRow::EnglishSound].value_or(QString());
    // Checked before the comparison of the names, since a missing sound in one row would also make
    // them differ.
    QVERIFY(!firstSound.isEmpty() && !secondSound.isEmpty());
    QVERIFY2(firstSound != secondSound, qPrintable(firstSound));
    // the same text shares its sound
    QCOMPARE(rows[2].cells[WordRow::EnglishSound].value_or(QString()), firstSound);
    // Different names alone do not prove that the sounds are right: the mark inside each file
    // shows that neither name was given the other text's sound.
    QCOMPARE(spokenText(home.soundDir() + firstSound), first);
    QCOMPARE(spokenText(home.soundDir() + secondSound), second);
    verifyNamedFilesAreWhole(home);

    // a second run has nothing to do
    const QByteArray list = TestSupport::readFile(home.listFile());
    // The second run must recognise the files as belonging to their texts, even where the names
    // are not the plain ones, and leave the list as it is to the byte.
    const WordsResult again = home.run({QStringLiteral("speak"), QStringLiteral("--english")});
    QCOMPARE(again.status, 0);
    QCOMPARE(TestSupport::readFile(home.listFile()), list);
}

// A text of signs only is left out and named once; the rest is made, and a
// second run has nothing to do.
void TstWordsSpeak::textsWithoutLettersLeftOut()
{
    WordsHome home;
    // Both cells of the first row consist of signs only, so each language has one text to leave
    // out and one to speak.
    QVERIFY(home.writeList({wordRow(QStringLiteral("?!"), QStringLiteral("...")),
                            wordRow(QStringLiteral("pes"), QStringLiteral("dog"))}));
    const WordsResult r = home.run({QStringLiteral("speak")});
    QVERIFY2(r.status == 0, qPrintable(r.err));
    // The search includes the quotation marks, so it counts mentions of the whole text and not
    // signs that occur elsewhere in the output. Leaving a text out is no failure: the status stays
    // 0.
    QCOMPARE(r.err.count(QStringLiteral("\"?!\"")), 1);
    QCOMPARE(r.err.count(QStringLiteral("\"...\"")), 1);
    const QList<WordRow> rows = home.rows();
    QVERIFY(!rows.value(0).cells[WordRow::SlovakSound]
            && !rows.value(0).cells[WordRow::EnglishSound]);
    QCOMPARE(rows.value(1).cells[WordRow::EnglishSound], QStringLiteral("dog_en.wav"));
    QCOMPARE(rows.value(1).cells[WordRow::SlovakSound], QStringLiteral("pes_sk.wav"));

    const QByteArray list = TestSupport::readFile(home.listFile());
    // Taken after the first run and compared after the second. If a run with nothing to do wrote
    // the backup again, the state from before the first run would be lost.
    const QByteArray backup =
            TestSupport::readFile(home.dir() + QStringLiteral("backup_words.xml"));
    const WordsResult again = home.run({QStringLiteral("speak")});
    QVERIFY2(again.status == 0, qPrintable(again.err));
    // The first row still has no sounds, yet the command reports that it is done: texts it cannot
    // speak do not count as work left over.
    QVERIFY2(again.out.contains(QStringLiteral("every word")), qPrintable(again.out));
    QCOMPARE(TestSupport::readFile(home.listFile()), list);
    QCOMPARE(TestSupport::readFile(home.dir() + QStringLiteral("backup_words.xml")), backup);
    QCOMPARE(QDir(home.soundDir()).entryList(QDir::Files).size(), 2);
}

// --replace makes again what speak made (here for a text changed since), and
// leaves the sounds the user attached, also one named the way speak names.
void TstWordsSpeak::replaceLeavesAttachedSounds()
{
    WordsHome home;
    // The second row has both cells filled by the user. cat_en.wav is the name speak itself would
    // choose, so the command cannot go by the name alone when it decides what it may replace.
    QVERIFY(home.writeList({wordRow(QStringLiteral("dom"), QStringLiteral("house")),
                            wordRow(QStringLiteral("mačka"), QStringLiteral("cat"),
                                    QStringLiteral("mine.wav"), QStringLiteral("cat_en.wav"))}));
    const QByteArray mine = "RIFF recorded by the user";
    QVERIFY(TestSupport::writeFile(home.soundDir() + QStringLiteral("mine.wav"), mine));
    QVERIFY(TestSupport::writeFile(home.soundDir() + QStringLiteral("cat_en.wav"), mine));
    // Makes dom_sk.wav and house_en.wav for the first row; these are the sounds that --replace may
    // touch later.
    QCOMPARE(home.run({QStringLiteral("speak")}).status, 0);
    QList<WordRow> rows = home.rows();
    QCOMPARE(rows.value(0).cells[WordRow::EnglishSound], QStringLiteral("house_en.wav"));
    // Only the text changes. The cell goes on naming house_en.wav, a sound that now says the wrong
    // word.
    rows[0].cells[WordRow::English] = QStringLiteral("home");
    QVERIFY(home.writeList(rows));

    const WordsResult r = home.run({QStringLiteral("speak"), QStringLiteral("--replace")});
    QVERIFY2(r.status == 0, qPrintable(r.err));
    rows = home.rows();
    // The new sound is named after the new text, and the old file is removed because it would
    // otherwise stay behind with no row naming it.
    QCOMPARE(rows.value(0).cells[WordRow::EnglishSound], QStringLiteral("home_en.wav"));
    QCOMPARE(spokenText(home.soundDir() + QStringLiteral("home_en.wav")), QStringLiteral("home"));
    QCOMPARE(rows.value(0).cells[WordRow::SlovakSound], QStringLiteral("dom_sk.wav"));
    QVERIFY(!QFile::exists(home.soundDir() + QStringLiteral("house_en.wav")));
    QCOMPARE(rows.value(1).cells[WordRow::SlovakSound], QStringLiteral("mine.wav"));
    QCOMPARE(rows.value(1).cells[WordRow::EnglishSound], QStringLiteral("cat_en.wav"));
    QCOMPARE(TestSupport::readFile(home.soundDir() + QStringLiteral("mine.wav")), mine);
    QCOMPARE(TestSupport::readFile(home.soundDir() + QStringLiteral("cat_en.wav")), mine);
    // entryList sorts by name, so the whole directory can be compared at once: two sounds of the
    // user, two of the command, and nothing left over.
    QCOMPARE(QDir(home.soundDir()).entryList(QDir::Files),
             (QStringList{QStringLiteral("cat_en.wav"), QStringLiteral("dom_sk.wav"),
                          QStringLiteral("home_en.wav"), QStringLiteral("mine.wav")}));
}

// An unknown voice is refused also when every word has its sound.
void TstWordsSpeak::unknownVoiceWithNothingToDo()
{
    WordsHome home;
    // The one English cell is filled, so --english finds nothing to make. The voice has to be
    // checked regardless of that.
    QVERIFY(home.writeList({wordRow(QStringLiteral("dom"), QStringLiteral("house"), std::nullopt,
                                    QStringLiteral("house.wav"))}));
    const WordsResult r = home.run({QStringLiteral("speak"), QStringLiteral("--english"),
                                    QStringLiteral("--voice"), QStringLiteral("xx-nowhere")});
    QCOMPARE(r.status, 1);
    QVERIFY2(r.err.contains(QStringLiteral("no voice \"xx-nowhere\"")), qPrintable(r.err));
}

// Each sound has its name on the disk (the sound directory synced) before
// the list that names it takes its own name.
void TstWordsSpeak::soundDirectorySyncedBeforeListNamesSounds()
{
    const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    QVERIFY2(!strace.isEmpty(), "strace is missing: run scripts/install-deps");
    WordsHome home;
    QVERIFY(home.writeList({wordRow(QStringLiteral("dom"), QStringLiteral("house")),
                            wordRow(QStringLiteral("pes"), QStringLiteral("dog"))}));
    const QString log = home.file(QStringLiteral("trace"));
    QProcess process;
    process.setProcessEnvironment(homeEnvironment(home.path()));
    // -f also follows the threads and child processes of the command. -y prints the path behind
    // each file descriptor, which is what fdPath is compared with. Of the calls, only those that
    // sync a file or give it a name are recorded, linkat included because a file can get its name
    // that way too.
    process.start(strace, {QStringLiteral("-f"), QStringLiteral("-y"), QStringLiteral("-qq"),
                           QStringLiteral("-e"),
                           QStringLiteral("trace=fsync,fdatasync,rename,renameat,renameat2,linkat"),
                           QStringLiteral("-o"), log, QStringLiteral(TRENIVO_WORDS_EXE),
                           QStringLiteral("speak"), QStringLiteral("--english"),
                           QStringLiteral("--jobs"), QStringLiteral("1")});
    // one speaker: the calls of two processes at the same time would share
    // lines of the log
    QVERIFY(process.waitForFinished(120000));
    // strace ends with the exit code of the command it ran, so this is the command's own result.
    QCOMPARE(process.exitCode(), 0);
    const QList<Call> calls = parseTrace(TestSupport::readFile(log));
    qsizetype lastSound = -1;
    qsizetype list = -1;
    // Finds the last call that names a sound and the first that names the list. If the sounds are
    // named at 3 and 7 and the list at 11, the sync has to lie between 8 and 10.
    for (qsizetype i = 0; i < calls.size(); ++i) {
        if (calls[i].to.endsWith(QStringLiteral("_en.wav")))
            lastSound = i;
        if (calls[i].to == home.listFile() && list < 0)
            list = i;
    }
    // Both start at -1, so a trace without a sound or without the list fails here.
    QVERIFY(lastSound >= 0 && list > lastSound);
    QString soundDir = home.soundDir();
    // Removes the slash at the end, since strace prints the path of a directory without one.
    soundDir.chop(1);
    bool synced = false;
    // Syncs before the last sound do not count, as they would not cover the name that sound was
    // given.
    for (qsizetype i = lastSound + 1; i < list; ++i)
        synced = synced || (calls[i].name == u"fsync" && calls[i].fdPath == soundDir);
    QVERIFY(synced);
}

void TstWordsSpeak::backupBeforeTheListIsWritten_data()
{
    QTest::addColumn<QStringList>("arguments");
    // Both commands run in the same home: in.csv is written for each row, although only import
    // reads it.
    QTest::newRow("import") << QStringList{QStringLiteral("import"), QStringLiteral("in.csv")};
    QTest::newRow("speak") << QStringList{QStringLiteral("speak"), QStringLiteral("--english"),
                                          QStringLiteral("--jobs"), QStringLiteral("1")};
}

// The command that changes the list first makes the backup of the list as it
// was, and that backup is on the disk, under its name, before the list file
// takes its new contents.
void TstWordsSpeak::backupBeforeTheListIsWritten()
{
    QFETCH(QStringList, arguments);
    const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    QVERIFY2(!strace.isEmpty(), "strace is missing: run scripts/install-deps test");
    WordsHome home;
    QVERIFY(home.writeList({wordRow(QStringLiteral("dom"), QStringLiteral("house"))}));
    const QByteArray before = TestSupport::readFile(home.listFile());
    QVERIFY(TestSupport::writeFile(home.file(QStringLiteral("in.csv")), "sk,en\npes,dog\n"));
    const QString log = home.file(QStringLiteral("trace"));
    QProcess process;
    process.setProcessEnvironment(homeEnvironment(home.path()));
    process.setWorkingDirectory(home.path());
    process.start(strace, QStringList{QStringLiteral("-f"), QStringLiteral("-y"),
                                      QStringLiteral("-qq"), QStringLiteral("-e"),
                                      QStringLiteral("trace=fsync,fdatasync,rename,renameat,"
                                                     "renameat2,linkat"),
                                      QStringLiteral("-o"), log, QStringLiteral(TRENIVO_WORDS_EXE)}
                                  + arguments);
    QVERIFY(process.waitForFinished(120000));
    QCOMPARE(process.exitCode(), 0);
    // The list must really have changed, otherwise the order of the calls below would prove
    // nothing.
    QVERIFY(TestSupport::readFile(home.listFile()) != before);
    const QString backup = home.dir() + QStringLiteral("backup_words.xml");
    // The backup is the old list byte for byte, not merely a list with the same rows.
    QCOMPARE(TestSupport::readFile(backup), before);

    const QList<Call> calls = parseTrace(TestSupport::readFile(log));
    qsizetype named = -1;
    qsizetype list = -1;
    // Takes the first time each file gets its name. A later renaming of the list or the backup
    // must not hide a wrong order at the start.
    for (qsizetype i = 0; i < calls.size(); ++i) {
        if (calls[i].to == backup && named < 0)
            named = i;
        if (calls[i].to == home.listFile() && list < 0)
            list = i;
    }
    QVERIFY2(named >= 0, "the backup was never given its name");
    QVERIFY2(list > named, "the list took its new contents before the backup its name");
    // its data synced before it took the name, the directory after
    bool dataSynced = false;
    // Goes back from the naming of the backup over the calls that name nothing, and stops at the
    // previous one that does. Among them must be a sync of the very file that then became the
    // backup, found by its earlier name.
    for (qsizetype i = named - 1; i >= 0 && calls[i].to.isEmpty(); --i)
        dataSynced =
                dataSynced || calls[i].fdPath.endsWith(QFileInfo(calls[named].from).fileName());
    QVERIFY(dataSynced);
    QString dir = home.dir();
    dir.chop(1);
    bool dirSynced = false;
    // Only a sync of the directory between the two namings counts. One after the list was replaced
    // would come too late: a crash in between could leave the new list without its backup.
    for (qsizetype i = named + 1; i < list; ++i)
        dirSynced = dirSynced || calls[i].fdPath == dir;
    QVERIFY(dirSynced);
}

// Runs with a QCoreApplication only, so no display is needed.
QTEST_GUILESS_MAIN(TstWordsSpeak)
#include "tst_words_speak.moc"
