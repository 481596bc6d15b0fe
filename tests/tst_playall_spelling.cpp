// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Play-all spells each row's Slovak word letter by letter after a pause,
// then plays its English sound: the sounds asked for and the debug lines,
// from the current row to the last.

#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "app/dictionary.h"
#include "playallfixture.h"

using namespace TestSupport;

namespace {

// Tells the playing thread's lines from the window's, for rows whose exactOrder is false. Only the
// start line and the "play:" lines count as the thread's own. The stop line falls to the window's
// side, since it goes with the notification that may come late.
bool isWorkerLine(const QString &line)
{
    return line == startLine() || line.startsWith(u"play:  "_qs);
}
QStringList workerLines(const QStringList &lines)
{
    QStringList out;
    for (const QString &l : lines)
        if (isWorkerLine(l))
            out << l;
    return out;
}
// Takes whatever isWorkerLine turns down, so a line lands in exactly one of the two lists and none
// drops out of the comparison.
QStringList guiLines(const QStringList &lines)
{
    QStringList out;
    for (const QString &l : lines)
        if (!isWorkerLine(l))
            out << l;
    return out;
}

// Stands for the path of the English sound in the sound directory.
const QString englishSound = u"house.wav"_qs;
// Expected first for each spelled row, even for one with an empty text.
const QString pause = u"pause.wav"_qs;
// what the player falls back to for a letter without a file of its own
const QString fallback = u",.wav"_qs;

// One row spelled: digraphs, capitals, a comma's parts, an empty text.
void addSpellingRows()
{
    // "ch" is one sound made of two characters: the log names c.wav at position 0 while ch.wav is
    // asked for, and the next letter is logged at position 2. The pause and the first letter are
    // written out as literal lines here, where the rows below use the helpers.
    QTest::newRow("chata with English sound")
            << QList<PlayRow>{{u"chata"_qs, englishSound}} << 0 << 0
            << QStringList{pause, u"ch.wav"_qs, u"a.wav"_qs, u"t.wav"_qs, u"a.wav"_qs, englishSound}
            << (QStringList{u"column  0 "_qs, u"Thread start  "_qs, u"play:  \"pause.wav\" "_qs,
                            u"Thread stop  "_qs, u"0 playnig  \"c.wav\" "_qs}
                + found(u"ch.wav"_qs) + QStringList{letterLine(2, u"a.wav"_qs)} + found(u"a.wav"_qs)
                + QStringList{letterLine(3, u"t.wav"_qs)} + found(u"t.wav"_qs)
                + QStringList{letterLine(4, u"a.wav"_qs)} + found(u"a.wav"_qs)
                + QStringList{u"end play "_qs, startLine(), playLine(englishSound),
                              u"end dictionary "_qs, stopLine()})
            << true;

    // Only a small c followed by h makes the digraph, so "Chata" gives five letter sounds against
    // four for "chata". The log keeps C.wav, the letter as typed, while c.wav is asked for. The
    // current column is 1 and shows in the first line, yet the Slovak word is still what is
    // spelled.
    QTest::newRow("capital C spelled by the small letter's file")
            << QList<PlayRow>{{u"Chata"_qs, QString()}} << 0 << 1
            << QStringList{pause, u"c.wav"_qs, u"h.wav"_qs, u"a.wav"_qs, u"t.wav"_qs, u"a.wav"_qs}
            << (QStringList{columnLine(1)} + found(pause) + QStringList{letterLine(0, u"C.wav"_qs)}
                + found(u"c.wav"_qs) + QStringList{letterLine(1, u"h.wav"_qs)} + found(u"h.wav"_qs)
                + QStringList{letterLine(2, u"a.wav"_qs)} + found(u"a.wav"_qs)
                + QStringList{letterLine(3, u"t.wav"_qs)} + found(u"t.wav"_qs)
                + QStringList{letterLine(4, u"a.wav"_qs)} + found(u"a.wav"_qs)
                + QStringList{endPlayLine(), u"no English sound  "_qs, endListLine()})
            << true;

    QTest::newRow("word ending in c")
            << QList<PlayRow>{{u"noc"_qs, QString()}} << 0 << 0
            << QStringList{pause, u"n.wav"_qs, u"o.wav"_qs, u"c.wav"_qs}
            << (QStringList{columnLine(0)} + found(pause) + QStringList{letterLine(0, u"n.wav"_qs)}
                + found(u"n.wav"_qs) + QStringList{letterLine(1, u"o.wav"_qs)} + found(u"o.wav"_qs)
                + QStringList{letterLine(2, u"c.wav"_qs)} + found(u"c.wav"_qs)
                + QStringList{endPlayLine(), noEnglishLine(), endListLine()})
            << true;

    QStringList domPlayed{pause};
    QStringList domLog = QStringList{columnLine(0)} + found(pause);
    const QString dom = u"dom,budova"_qs;
    // Ten characters give ten sounds after the pause, the comma at position 3 among them as ,.wav,
    // and "stavba" gives none. One file for each character works here because the text holds no
    // "ch".
    for (int i = 0; i < dom.size(); ++i) {
        const QString f = QString(dom[i]) + u".wav"_qs;
        domPlayed << f;
        domLog << letterLine(i, f) << found(f);
    }
    QTest::newRow("third comma part left out")
            << QList<PlayRow>{{u"dom,budova,stavba"_qs, QString()}} << 0 << 0 << domPlayed
            << (domLog + QStringList{endPlayLine(), noEnglishLine(), endListLine()}) << true;

    // No letter lines: the end of the spelling follows the pause at once, and the English sound
    // still gets its turn.
    QTest::newRow("empty text plays only the pause")
            << QList<PlayRow>{{u""_qs, englishSound}} << 0 << 0 << QStringList{pause, englishSound}
            << (QStringList{columnLine(0)} + found(pause)
                + QStringList{endPlayLine(), startLine(), playLine(englishSound), endListLine(),
                              stopLine()})
            << true;
}

// Letters and sound names that lead to no file, or out of the sound directory.
void addMissingFileRows()
{
    // Three fallbacks: one for "!", one for "?" and one for the English sound. The letters are
    // logged under their own names, while the missing English sound leaves no play line between
    // its start and stop lines.
    QTest::newRow("letters without a file and a missing English sound")
            << QList<PlayRow>{{u"!?"_qs, u"gone.wav"_qs}} << 0 << 0
            << QStringList{pause, fallback, fallback, fallback}
            << (QStringList{columnLine(0)} + found(pause) + QStringList{letterLine(0, u"!.wav"_qs)}
                + missing() + QStringList{letterLine(1, u"?.wav"_qs)} + missing()
                + QStringList{endPlayLine(), startLine(), endListLine(), stopLine()})
            << true;

    // The slash turns into the fallback's name before the player looks for a file, so ,.wav is
    // logged as found, unlike the "!" above, which the player itself fails to find.
    QTest::newRow("slash stays in the working directory")
            << QList<PlayRow>{{u"a/b"_qs, QString()}} << 0 << 0
            << QStringList{pause, u"a.wav"_qs, fallback, u"b.wav"_qs}
            << (QStringList{columnLine(0)} + found(pause) + QStringList{letterLine(0, u"a.wav"_qs)}
                + found(u"a.wav"_qs) + QStringList{letterLine(1, u"/.wav"_qs)} + found(fallback)
                + QStringList{letterLine(2, u"b.wav"_qs)} + found(u"b.wav"_qs)
                + QStringList{endPlayLine(), noEnglishLine(), endListLine()})
            << true;

    // spellsRows puts a real file where this name points, so the fallback here shows that the name
    // is refused rather than just not found.
    QTest::newRow("English name leading out of the sound directory")
            << QList<PlayRow>{{u"a"_qs, u"../great.wav"_qs}} << 0 << 0
            << QStringList{pause, u"a.wav"_qs, fallback}
            << (QStringList{columnLine(0)} + found(pause) + QStringList{letterLine(0, u"a.wav"_qs)}
                + found(u"a.wav"_qs)
                + QStringList{endPlayLine(), startLine(), endListLine(), stopLine()})
            << true;
}

// From the current row to the last.
void addRowRangeRows()
{
    // Starts at row 1, so "x" is never spelled, and the end of the list is logged once, after the
    // last row. The stop line of the English run may move against the first line of the next row,
    // hence exactOrder is false.
    QTest::newRow("from the current row to the last")
            << QList<PlayRow>{{u"x"_qs, englishSound},
                              {u"ab"_qs, englishSound},
                              {u"o"_qs, QString()}}
            << 1 << 0
            << QStringList{pause, u"a.wav"_qs, u"b.wav"_qs, englishSound, pause, u"o.wav"_qs}
            << (QStringList{columnLine(0)} + found(pause) + QStringList{letterLine(0, u"a.wav"_qs)}
                + found(u"a.wav"_qs) + QStringList{letterLine(1, u"b.wav"_qs)}
                + found(u"b.wav"_qs)
                // the English run is still being handed over when the next row starts
                + QStringList{endPlayLine(), startLine(), playLine(englishSound), columnLine(0),
                              stopLine()}
                + found(pause) + QStringList{letterLine(0, u"o.wav"_qs)} + found(u"o.wav"_qs)
                + QStringList{endPlayLine(), noEnglishLine(), endListLine()})
            << false;

    QTest::newRow("last row") << QList<PlayRow>{{u"x"_qs, englishSound}, {u"o"_qs, QString()}} << 1
                              << 0 << QStringList{pause, u"o.wav"_qs}
                              << (QStringList{columnLine(0)} + found(pause)
                                  + QStringList{letterLine(0, u"o.wav"_qs)} + found(u"o.wav"_qs)
                                  + QStringList{endPlayLine(), noEnglishLine(), endListLine()})
                              << true;
}

} // namespace

class TstPlayAllSpelling : public PlayAllTest
{
    Q_OBJECT

private slots:
    void spellsRows_data();
    void spellsRows();
};

// The columns have to exist before the first newRow, and each row streams its values in this
// order. currentRow and currentColumn are both int, so swapping them in a row raises no complaint
// about types.
void TstPlayAllSpelling::spellsRows_data()
{
    QTest::addColumn<QList<PlayRow>>("rows");
    QTest::addColumn<int>("currentRow");
    QTest::addColumn<int>("currentColumn");
    QTest::addColumn<QStringList>("played");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<bool>("exactOrder");
    addSpellingRows();
    addMissingFileRows();
    addRowRangeRows();
}

void TstPlayAllSpelling::spellsRows()
{
    QFETCH(QList<PlayRow>, rows);
    QFETCH(int, currentRow);
    QFETCH(int, currentColumn);
    QFETCH(QStringList, played);
    QFETCH(QStringList, log);
    QFETCH(bool, exactOrder);

    // The data rows use the bare name as a placeholder, since the full path is a member of the
    // fixture. Only played and log are rewritten; the table keeps "house.wav", which the program
    // has to turn into the path.
    for (QString &p : played)
        if (p == u"house.wav"_qs)
            p = m_sound;
    for (QString &l : log)
        l.replace(u"\"house.wav\""_qs, u"\"%1\""_qs.arg(m_sound));
    // a file where a name leading out of the sound directory would point
    QVERIFY(writeFile(w->soundDir + u"../great.wav"_qs, "RIFF"));

    fill(rows);
    w->ui.tableWords->setCurrentCell(currentRow, currentColumn);
    // Cleared after the table is set up, so that lines logged by filling it or moving the current
    // cell cannot mix with those of the run.
    m_log->clear();
    w->ui.PlayWords->click();
    QCOMPARE(w->ui.PlayWords->text(), u"Stop play all"_qs);
    waitUntilIdle();

    QCOMPARE(m_rec->paths(), played);
    if (exactOrder) {
        QCOMPARE(m_log->lines(), log);
    } else {
        // a discarded notification may be logged before or after the next
        // run's first line: compare each thread's lines in their own order
        QCOMPARE(workerLines(m_log->lines()), workerLines(log));
        QCOMPARE(guiLines(m_log->lines()), guiLines(log));
    }
    QCOMPARE(w->ui.PlayWords->text(), u"Start play all"_qs);
    QCOMPARE(w->playOffset, 0);
}

QTEST_MAIN(TstPlayAllSpelling)
#include "tst_playall_spelling.moc"
