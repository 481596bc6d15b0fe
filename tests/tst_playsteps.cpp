// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTest>

#include "wordlist/soundname.h"
#include "playback/playsteps.h"

using namespace PlaySteps;

// Tests the steps of play-all as plain functions on strings, without a window or a sound: cutting
// a cell to the text that is spelled, taking one letter from it, choosing that letter's file, and
// turning an English sound's name into a path. These run on made-up names from data tables. Only
// the last two tests touch the disk, one in a temporary directory and one on the letter files in
// the source tree.
class TstPlaySteps : public QObject
{
    Q_OBJECT

private slots:
    void spellText_data();
    void spellText();
    void letter_data();
    void letter();
    void letterFileLookup_data();
    void letterFileLookup();
    void englishSound_data();
    void englishSound();
    void playableFile();
    void shippedLetters();
};

// At most two comma-separated parts are spelled. The cut falls just before the second comma and
// leaves the text up to there as it is. Empty parts count too: ",," has three, and the first two
// leave a single comma.
void TstPlaySteps::spellText_data()
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("spelled");
    QTest::newRow("one part") << u"dom"_qs << u"dom"_qs;
    QTest::newRow("two parts") << u"dom,budova"_qs << u"dom,budova"_qs;
    QTest::newRow("three parts cut after the second")
            << u"dom,budova,stavba"_qs << u"dom,budova"_qs;
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("empty first part counts") << u",budova,stavba"_qs << u",budova"_qs;
    QTest::newRow("two commas only") << u",,"_qs << u","_qs;
    QTest::newRow("trailing comma kept") << u"dom,"_qs << u"dom,"_qs;
    QTest::newRow("spaces kept") << u"biely dom, chata, x"_qs << u"biely dom, chata"_qs;
}

void TstPlaySteps::spellText()
{
    QFETCH(QString, cell);
    QFETCH(QString, spelled);
    QCOMPARE(spellTextOf(cell), spelled);
}

// The used value is how many characters the letter takes up: 2 for "ch", otherwise 1. In "chata"
// position 0 gives c.wav for the log and ch.wav to play, and the next letter is at position 2.
// Both characters must be small, so "Chata" and "cHata" give a letter of one character.
void TstPlaySteps::letter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("pos");
    QTest::addColumn<QString>("logName");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<int>("used");
    QTest::newRow("plain") << u"dom"_qs << 1 << u"o.wav"_qs << u"o.wav"_qs << 1;
    QTest::newRow("ch is one letter") << u"chata"_qs << 0 << u"c.wav"_qs << u"ch.wav"_qs << 2;
    QTest::newRow("ch inside") << u"rucha"_qs << 2 << u"c.wav"_qs << u"ch.wav"_qs << 2;
    QTest::newRow("capital C before h") << u"Chata"_qs << 0 << u"C.wav"_qs << u"C.wav"_qs << 1;
    QTest::newRow("c before capital H") << u"cHata"_qs << 0 << u"c.wav"_qs << u"c.wav"_qs << 1;
    // Position 2 is the last one in "noc", so the look for an h must not read past the end of the
    // text.
    QTest::newRow("c at the end") << u"noc"_qs << 2 << u"c.wav"_qs << u"c.wav"_qs << 1;
    QTest::newRow("diacritics") << u"čaj"_qs << 0 << u"č.wav"_qs << u"č.wav"_qs << 1;
    QTest::newRow("comma") << u"a,b"_qs << 1 << u",.wav"_qs << u",.wav"_qs << 1;
    QTest::newRow("space") << u"a b"_qs << 1 << u" .wav"_qs << u" .wav"_qs << 1;
}

void TstPlaySteps::letter()
{
    QFETCH(QString, text);
    QFETCH(int, pos);
    const Letter l = letterAt(text, pos);
    QTEST(l.logName, "logName");
    QTEST(l.fileName, "fileName");
    QTEST(l.used, "used");
}

// The present column stands for the files on disk. The name itself is tried first, then its small
// form; when neither is there, the name comes back unchanged and is left to the player's fallback.
void TstPlaySteps::letterFileLookup_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QString>("chosen");
    const QStringList small{u"a.wav"_qs, u"c.wav"_qs, u"č.wav"_qs, u"ch.wav"_qs};
    QTest::newRow("exact") << u"a.wav"_qs << small << u"a.wav"_qs;
    QTest::newRow("capital falls back to small") << u"C.wav"_qs << small << u"c.wav"_qs;
    QTest::newRow("capital with diacritic") << u"Č.wav"_qs << small << u"č.wav"_qs;
    QTest::newRow("own capital file wins")
            << u"C.wav"_qs << (small + QStringList{u"C.wav"_qs}) << u"C.wav"_qs;
    QTest::newRow("missing stays for the fallback") << u"x.wav"_qs << small << u"x.wav"_qs;
    QTest::newRow("missing capital stays") << u"X.wav"_qs << small << u"X.wav"_qs;
    // The file is listed as present on purpose: a name with a slash must turn into ,.wav without
    // being asked for.
    QTest::newRow("slash would leave the directory")
            << u"/.wav"_qs << QStringList{u"/.wav"_qs} << u",.wav"_qs;
    // a backslash is an ordinary character of a file name
    QTest::newRow("backslash, missing") << u"\\.wav"_qs << small << u"\\.wav"_qs;
    QTest::newRow("backslash, present")
            << u"\\.wav"_qs << (small + QStringList{u"\\.wav"_qs}) << u"\\.wav"_qs;
    QTest::newRow("dot is a plain name") << u"..wav"_qs << QStringList{u"..wav"_qs} << u"..wav"_qs;
}

void TstPlaySteps::letterFileLookup()
{
    QFETCH(QString, name);
    QFETCH(QStringList, present);
    QStringList asked;
    const QString got = letterFile(name, [&](const QString &path) {
        asked << path;
        return present.contains(path);
    });
    QTEST(got, "chosen");
    // The result alone cannot show this: a lookup that asked about a path with a slash and then
    // dropped it would still return ,.wav.
    for (const QString &path : asked)
        QVERIFY2(!path.contains(QLatin1Char('/')), qPrintable(path));
}

// An empty path means that the name is refused. A slash, a lone "." or ".." and control characters
// lead there; dots, spaces and backslashes inside a name do not.
void TstPlaySteps::englishSound_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("path");
    const QString dir = u"home/dictionary/sound/"_qs;
    QTest::newRow("bare name") << u"house.wav"_qs << dir + u"house.wav"_qs;
    QTest::newRow("name with spaces") << u"my house.wav"_qs << dir + u"my house.wav"_qs;
    QTest::newRow("dots inside a name") << u"..house.wav"_qs << dir + u"..house.wav"_qs;
    QTest::newRow("parent directory") << u"../great.wav"_qs << QString();
    QTest::newRow("sub directory") << u"sub/house.wav"_qs << QString();
    QTest::newRow("absolute") << u"/etc/passwd"_qs << QString();
    QTest::newRow("backslash is part of the name")
            << u"..\\great.wav"_qs << dir + u"..\\great.wav"_qs;
    QTest::newRow("dot") << u"."_qs << QString();
    QTest::newRow("dot dot") << u".."_qs << QString();
    // control characters garble every message and listing that shows the name
    QTest::newRow("line break") << u"house\n.wav"_qs << QString();
    QTest::newRow("escape") << u"house\x1b[2J.wav"_qs << QString();
    QTest::newRow("delete") << u"house\x7f.wav"_qs << QString();
    // U+0085 lies above ASCII, so a test for codes below the space is not enough, yet the next row
    // needs letters beyond ASCII kept.
    QTest::newRow("C1 control") << u"house\u0085.wav"_qs << QString();
    QTest::newRow("letters outside ASCII")
            << u"d\u00f4m \u010d.wav"_qs << dir + u"d\u00f4m \u010d.wav"_qs;
}

void TstPlaySteps::englishSound()
{
    QFETCH(QString, name);
    QTEST(soundPathForCell(u"home/dictionary/sound/"_qs, name), "path");
}

// The file just created is empty and still counts, so the test is for a file being there, not for
// its contents. An empty path, which soundPathForCell gives for a refused name, is not playable
// either.
void TstPlaySteps::playableFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(u"a.wav"_qs);
    QVERIFY(!playableFileExists(file));
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    QVERIFY(playableFileExists(file));
    QVERIFY(!playableFileExists(dir.path()));
    QVERIFY(!playableFileExists(dir.path() + QLatin1Char('/')));
    QVERIFY(!playableFileExists(QString()));
}

// The shipped sounds cover every small letter of the Slovak alphabet, ch, the
// digits, the pause and the fallback; all are small 16-bit mono WAV files
// whose names are in composed form.
void TstPlaySteps::shippedLetters()
{
    const QDir dir(QStringLiteral(TRENIVO_SOURCE_DIR "/assets/letters"));
    QVERIFY(dir.exists());
    QStringList needed{u"ch.wav"_qs, u"pause.wav"_qs, u",.wav"_qs};
    for (QChar c : u"aáäbcčdďeéfghiíjklĺľmnňoóôpqrŕsštťuúvwxyýzž0123456789"_qs)
        needed << QString(c) + u".wav"_qs;
    const QStringList shipped = dir.entryList({u"*.wav"_qs}, QDir::Files);
    for (const QString &name : needed)
        QVERIFY2(shipped.contains(name), qPrintable(name));
    // Goes through the files beyond the needed ones too. A decomposed name, such as c followed by
    // a combining caron, would look the same but not match a name built from the single character.
    for (const QString &name : shipped) {
        QCOMPARE(name.normalized(QString::NormalizationForm_C), name);
        QFile f(dir.filePath(name));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY2(f.size() < 40000, qPrintable(name));
        const QByteArray head = f.read(44);
        QCOMPARE(head.left(4), QByteArray("RIFF"));
        QCOMPARE(head.mid(8, 4), QByteArray("WAVE"));
        // WAV numbers are little-endian: the bytes 0x10 0x00 at 34 give 16. The cast to quint8
        // keeps a byte from 0x80 up from turning negative where char is signed.
        const auto le16 = [&](int at) { return quint8(head[at]) | quint8(head[at + 1]) << 8; };
        QCOMPARE(le16(20), 1); // PCM
        QCOMPARE(le16(22), 1); // mono
        QCOMPARE(le16(34), 16); // bits per sample
        QVERIFY2(f.size() > 44 + 1000, qPrintable(name)); // holds more than a header
    }
}

QTEST_GUILESS_MAIN(TstPlaySteps)
#include "tst_playsteps.moc"
