// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Files dropped on the window come into the list on show as trenivo-words
// import brings them, saved at once after the backup; a file that cannot be
// read changes nothing; an empty list says how to fill it.

#include <QApplication>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <QtEndian>

#include <memory>

#include "app/dictionary.h"
#include "domreference.h"
#include "training/drillmemory.h"
#include "tablerows.h"
#include "testsupport.h"
#include "windowfixture.h"
#include "wordlist/wordlistfile.h"

using namespace TestSupport;
using wordlist::WordRow;

namespace {

// A short WAV file of silence that any decoder takes.
QByteArray silentWav()
{
    QByteArray wav("RIFF");
    const auto put32 = [&](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        wav.append(b, 4);
    };
    const auto put16 = [&](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        wav.append(b, 2);
    };
    const quint32 samples = 800;
    put32(36 + samples * 2);
    wav.append("WAVEfmt ");
    put32(16);
    put16(1);
    put16(1);
    put32(8000);
    put32(16000);
    put16(2);
    put16(16);
    wav.append("data");
    put32(samples * 2);
    wav.append(QByteArray(int(samples * 2), '\0'));
    return wav;
}

// A KVTML file of Slovak and English words holding `entries`.
QByteArray kvtmlOf(const QByteArray &entries)
{
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<kvtml version="2.0">
 <identifiers>
  <identifier id="0"><name>Slovak</name><locale>sk</locale></identifier>
  <identifier id="1"><name>English</name><locale>en</locale></identifier>
 </identifiers>
 <entries>
)" + entries
           + " </entries>\n</kvtml>\n";
}

const QByteArray kvtml = kvtmlOf(
        R"(  <entry id="0"><translation id="0"><text>ďateľ</text></translation><translation id="1"><text>woodpecker</text><sound>woodpecker.wav</sound></translation></entry>
  <entry id="1"><translation id="0"><text>pes</text></translation><translation id="1"><text>dog</text></translation></entry>
)");

// The rows one to a line, each cell quoted or "-" when there is none.
QString rowsText(const QList<WordRow> &rows)
{
    QStringList lines;
    for (const WordRow &row : rows) {
        QStringList cells;
        for (const auto &c : row.cells)
            cells << (c ? u'"' + *c + u'"' : QStringLiteral("-"));
        lines << cells.join(QStringLiteral(" | "));
    }
    return lines.join(u'\n');
}

} // namespace

#define COMPARE_ROWS(actual, expected) QCOMPARE(rowsText(actual), rowsText(expected))

class TstFileDrop : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void droppedFilesComeIntoTheList();
    void unreadableFileChangesNothing();
    void lettersTheEncodingLacksChangeNothing();
    void emptyListShowsHowToFillIt();
    void droppedGradesReachTheDrill();

private:
    // Drops the files on the window as a file manager does.
    void drop(const QStringList &files);
    QLabel *label(const char *name) const;

    std::unique_ptr<WindowFixture> m_fixture;
    dictionary *w = nullptr;
    QString m_files; // where the dropped files are
};

void TstFileDrop::init()
{
    m_fixture = std::make_unique<WindowFixture>();
    w = m_fixture->window();
    w->ui.tabWidget->setCurrentWidget(w->ui.tab1);
    m_files = m_fixture->scope().dir() + QStringLiteral("../dropped/");
    QVERIFY(QDir().mkpath(m_files));
}

void TstFileDrop::cleanup()
{
    m_fixture.reset();
    QDir(m_files).removeRecursively();
}

void TstFileDrop::drop(const QStringList &files)
{
    QList<QUrl> urls;
    for (const QString &file : files)
        urls << QUrl::fromLocalFile(m_files + file);
    QMimeData mime;
    mime.setUrls(urls);
    const QPointF at = w->ui.tableWords->mapTo(w, w->ui.tableWords->rect().center());
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent dropEvent(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &dropEvent);
    QVERIFY(dropEvent.isAccepted());
}

QLabel *TstFileDrop::label(const char *name) const
{
    return w->ui.tableWords->viewport()->findChild<QLabel *>(QString::fromLatin1(name));
}

// A CSV and a KVTML file at once: the new rows in the table and in the file,
// the rows already there skipped, the sound copied, the old list in the backup.
void TstFileDrop::droppedFilesComeIntoTheList()
{
    const QString list = m_fixture->scope().path(QStringLiteral("words.xml"));
    const QByteArray before =
            wordlist::writeWordList({wordRow(QStringLiteral("pes"), QStringLiteral("dog"))},
                                    QStringLiteral("utf8"), QStringLiteral("words"));
    QVERIFY(writeFile(list, before));
    w->loadWords();
    w->show();
    QVERIFY(writeFile(m_files + QStringLiteral("zvierata.csv"),
                      QByteArray("mačka,cat\npes,dog\nkôň,horse\n")));
    QVERIFY(writeFile(m_files + QStringLiteral("vtaky.kvtml"), kvtml));
    QVERIFY(writeFile(m_files + QStringLiteral("woodpecker.wav"), silentWav()));

    // play-all may be reading aloud from this item: it stays
    const QTableWidgetItem *first = w->ui.tableWords->item(0, 0);
    drop({QStringLiteral("zvierata.csv"), QStringLiteral("vtaky.kvtml")});
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(w->ui.tableWords->item(0, 0), first);

    const QList<WordRow> expected{wordRow(QStringLiteral("pes"), QStringLiteral("dog")),
                                  wordRow(QStringLiteral("mačka"), QStringLiteral("cat")),
                                  wordRow(QStringLiteral("kôň"), QStringLiteral("horse")),
                                  wordRow(QStringLiteral("ďateľ"), QStringLiteral("woodpecker"),
                                          std::nullopt, QStringLiteral("woodpecker.wav"))};
    COMPARE_ROWS(wordRowsOf(w->ui.tableWords), expected);
    const wordlist::ReadResult saved = wordlist::readWordList(readFile(list));
    QVERIFY(saved.ok);
    COMPARE_ROWS(saved.rows, expected);
    QCOMPARE(readFile(m_fixture->scope().path(QStringLiteral("backup_words.xml"))), before);
    QCOMPARE(readFile(w->soundDir + QStringLiteral("woodpecker.wav")), silentWav());

    QLabel *summary = label("importSummary");
    QVERIFY(summary && summary->isVisible());
    QVERIFY2(summary->text().contains(QStringLiteral("zvierata.csv: 2 rows added, 1 skipped, 0 "
                                                     "sounds copied"))
                     && summary->text().contains(
                             QStringLiteral("vtaky.kvtml: 1 rows added, 1 skipped, 1 sounds "
                                            "copied")),
             qPrintable(summary->text()));
    // the summary takes no clicks: a press on the row under it reaches the table
    QVERIFY(summary->testAttribute(Qt::WA_TransparentForMouseEvents));
}

// A file that cannot be read leaves the table, the list file and the backup
// as they were, and the summary names it and why.
void TstFileDrop::unreadableFileChangesNothing()
{
    const QString list = m_fixture->scope().path(QStringLiteral("words.xml"));
    const QByteArray before =
            wordlist::writeWordList({wordRow(QStringLiteral("pes"), QStringLiteral("dog"))},
                                    QStringLiteral("utf8"), QStringLiteral("words"));
    QVERIFY(writeFile(list, before));
    w->loadWords();
    w->show();
    const QString backup = m_fixture->scope().path(QStringLiteral("backup_words.xml"));
    const QByteArray backupBefore = readFile(backup);
    QVERIFY(writeFile(m_files + QStringLiteral("broken.kvtml"), QByteArray("<kvtml><entries>")));
    QVERIFY(writeFile(m_files + QStringLiteral("notes.odt"), QByteArray("PK\3\4")));

    drop({QStringLiteral("broken.kvtml"), QStringLiteral("notes.odt")});
    if (QTest::currentTestFailed())
        return;

    COMPARE_ROWS(wordRowsOf(w->ui.tableWords),
                 (QList<WordRow>{wordRow(QStringLiteral("pes"), QStringLiteral("dog"))}));
    QCOMPARE(readFile(list), before);
    QCOMPARE(readFile(backup), backupBefore);
    QLabel *summary = label("importSummary");
    QVERIFY(summary);
    const QString text = summary->text();
    QVERIFY2(text.contains(QStringLiteral("broken.kvtml: nothing was imported: "))
                     && text.contains(QStringLiteral("notes.odt: not a file of a known kind")),
             qPrintable(text));
}

// Rows with letters the list's encoding cannot hold: nothing comes in, and
// the summary says how to bring them.
void TstFileDrop::lettersTheEncodingLacksChangeNothing()
{
    const QString list = m_fixture->scope().path(QStringLiteral("words.xml"));
    const QByteArray before =
            wordlist::writeWordList({wordRow(QStringLiteral("pes"), QStringLiteral("dog"))},
                                    QStringLiteral("windows-1250"), QStringLiteral("words"));
    QVERIFY(writeFile(list, before));
    w->loadWords();
    w->show();
    QCOMPARE(w->ui.coding->currentText(), QStringLiteral("windows-1250"));
    QVERIFY(writeFile(m_files + QStringLiteral("krajiny.csv"),
                      QByteArray("Japonsko,日本\nGrécko,Ελλάδα\n")));
    drop({QStringLiteral("krajiny.csv")});
    if (QTest::currentTestFailed())
        return;
    COMPARE_ROWS(wordRowsOf(w->ui.tableWords),
                 (QList<WordRow>{wordRow(QStringLiteral("pes"), QStringLiteral("dog"))}));
    QCOMPARE(readFile(list), before);
    QLabel *summary = label("importSummary");
    QVERIFY(summary);
    QVERIFY2(summary->text().contains(QStringLiteral("krajiny.csv: nothing was imported"))
                     && summary->text().contains(QStringLiteral("choose utf8")),
             qPrintable(summary->text()));
}

// An empty list shows the hint in the table; once the list has rows it goes.
void TstFileDrop::emptyListShowsHowToFillIt()
{
    QVERIFY(writeFile(
            m_fixture->scope().path(QStringLiteral("words.xml")),
            wordlist::writeWordList({}, QStringLiteral("utf8"), QStringLiteral("words"))));
    w->loadWords();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QLabel *hint = label("emptyListHint");
    QVERIFY(hint && hint->isVisible());
    QVERIFY2(hint->text().contains(QStringLiteral("KVTML, Anki or CSV"))
                     && hint->text().contains(QStringLiteral("trenivo-words import")),
             qPrintable(hint->text()));
    // inside the table's empty area
    QVERIFY(w->ui.tableWords->viewport()->rect().contains(hint->geometry()));

    QVERIFY(writeFile(m_files + QStringLiteral("one.csv"), QByteArray("dom,house\n")));
    drop({QStringLiteral("one.csv")});
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(w->ui.tableWords->rowCount(), 1);
    QVERIFY(!hint->isVisible());
    // Add on an emptied table brings it back only when the table is empty again
    w->ui.tableWords->setRowCount(0);
    QVERIFY(hint->isVisible());
}

// A KWordQuiz file's grade comes with its word, as with trenivo-words import:
// made-up reviews in the list's history, and the drill, which had read the
// history before the drop, knows the word at once.
void TstFileDrop::droppedGradesReachTheDrill()
{
    w->loadWords();
    w->show();
    QTRY_VERIFY(w->drillMemory->isReady());
    QVERIFY(!w->drillMemory->history().find(training::Direction::SkToEn, u"mačka", u"cat"));
    const QByteArray graded = kvtmlOf(
            R"(  <entry id="0"><translation id="0"><text>mačka</text></translation><translation id="1"><text>cat</text><grade fromid="0"><currentgrade>3</currentgrade><count>4</count><errorcount>1</errorcount><date>2026-12-01T10:00:00</date></grade></translation></entry>
)");
    QVERIFY(writeFile(m_files + QStringLiteral("quiz.kvtml"), graded));
    drop({QStringLiteral("quiz.kvtml")});
    if (QTest::currentTestFailed())
        return;

    const QByteArray history = readFile(m_fixture->scope().path(QStringLiteral("words.reviews")));
    QVERIFY2(history.startsWith("# trenivo reviews 1\n"), history.constData());
    QVERIFY2(history.contains("\tsk>en\t") && history.contains("\t-1\tma\xc4\x8dka\tcat\n"),
             history.constData());
    QLabel *summary = label("importSummary");
    QVERIFY(summary);
    QVERIFY2(summary->text().contains(QStringLiteral("1 grades made into reviews")),
             qPrintable(summary->text()));
    QTRY_VERIFY(w->drillMemory->isReady());
    const training::WordMemory *cat =
            w->drillMemory->history().find(training::Direction::SkToEn, u"mačka", u"cat");
    QVERIFY(cat);
    QVERIFY(cat->reps >= 4);
}

QTEST_MAIN(TstFileDrop)
#include "tst_filedrop.moc"
