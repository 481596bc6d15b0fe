// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Logging out (SIGTERM), closing the terminal (SIGHUP) and Ctrl+C (SIGINT)
// close the program's window as its close button does: an edit not yet saved
// is in the list file afterwards, or, when that save fails, in a recovery file
// that the next start names.
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#include "realprogram.h"
#include "domreference.h"
#include "testsupport.h"

using namespace TestSupport;

class TstQuitSignals : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void signalSavesTheList_data();
    void signalSavesTheList();
    void failedCloseIsNamedAtTheNextStart();
    void signalWhileStartUpBoxShows_data();
    void signalWhileStartUpBoxShows();

private:
    // The message boxes titled "dictionary" that the program `pid` shows,
    // once there is one (20 s at most).
    QStringList visibleBoxes(qint64 pid) const;

    std::unique_ptr<VirtualDisplay> m_x;
};

void TstQuitSignals::initTestCase()
{
    m_x = std::make_unique<VirtualDisplay>();
    QVERIFY2(m_x->isValid(), "Xvfb did not start");
}

void TstQuitSignals::signalSavesTheList_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGHUP") << int(SIGHUP);
    QTest::newRow("SIGINT") << int(SIGINT);
}

void TstQuitSignals::signalSavesTheList()
{
    QFETCH(int, signal);
    QTemporaryDir tmp;
    const QString home = tmp.path() + QStringLiteral("/home");
    const QString words = home + QStringLiteral("/dictionary/words.xml");
    QVERIFY(writeFile(words,
                      listFile("utf8", "<words>\n <sk>dom</sk>\n <en>house</en>\n</words>\n"
                                       "<words>\n <sk>strom</sk>\n <en>tree</en>\n</words>\n")));

    QProcess program;
    program.setProcessEnvironment(m_x->on(userEnvironment(home)));
    program.start(programPath());
    const QString wid = m_x->waitForWindow(program.processId());
    QVERIFY2(!wid.isEmpty(), "the program's window did not appear");
    QVERIFY(m_x->editWord(wid, QStringLiteral("tree"), QStringLiteral("oak")));
    QVERIFY(!readFile(words).contains("oak"));

    ::kill(pid_t(program.processId()), signal);
    QVERIFY(program.waitForFinished(20000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    const QByteArray saved = readFile(words);
    QVERIFY2(saved.contains("<words>\n <sk>strom</sk>\n <en>oak</en>\n</words>\n"),
             saved.constData());
    QVERIFY(saved.contains("<words>\n <sk>dom</sk>\n <en>house</en>\n</words>\n"));
}

void TstQuitSignals::failedCloseIsNamedAtTheNextStart()
{
    QTemporaryDir tmp;
    const QString home = tmp.path() + QStringLiteral("/home");
    const QString words = home + QStringLiteral("/dictionary/words.xml");
    QVERIFY(writeFile(words,
                      listFile("utf8", "<words>\n <sk>strom</sk>\n <en>tree</en>\n</words>\n")));
    QProcess first;
    first.setProcessEnvironment(m_x->on(userEnvironment(home)));
    first.start(programPath());
    const QString wid = m_x->waitForWindow(first.processId());
    QVERIFY2(!wid.isEmpty(), "the program's window did not appear");
    QVERIFY(m_x->editWord(wid, QStringLiteral("tree"), QStringLiteral("oak")));
    // the list file becomes one that cannot be written
    QVERIFY(QFile::remove(words));
    QVERIFY(QDir().mkpath(words));
    ::kill(pid_t(first.processId()), SIGTERM);
    QVERIFY(first.waitForFinished(20000));
    QCOMPARE(first.exitCode(), 0);
    const QDir state(home + QStringLiteral("/.local/state/trenivo"));
    const QStringList recovered = state.entryList({QStringLiteral("words-recovered-*.xml")});
    QCOMPARE(recovered.size(), 1);
    QVERIFY(readFile(state.filePath(recovered.first())).contains(" <en>oak</en>\n"));

    QProcess next;
    next.setProcessEnvironment(m_x->on(userEnvironment(home)));
    next.start(programPath());
    QVERIFY(!m_x->waitForWindow(next.processId()).isEmpty());
    QCOMPARE(visibleBoxes(next.processId()).size(), 1);
    ::kill(pid_t(next.processId()), SIGTERM);
    QVERIFY(next.waitForFinished(20000));
    QCOMPARE(next.exitCode(), 0);
}

QStringList TstQuitSignals::visibleBoxes(qint64 pid) const
{
    QStringList boxes;
    for (int i = 0; i < 200 && boxes.isEmpty(); ++i) {
        boxes = QString::fromLatin1(
                        m_x->xdotool({QStringLiteral("search"), QStringLiteral("--all"),
                                      QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                                      QString::number(pid), QStringLiteral("--name"),
                                      QStringLiteral("^dictionary$")}))
                        .split(u'\n', Qt::SkipEmptyParts);
        if (boxes.isEmpty())
            QTest::qWait(100);
    }
    return boxes;
}

void TstQuitSignals::signalWhileStartUpBoxShows_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGHUP") << int(SIGHUP);
    QTest::newRow("SIGINT") << int(SIGINT);
}

// A quit signal that comes while the box of the start that says the list
// could not be read is open, before the window is there, closes the box and
// then the program, which ends as after any close; the copy of the damaged
// list that the box told of stays. (The box that names a recovery file is
// closed the same way: failedCloseIsNamedAtTheNextStart.)
void TstQuitSignals::signalWhileStartUpBoxShows()
{
    QFETCH(int, signal);
    QTemporaryDir tmp;
    const QString home = tmp.path() + QStringLiteral("/home");
    const QString dict = home + QStringLiteral("/dictionary/");
    const QByteArray damaged = "<?xml version='1.0'?>\n<dictionary><words><sk>dom</sk>";
    QVERIFY(writeFile(dict + QStringLiteral("words.xml"), damaged));

    QProcess program;
    program.setProcessEnvironment(m_x->on(userEnvironment(home)));
    program.start(programPath());
    QVERIFY(program.waitForStarted(10000));
    QCOMPARE(visibleBoxes(program.processId()).size(), 1);
    ::kill(pid_t(program.processId()), signal);
    QVERIFY2(program.waitForFinished(20000), "the program did not end");
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    const QStringList copies = QDir(dict).entryList({QStringLiteral("words.xml.damaged-*")});
    QCOMPARE(copies.size(), 1);
    QCOMPARE(readFile(dict + copies.first()), damaged);
}

QTEST_GUILESS_MAIN(TstQuitSignals)
#include "tst_quitsignals.moc"
