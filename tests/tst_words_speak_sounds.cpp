// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// trenivo-words speak: pronunciations made with espeak-ng, as WAV files the
// program's player takes, each saying its own text, never over a sound that
// is there; --replace makes again only what speak made.

#include <QDir>
#include <QFile>
#include <QTest>

#include "speaksounds.h"
#include "wordscommand.h"

using wordlist::WordRow;

using namespace TestSupport;

namespace {

// Between them every letter of the Slovak alphabet that is not in ASCII.
const QStringList slovakWords{
        QStringLiteral("čerešňa"), QStringLiteral("ďateľ"), QStringLiteral("kôň"),
        QStringLiteral("päť"),     QStringLiteral("vŕba"),  QStringLiteral("mĺkvy"),
        QStringLiteral("úžasný"),  QStringLiteral("šípka"), QStringLiteral("éra"),
        QStringLiteral("óda"),     QStringLiteral("áno"),
};

} // namespace

// Every slot builds its own WordsHome, writes a list into it, runs the command, then reads back
// the list and the sound files, so no slot leans on what another left behind. Qt Test pairs a slot
// ending in _data with the slot of the same name without the ending, so the two must be renamed
// together.
class TstWordsSpeakSounds : public QObject
{
    Q_OBJECT

private slots:
    void everySlovakLetter();
    void englishVoices_data();
    void englishVoices();
    void existingSoundsStay();
    void textsOfOneNameApart_data();
    void textsOfOneNameApart();
    void textsWithoutLettersLeftOut();
    void replaceLeavesAttachedSounds();
};

// Speaks a list with one Slovak word to a row and empty English cells, then checks cell, file name
// and sound for each row. The name must keep the letters as they are: "čerešňa" has to give
// "čerešňa_sk.wav".
void TstWordsSpeakSounds::everySlovakLetter()
{
    // Guards the test's own data: if a word is taken out of slovakWords and its letter stands in
    // no other word, the test fails here, before the command is run.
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
    // Without this a list that came back short or empty would pass, since the loop below checks
    // only the rows it finds.
    QCOMPARE(spoken.size(), slovakWords.size());
    for (const WordRow &row : spoken) {
        // The cell is an optional. QVERIFY2 leaves the test when it is unset, so the dereference
        // two lines on is reached only with a name in it.
        QVERIFY2(row.cells[WordRow::SlovakSound], qPrintable(*row.cells[WordRow::Slovak]));
        QVERIFY(!row.cells[WordRow::EnglishSound]);
        const QString name = *row.cells[WordRow::SlovakSound];
        QCOMPARE(name, *row.cells[WordRow::Slovak] + QStringLiteral("_sk.wav"));
        const Wav wav = readWav(home.soundDir() + name);
        QVERIFY2(wav.decoding.ok(), qPrintable(name));
        QCOMPARE(wav.decoding.sound.channels, 1);
        QCOMPARE(wav.format, 1);
        QCOMPARE(wav.bits, 16);
        // Both ends are allowed, 200 ms and 3000 ms. A file with a good header but next to no
        // samples falls below the range.
        QVERIFY2(wav.durationMs() >= 200 && wav.durationMs() <= 3000,
                 qPrintable(QStringLiteral("%1: %2 ms").arg(name).arg(wav.durationMs())));
    }
    verifyNamedFilesAreWhole(home.rows(), home.soundDir());
    QCOMPARE(home.run({QStringLiteral("check")}).status, 0);
}

void TstWordsSpeakSounds::englishVoices_data()
{
    QTest::addColumn<QStringList>("options");
    // No options at all, so this row runs speak with the voice it takes by default.
    QTest::newRow("en-us") << QStringList{};
    QTest::newRow("en-gb") << QStringList{QStringLiteral("--voice"), QStringLiteral("en-gb")};
}

// Both rows expect the same names, such as "strawberry_en.wav": the voice chosen has no part in
// the file name.
void TstWordsSpeakSounds::englishVoices()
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
        // With --english the Slovak cells must stay unset, though both rows have a Slovak text.
        QVERIFY(!row.cells[WordRow::SlovakSound]);
        // An unset cell becomes an empty string here and fails the comparison, so the dereference
        // below is not reached without a name.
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
void TstWordsSpeakSounds::existingSoundsStay()
{
    // The two rows cover four cases. The Slovak cell of "pes" is filled and stays; its English
    // cell is empty and gets a new sound. For "dom" the Slovak sound is new, while "house_en.wav"
    // already lies in the directory, so its cell must take that name and the file keep its bytes.
    WordsHome home;
    QVERIFY(home.writeList({wordRow(QStringLiteral("pes"), QStringLiteral("dog"),
                                    QStringLiteral("recorded pes.wav"), std::nullopt),
                            wordRow(QStringLiteral("dom"), QStringLiteral("house"))}));
    // Made-up bytes that no spoken sound would equal, so comparing the files after the run shows
    // whether either was written over.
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

// Two texts whose readable names are one each get a sound of their own, and
// each sound says its own text.
void TstWordsSpeakSounds::textsOfOneNameApart_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("encoding");
    const QString w1250 = QStringLiteral("windows-1250");
    QTest::newRow("apostrophe") << QStringLiteral("I'm") << QStringLiteral("Im") << w1250;
    QTest::newRow("hyphen") << QStringLiteral("co-op") << QStringLiteral("coop") << w1250;
    QTest::newRow("slash") << QStringLiteral("either/or") << QStringLiteral("either_or") << w1250;
    QTest::newRow("signs") << QStringLiteral("why?") << QStringLiteral("why*") << w1250;
    QTest::newRow("spaces") << QStringLiteral("two  spaces") << QStringLiteral("two spaces")
                            << w1250;
    // The two texts share their first 67 characters and differ only after them, so a name cut
    // within that shared part would come out the same for both.
    const QString long60 = QStringLiteral("a sentence long enough to fill all of a file name's "
                                          "room, and then ");
    QTest::newRow("long") << long60 + QStringLiteral("one end")
                          << long60 + QStringLiteral("another") << w1250;
}

void TstWordsSpeakSounds::textsOfOneNameApart()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, encoding);
    WordsHome home;
    // The Slovak words all differ, so if the first and third rows share a sound, it comes from
    // their English text alone.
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
    // One missing sound would still differ from the other and pass the next check, so both have to
    // be there first.
    QVERIFY(!firstSound.isEmpty() && !secondSound.isEmpty());
    QVERIFY2(firstSound != secondSound, qPrintable(firstSound));
    // the same text shares its sound
    QCOMPARE(rows[2].cells[WordRow::EnglishSound].value_or(QString()), firstSound);
    // Names that differ are not enough: two files with their contents swapped would pass the
    // checks above and fail here.
    QCOMPARE(spokenText(home.soundDir() + firstSound), first);
    QCOMPARE(spokenText(home.soundDir() + secondSound), second);
    verifyNamedFilesAreWhole(home.rows(), home.soundDir());

    // a second run has nothing to do
    const QByteArray list = TestSupport::readFile(home.listFile());
    const WordsResult again = home.run({QStringLiteral("speak"), QStringLiteral("--english")});
    QCOMPARE(again.status, 0);
    QCOMPARE(TestSupport::readFile(home.listFile()), list);
}

// A text of signs only is left out and named once; the rest is made, and a
// second run has nothing to do.
void TstWordsSpeakSounds::textsWithoutLettersLeftOut()
{
    // The first row has signs only in both languages, so the Slovak and the English side each have
    // a text to leave out.
    WordsHome home;
    QVERIFY(home.writeList({wordRow(QStringLiteral("?!"), QStringLiteral("...")),
                            wordRow(QStringLiteral("pes"), QStringLiteral("dog"))}));
    const WordsResult r = home.run({QStringLiteral("speak")});
    QVERIFY2(r.status == 0, qPrintable(r.err));
    // The text is counted together with its quotation marks, and the status above is still 0:
    // leaving a text out is reported but is not a failure.
    QCOMPARE(r.err.count(QStringLiteral("\"?!\"")), 1);
    QCOMPARE(r.err.count(QStringLiteral("\"...\"")), 1);
    const QList<WordRow> rows = home.rows();
    // These cells stay empty, so the second run meets the same two texts again and must still find
    // nothing to do.
    QVERIFY(!rows.value(0).cells[WordRow::SlovakSound]
            && !rows.value(0).cells[WordRow::EnglishSound]);
    QCOMPARE(rows.value(1).cells[WordRow::EnglishSound], QStringLiteral("dog_en.wav"));
    QCOMPARE(rows.value(1).cells[WordRow::SlovakSound], QStringLiteral("pes_sk.wav"));

    const QByteArray list = TestSupport::readFile(home.listFile());
    // The backup holds the list from before the first run. If a run with nothing to do made a new
    // one, that earlier list would be lost.
    const QByteArray backup =
            TestSupport::readFile(home.dir() + QStringLiteral("backup_words.xml"));
    const WordsResult again = home.run({QStringLiteral("speak")});
    QVERIFY2(again.status == 0, qPrintable(again.err));
    QVERIFY2(again.out.contains(QStringLiteral("every word")), qPrintable(again.out));
    QCOMPARE(TestSupport::readFile(home.listFile()), list);
    QCOMPARE(TestSupport::readFile(home.dir() + QStringLiteral("backup_words.xml")), backup);
    // Just "dog_en.wav" and "pes_sk.wav": the texts left out leave no file behind.
    QCOMPARE(QDir(home.soundDir()).entryList(QDir::Files).size(), 2);
}

// --replace makes again what speak made (here for a text changed since), and
// leaves the sounds the user attached, also one named the way speak names.
void TstWordsSpeakSounds::replaceLeavesAttachedSounds()
{
    WordsHome home;
    QVERIFY(home.writeList({wordRow(QStringLiteral("dom"), QStringLiteral("house")),
                            wordRow(QStringLiteral("mačka"), QStringLiteral("cat"),
                                    QStringLiteral("mine.wav"), QStringLiteral("cat_en.wav"))}));
    const QByteArray mine = "RIFF recorded by the user";
    QVERIFY(TestSupport::writeFile(home.soundDir() + QStringLiteral("mine.wav"), mine));
    // The name is just what speak would give "cat", but the bytes are the user's, so the name
    // alone must not decide what --replace may make again.
    QVERIFY(TestSupport::writeFile(home.soundDir() + QStringLiteral("cat_en.wav"), mine));
    QCOMPARE(home.run({QStringLiteral("speak")}).status, 0);
    QList<WordRow> rows = home.rows();
    // value() gives an empty row when the list is short, so this fails cleanly and the rows[0]
    // below is sure to exist.
    QCOMPARE(rows.value(0).cells[WordRow::EnglishSound], QStringLiteral("house_en.wav"));
    // Only the text changes; the cell still names "house_en.wav", the sound of the old text.
    rows[0].cells[WordRow::English] = QStringLiteral("home");
    QVERIFY(home.writeList(rows));

    const WordsResult r = home.run({QStringLiteral("speak"), QStringLiteral("--replace")});
    QVERIFY2(r.status == 0, qPrintable(r.err));
    rows = home.rows();
    QCOMPARE(rows.value(0).cells[WordRow::EnglishSound], QStringLiteral("home_en.wav"));
    QCOMPARE(spokenText(home.soundDir() + QStringLiteral("home_en.wav")), QStringLiteral("home"));
    QCOMPARE(rows.value(0).cells[WordRow::SlovakSound], QStringLiteral("dom_sk.wav"));
    // No row names the old sound any more, and its file must go with it.
    QVERIFY(!QFile::exists(home.soundDir() + QStringLiteral("house_en.wav")));
    QCOMPARE(rows.value(1).cells[WordRow::SlovakSound], QStringLiteral("mine.wav"));
    QCOMPARE(rows.value(1).cells[WordRow::EnglishSound], QStringLiteral("cat_en.wav"));
    QCOMPARE(TestSupport::readFile(home.soundDir() + QStringLiteral("mine.wav")), mine);
    QCOMPARE(TestSupport::readFile(home.soundDir() + QStringLiteral("cat_en.wav")), mine);
    // entryList sorts by name by default, so the expected names stand in that order. The outer
    // parentheses keep the commas within the braces from splitting the macro's arguments.
    QCOMPARE(QDir(home.soundDir()).entryList(QDir::Files),
             (QStringList{QStringLiteral("cat_en.wav"), QStringLiteral("dom_sk.wav"),
                          QStringLiteral("home_en.wav"), QStringLiteral("mine.wav")}));
}

// This main makes a QCoreApplication, so the test needs no display. The moc file is included after
// it because a class with Q_OBJECT is declared in this source file, not in a header.
QTEST_GUILESS_MAIN(TstWordsSpeakSounds)
#include "tst_words_speak_sounds.moc"
