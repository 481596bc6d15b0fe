// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A start after a sync client kept the other computer's history beside the
// list: the window merges the copy's missing lines into the history before
// it reads it, so that the drill knows those answers, and says so.

#include <QDateTime>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>

#include "app/dictionary.h"
#include "domreference.h"
#include "realprogram.h"
#include "testsupport.h"
#include "training/drillmemory.h"
#include "training/reviewlog.h"

using namespace TestSupport;
using namespace training;

namespace {

const qint64 start = QDateTime(QDate(2026, 6, 1), QTime(9, 0)).toMSecsSinceEpoch();
constexpr qint64 day = 86400000;

const QByteArray list = listFile("utf8", "<words>\n <sk>pes</sk>\n <en>dog</en>\n</words>\n"
                                         "<words>\n <sk>dom</sk>\n <en>house</en>\n</words>\n"
                                         "<words>\n <sk>strom</sk>\n <en>tree</en>\n</words>\n");
const QByteArray ours =
        QByteArray(reviewFileHeader) + '\n'
        + reviewLine(start - 2 * day, Direction::SkToEn, 3, 1, u"pes"_qs, u"dog"_qs);
// the other computer: the same first review, then one of its own
const QByteArray theirs =
        reviewLine(start - 3 * day, Direction::SkToEn, 3, 1, u"dom"_qs, u"house"_qs);
const QByteArray copy = ours + theirs + "2026-05-3";

} // namespace

class TstStartMerge : public QObject
{
    Q_OBJECT

private slots:
    void windowMergesBeforeItReads();
    void programSaysSoOnce();
};

void TstStartMerge::windowMergesBeforeItReads()
{
    ConfigDirScope scope;
    const QString copyName = u"words.sync-conflict-20260601-080000-ABCDEFG.reviews"_qs;
    QVERIFY(writeFile(scope.path(u"words.xml"_qs), list));
    QVERIFY(writeFile(scope.path(u"words.reviews"_qs), ours));
    QVERIFY(writeFile(scope.path(copyName), copy));
    std::unique_ptr<dictionary> window(dictionary::instance());
    window->drillMemory->clock = [] { return start; };
    QTRY_VERIFY(window->drillMemory->isReady());

    ReviewHistory &history = window->drillMemory->history();
    const WordMemory *house = history.find(Direction::SkToEn, u"dom"_qs, u"house"_qs);
    QVERIFY(house);
    QCOMPARE(house->reps, 1);
    QCOMPARE(history.find(Direction::SkToEn, u"pes"_qs, u"dog"_qs)->reps, 1);
    QCOMPARE(history.skippedLines(), 0); // the copy's torn line stayed out
    QCOMPARE(readFile(scope.path(u"words.reviews"_qs)), ours + theirs);
    QCOMPARE(readFile(scope.path(copyName)), copy);
    // the merged word, reviewed first, is due first
    window->ui.sortDue->setChecked(true);
    window->on_GoButton_clicked();
    QCOMPARE(window->ui.showWord->text(), u"dom"_qs);
    window->on_GoButton_clicked();
    QCOMPARE(window->ui.showWord->text(), u"pes"_qs);

    const auto *line = window->findChild<QLabel *>(u"keptCopiesLine"_qs);
    QVERIFY(line);
    QVERIFY2(line->text().contains(scope.path(copyName)), qPrintable(line->text()));
    QVERIFY(line->text().contains(u"1 lines"_qs));
    QVERIFY(line->text().contains(u"may be removed"_qs));
}

// The real program, on an X server of its own: the line on standard error
// at the start that merged, none at the next.
void TstStartMerge::programSaysSoOnce()
{
    VirtualDisplay x;
    QVERIFY2(x.isValid(), "Xvfb did not start");
    QTemporaryDir tmp;
    const QString home = tmp.path() + u"/home"_qs;
    const QString dir = home + u"/dictionary/"_qs;
    const QString copyName = u"words (conflicted copy 2026-06-01).reviews"_qs;
    QVERIFY(writeFile(dir + u"words.xml"_qs, list));
    QVERIFY(writeFile(dir + u"words.reviews"_qs, ours));
    QVERIFY(writeFile(dir + copyName, copy));
    const QByteArray said = "trenivo: The reviews of another computer were merged: 1 lines of "
                            + (dir + copyName).toUtf8()
                            + " added to words.reviews; the copy may be removed\n";
    for (int run = 0; run < 2; ++run) {
        QProcess program;
        program.setProcessEnvironment(x.on(userEnvironment(home)));
        program.start(programPath());
        QVERIFY2(!x.waitForWindow(program.processId()).isEmpty(),
                 "the program's window did not appear");
        QByteArray err;
        for (int i = 0; i < 100 && run == 0 && !err.contains(said); ++i) {
            program.waitForReadyRead(100);
            err += program.readAllStandardError();
        }
        ::kill(pid_t(program.processId()), SIGTERM);
        QVERIFY(program.waitForFinished(20000));
        QCOMPARE(program.exitCode(), 0);
        err += program.readAllStandardError();
        QCOMPARE(err.contains(said), run == 0);
        QVERIFY2(err.contains("1 lines of " + (dir + copyName).toUtf8() + " do not parse")
                         == (run == 0),
                 err.constData());
        QCOMPARE(readFile(dir + u"words.reviews"_qs), ours + theirs);
    }
}

QTEST_MAIN(TstStartMerge)
#include "tst_startmerge.moc"
