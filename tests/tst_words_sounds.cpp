// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// trenivo-words and the sounds the player can decode: check names every
// sound cell whose file does not play, import lets in only sounds that play
// and names the others, and both take WAV, FLAC, Ogg and MP3 files that play.
// A sound whose name the list's encoding cannot hold does not come in.

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include "audiocapture.h"
#include "soundfiles.h"
#include "testsupport.h"
#include "wordscommand.h"

using wordlist::WordRow;

class TstWordsSounds : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void check_data();
    void check();
    void checkNamesEveryCell();
    void importLeavesOutSoundsThatDoNotPlay();
    void soundNameTheEncodingCannotHold_data();
    void soundNameTheEncodingCannotHold();

private:
    // A sound of the kind the data tag names, as the bytes of a file.
    QByteArray sound(const QString &kind) const;
    QTemporaryDir m_made;
};

void TstWordsSounds::initTestCase()
{
    for (const QString &name :
         {u"tone.wav"_qs, u"tone.ogg"_qs, u"tone.mp3"_qs, u"tone.flac"_qs, u"tone.opus"_qs})
        QCOMPARE(TestSupport::makeTone(m_made.filePath(name), 1.0), QString());
}

QByteArray TstWordsSounds::sound(const QString &kind) const
{
    if (kind == u"empty")
        return {};
    if (kind == u"text")
        return "These are the notes for the lesson, not a sound.\n";
    if (kind.startsWith(u"cut ")) {
        const QByteArray whole = TestSupport::readFile(m_made.filePath(kind.mid(4)));
        return whole.left(whole.size() * 2 / 3);
    }
    return TestSupport::readFile(m_made.filePath(kind));
}

void TstWordsSounds::check_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("problem"); // empty: it plays
    QTest::newRow("WAV") << "tone.wav" << QString();
    QTest::newRow("Ogg Vorbis") << "tone.ogg" << QString();
    QTest::newRow("MP3") << "tone.mp3" << QString();
    QTest::newRow("FLAC") << "tone.flac" << QString();
    QTest::newRow("Opus") << "tone.opus" << QString();
    QTest::newRow("empty") << "empty"
                           << "is empty";
    QTest::newRow("text") << "text"
                          << "is not a sound file";
    QTest::newRow("WAV cut short") << "cut tone.wav"
                                   << "is cut short";
    QTest::newRow("FLAC cut short") << "cut tone.flac"
                                    << "is cut short";
    // Ogg names no length: a cut through its last pages reads as damage
    QTest::newRow("Ogg cut short") << "cut tone.ogg"
                                   << "is damaged";
}

// One sound cell: a sound that plays leaves the list clean, one that does not
// is named with the reason, in the text and in the JSON report, and check
// exits 1.
void TstWordsSounds::check()
{
    QFETCH(QString, kind);
    QFETCH(QString, problem);
    WordsHome home;
    const QString name = u"dog."_qs + (kind.contains(u'.') ? kind.section(u'.', -1) : u"wav"_qs);
    QVERIFY(TestSupport::writeFile(home.soundDir() + name, sound(kind)));
    QVERIFY(home.writeList({wordRow(u"pes"_qs, u"dog"_qs, std::nullopt, name)}));

    const WordsResult text = home.run({u"check"_qs});
    const WordsResult json = home.run({u"check"_qs, u"--json"_qs});
    const QJsonObject report = QJsonDocument::fromJson(json.out.toUtf8()).object();
    const QJsonArray unplayable = report.value(u"unplayableSounds"_qs).toArray();
    if (problem.isEmpty()) {
        QVERIFY2(text.status == 0, qPrintable(text.out + text.err));
        QCOMPARE(json.status, 0);
        QCOMPARE(unplayable, QJsonArray());
        QVERIFY(report.value(u"clean"_qs).toBool(false));
        return;
    }
    QCOMPARE(text.status, 1);
    QCOMPARE(json.status, 1);
    const QString line =
            u"row 1: the en sound names \"%1\", which does not play: it %2"_qs.arg(name, problem);
    QVERIFY2(text.out.contains(line), qPrintable(text.out));
    QCOMPARE(unplayable.size(), 1);
    const QJsonObject finding = unplayable[0].toObject();
    QCOMPARE(finding.value(u"row"_qs).toInt(), 1);
    QCOMPARE(finding.value(u"column"_qs).toString(), u"en sound"_qs);
    QCOMPARE(finding.value(u"name"_qs).toString(), name);
    QCOMPARE(finding.value(u"problem"_qs).toString(), problem);
    // the file is there: it is not also reported as missing
    QCOMPARE(report.value(u"missingSounds"_qs).toArray(), QJsonArray());
}

// Every cell whose file does not play is named, in both columns and however
// many cells name the same file; the sounds that play are not.
void TstWordsSounds::checkNamesEveryCell()
{
    WordsHome home;
    const QList<QPair<QString, QString>> files{
            {u"pes.ogg"_qs, u"tone.ogg"_qs},     {u"dog.mp3"_qs, u"tone.mp3"_qs},
            {u"mačka.wav"_qs, u"empty"_qs},      {u"cat.wav"_qs, u"text"_qs},
            {u"kôň.wav"_qs, u"cut tone.wav"_qs}, {u"horse.flac"_qs, u"tone.flac"_qs}};
    for (const auto &[name, kind] : files)
        QVERIFY(TestSupport::writeFile(home.soundDir() + name, sound(kind)));
    QVERIFY(home.writeList({wordRow(u"pes"_qs, u"dog"_qs, u"pes.ogg"_qs, u"dog.mp3"_qs),
                            wordRow(u"mačka"_qs, u"cat"_qs, u"mačka.wav"_qs, u"cat.wav"_qs),
                            wordRow(u"kôň"_qs, u"horse"_qs, u"kôň.wav"_qs, u"horse.flac"_qs),
                            wordRow(u"žrebec"_qs, u"stallion"_qs, u"kôň.wav"_qs)},
                           u"utf8"_qs));

    const WordsResult r = home.run({u"check"_qs, u"--json"_qs});
    QCOMPARE(r.status, 1);
    QStringList named;
    for (const QJsonValue &v :
         QJsonDocument::fromJson(r.out.toUtf8()).object().value(u"unplayableSounds"_qs).toArray()) {
        const QJsonObject o = v.toObject();
        named << u"%1 %2 %3: %4"_qs.arg(
                QString::number(o.value(u"row"_qs).toInt()), o.value(u"column"_qs).toString(),
                o.value(u"name"_qs).toString(), o.value(u"problem"_qs).toString());
    }
    QCOMPARE(named, (QStringList{u"2 sk sound mačka.wav: is empty"_qs,
                                 u"2 en sound cat.wav: is not a sound file"_qs,
                                 u"3 sk sound kôň.wav: is cut short"_qs,
                                 u"4 sk sound kôň.wav: is cut short"_qs}));
}

// The words come in whatever their sounds; a sound that does not play stays
// out of the sound directory and its row, and is named with the reason.
void TstWordsSounds::importLeavesOutSoundsThatDoNotPlay()
{
    WordsHome home;
    const QList<QPair<QString, QString>> files{{u"dog.ogg"_qs, u"tone.ogg"_qs},
                                               {u"cat.wav"_qs, u"cut tone.wav"_qs},
                                               {u"horse.mp3"_qs, u"tone.mp3"_qs},
                                               {u"notes.wav"_qs, u"text"_qs}};
    for (const auto &[name, kind] : files)
        QVERIFY(TestSupport::writeFile(home.file(u"in/"_qs + name), sound(kind)));
    const QString csv = home.file(u"in/words.csv"_qs);
    QVERIFY(TestSupport::writeFile(csv, "sk,en,sk sound,en sound\n"
                                        "pes,dog,,dog.ogg\n"
                                        "mačka,cat,notes.wav,cat.wav\n"
                                        "kôň,horse,,horse.mp3\n"));

    const WordsResult r = home.run({u"import"_qs, csv});
    QVERIFY2(r.status == 0, qPrintable(r.err));
    COMPARE_ROWS(home.rows(),
                 (QList<WordRow>{
                         wordRow(u"pes"_qs, u"dog"_qs, std::nullopt, u"dog.ogg"_qs),
                         wordRow(u"mačka"_qs, u"cat"_qs),
                         wordRow(u"kôň"_qs, u"horse"_qs, std::nullopt, u"horse.mp3"_qs),
                 }));
    QVERIFY2(r.err.contains(u"the sound \"cat.wav\" does not play (it is cut short); the row "
                            "comes without it"_qs),
             qPrintable(r.err));
    QVERIFY2(r.err.contains(u"the sound \"notes.wav\" does not play (it is not a sound file)"_qs),
             qPrintable(r.err));
    QVERIFY2(r.out.contains(u"imported 3 rows"_qs) && r.out.contains(u"2 sounds copied"_qs),
             qPrintable(r.out));
    QStringList inDirectory = QDir(home.soundDir()).entryList(QDir::Files);
    inDirectory.sort();
    QCOMPARE(inDirectory, (QStringList{u"dog.ogg"_qs, u"horse.mp3"_qs}));
    QCOMPARE(TestSupport::readFile(home.soundDir() + u"dog.ogg"_qs), sound(u"tone.ogg"_qs));
    // what came in is what check takes
    QCOMPARE(home.run({u"check"_qs}).status, 0);
}

void TstWordsSounds::soundNameTheEncodingCannotHold_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<int>("cell");
    QTest::newRow("sk sound") << "sk sound" << int(WordRow::SlovakSound);
    QTest::newRow("en sound") << "en sound" << int(WordRow::EnglishSound);
}

// A sound whose name has a letter the list's encoding cannot hold would be
// named by a list that no longer finds it: nothing comes in, the row and the
// letter are named, and neither the list nor the sound directory changes;
// in UTF-8 the row comes in with its sound.
void TstWordsSounds::soundNameTheEncodingCannotHold()
{
    QFETCH(QString, column);
    QFETCH(int, cell);
    WordsHome home;
    QVERIFY(home.writeList({wordRow(u"pes"_qs, u"dog"_qs)}, u"windows-1250"_qs));
    const QByteArray before = TestSupport::readFile(home.listFile());
    QVERIFY(TestSupport::writeFile(home.file(u"in/жaba.wav"_qs), sound(u"tone.wav"_qs)));
    const QString csv = home.file(u"in/words.csv"_qs);
    QVERIFY(TestSupport::writeFile(csv, "sk,en," + column.toUtf8() + "\nžaba,frog,жaba.wav\n"));

    WordsResult r = home.run({u"import"_qs, csv});
    QCOMPARE(r.status, 1);
    QVERIFY2(r.err.contains(u"words.csv row 1"_qs) && r.err.contains(u"ж"_qs)
                     && r.err.contains(u"--encoding utf8"_qs),
             qPrintable(r.err));
    QCOMPARE(TestSupport::readFile(home.listFile()), before);
    QCOMPARE(QDir(home.soundDir()).entryList(QDir::Files), QStringList());

    r = home.run({u"import"_qs, u"--encoding"_qs, u"utf8"_qs, csv});
    QVERIFY2(r.status == 0, qPrintable(r.err));
    const QList<WordRow> rows = home.rows();
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.last().cells[cell], std::optional<QString>(u"жaba.wav"_qs));
    QCOMPARE(TestSupport::readFile(home.soundDir() + u"жaba.wav"_qs), sound(u"tone.wav"_qs));
}

QTEST_MAIN(TstWordsSounds)
#include "tst_words_sounds.moc"
