// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// One program per home: the program started again on the same home brings the
// running window to the front and ends without touching a file; a tool of the
// project sees the lock.

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "realprogram.h"
#include "testsupport.h"
#include "wordlist/userlock.h"

using namespace TestSupport;

class TstOneInstanceHandOver : public QObject
{
    Q_OBJECT

private slots:
    void secondStartHandsOver();
};

void TstOneInstanceHandOver::secondStartHandsOver()
{
    VirtualDisplay x;
    QVERIFY2(x.isValid(), "Xvfb did not start");
    QTemporaryDir tmp;
    const QString home = tmp.path() + QStringLiteral("/home");
    const QString dict = home + QStringLiteral("/dictionary/");
    QVERIFY(writeFile(dict + QStringLiteral("words.xml"), oneRowList()));

    QProcess first;
    first.setProcessEnvironment(x.on(userEnvironment(home)));
    first.start(programPath());
    const QString wid = x.waitForWindow(first.processId());
    QVERIFY2(!wid.isEmpty(), "the program's window did not appear");
    QVERIFY(x.editWord(wid, QStringLiteral("house"), QStringLiteral("mouse")));

    // The program of another home covers the first window, and may run beside it.
    QProcess other;
    other.setProcessEnvironment(x.on(userEnvironment(tmp.path() + QStringLiteral("/other"))));
    other.start(programPath());
    const QString otherWid = x.waitForWindow(other.processId());
    QVERIFY(!otherWid.isEmpty());
    QCOMPARE(x.stacking().value(0), otherWid);

    // A tool of the project cannot take the lock while the program runs.
    wordlist::UserLock tool(dict);
    QVERIFY(!tool.tryLock());
    QVERIFY(tool.heldByOther());
    QCOMPARE(tool.holderPid(), first.processId());

    const QMap<QString, QString> before = treeState(home);
    QProcess second;
    second.setProcessEnvironment(x.on(userEnvironment(home)));
    second.start(programPath());
    QVERIFY(second.waitForFinished(15000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QCOMPARE(treeState(home), before);
    // still the two windows, the first one now on top
    QTRY_COMPARE(x.stacking(), QStringList({wid, otherWid}));

    first.terminate();
    QVERIFY(first.waitForFinished(15000));
    QCOMPARE(first.exitStatus(), QProcess::NormalExit);
    QCOMPARE(first.exitCode(), 0);
    QVERIFY(readFile(dict + QStringLiteral("words.xml")).contains(" <en>mouse</en>\n"));
    // and the lock is free again
    QVERIFY(tool.tryLock());
    tool.unlock();
    stopProgram(other);
}

QTEST_GUILESS_MAIN(TstOneInstanceHandOver)
#include "tst_oneinstance_handover.moc"
