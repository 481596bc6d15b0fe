// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The order in which trenivo-words speak and import put their files on the
// disk, as strace sees it: the sounds and the backup before the list that
// names them.

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include "tracecalls.h"
#include "wordscommand.h"

using wordlist::WordRow;

class TstWordsSpeakDiskOrder : public QObject
{
    Q_OBJECT

private slots:
    void soundDirectorySyncedBeforeListNamesSounds();
    void backupBeforeTheListIsWritten_data();
    void backupBeforeTheListIsWritten();
};

// Each sound has its name on the disk (the sound directory synced) before
// the list that names it takes its own name.
void TstWordsSpeakDiskOrder::soundDirectorySyncedBeforeListNamesSounds()
{
    const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    QVERIFY2(!strace.isEmpty(), "strace is missing: run scripts/install-deps");
    WordsHome home;
    QVERIFY(home.writeList({wordRow(QStringLiteral("dom"), QStringLiteral("house")),
                            wordRow(QStringLiteral("pes"), QStringLiteral("dog"))}));
    const QString log = home.file(QStringLiteral("trace"));
    QProcess process;
    process.setProcessEnvironment(homeEnvironment(home.path()));
    process.start(strace, {QStringLiteral("-f"), QStringLiteral("-y"), QStringLiteral("-qq"),
                           QStringLiteral("-e"),
                           QStringLiteral("trace=fsync,fdatasync,rename,renameat,renameat2,linkat"),
                           QStringLiteral("-o"), log, QStringLiteral(TRENIVO_WORDS_EXE),
                           QStringLiteral("speak"), QStringLiteral("--english"),
                           QStringLiteral("--jobs"), QStringLiteral("1")});
    // one speaker: the calls of two processes at the same time would share
    // lines of the log
    QVERIFY(process.waitForFinished(120000));
    QCOMPARE(process.exitCode(), 0);
    const QList<Call> calls = parseTrace(TestSupport::readFile(log));
    qsizetype lastSound = -1;
    qsizetype list = -1;
    for (qsizetype i = 0; i < calls.size(); ++i) {
        if (calls[i].to.endsWith(QStringLiteral("_en.wav")))
            lastSound = i;
        if (calls[i].to == home.listFile() && list < 0)
            list = i;
    }
    QVERIFY(lastSound >= 0 && list > lastSound);
    QString soundDir = home.soundDir();
    soundDir.chop(1);
    bool synced = false;
    for (qsizetype i = lastSound + 1; i < list; ++i)
        synced = synced || (calls[i].name == u"fsync" && calls[i].fdPath == soundDir);
    QVERIFY(synced);
}

void TstWordsSpeakDiskOrder::backupBeforeTheListIsWritten_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("import") << QStringList{QStringLiteral("import"), QStringLiteral("in.csv")};
    QTest::newRow("speak") << QStringList{QStringLiteral("speak"), QStringLiteral("--english"),
                                          QStringLiteral("--jobs"), QStringLiteral("1")};
}

// The command that changes the list first makes the backup of the list as it
// was, and that backup is on the disk, under its name, before the list file
// takes its new contents.
void TstWordsSpeakDiskOrder::backupBeforeTheListIsWritten()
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
    QVERIFY(TestSupport::readFile(home.listFile()) != before);
    const QString backup = home.dir() + QStringLiteral("backup_words.xml");
    QCOMPARE(TestSupport::readFile(backup), before);

    const QList<Call> calls = parseTrace(TestSupport::readFile(log));
    qsizetype named = -1;
    qsizetype list = -1;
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
    for (qsizetype i = named - 1; i >= 0 && calls[i].to.isEmpty(); --i)
        dataSynced =
                dataSynced || calls[i].fdPath.endsWith(QFileInfo(calls[named].from).fileName());
    QVERIFY(dataSynced);
    QString dir = home.dir();
    dir.chop(1);
    bool dirSynced = false;
    for (qsizetype i = named + 1; i < list; ++i)
        dirSynced = dirSynced || calls[i].fdPath == dir;
    QVERIFY(dirSynced);
}

QTEST_GUILESS_MAIN(TstWordsSpeakDiskOrder)
#include "tst_words_speak_diskorder.moc"
