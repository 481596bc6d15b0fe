// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The program started on homes and list files that are not what they should
// be: it comes up (or ends) in bounded time, writes nothing outside its
// per-user directory and leaves the odd file as it was.
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <sys/stat.h>

#include "realprogram.h"
#include "testsupport.h"

using namespace TestSupport;

namespace {

// What stands at `path`: its type, size, time and, for a link, its target.
QString describe(const QString &path)
{
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return QStringLiteral("missing");
    const QString target = QFileInfo(path).symLinkTarget();
    return QStringLiteral("mode %1 size %2 mtime %3 %4")
            .arg(st.st_mode, 0, 8)
            .arg(qint64(st.st_size))
            .arg(qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec)
            .arg(target);
}

// Without the per-user directory and the runtime directory, whose files are the
// program's own.
QMap<QString, QString> outside(const QString &home, const QString &dictionary)
{
    QMap<QString, QString> state = treeState(home);
    for (auto it = state.begin(); it != state.end();) {
        if (it.key().startsWith(dictionary) || it.key() == dictionary.chopped(1)
            || it.key().startsWith(home + QStringLiteral("/run")))
            it = state.erase(it);
        else
            ++it;
    }
    return state;
}

bool waitForFile(const QString &path, const QProcess &p, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!QFile::exists(path)) {
        if (deadline.hasExpired() || p.state() == QProcess::NotRunning)
            return false;
        QThread::msleep(50);
    }
    return true;
}

} // namespace

class TstOddHomes : public QObject
{
    Q_OBJECT

private slots:
    void oddListFile_data();
    void oddListFile();
    void oddHome_data();
    void oddHome();
};

void TstOddHomes::oddListFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("FIFO") << QStringLiteral("fifo");
    QTest::newRow("directory") << QStringLiteral("directory");
    QTest::newRow("link to /dev/zero") << QStringLiteral("zero");
    QTest::newRow("over 1 GiB") << QStringLiteral("big");
}

// The list file is refused as one that cannot be opened: an empty table, and
// at the close the save that cannot write it either.
void TstOddHomes::oddListFile()
{
    QFETCH(QString, kind);
    QTemporaryDir tmp;
    const QString home = tmp.path() + QStringLiteral("/home");
    const QString dict = home + QStringLiteral("/dictionary/");
    const QString words = dict + QStringLiteral("words.xml");
    QVERIFY(QDir().mkpath(dict));
    QVERIFY(writeFile(home + QStringLiteral("/notes.txt"), "the user's own"));
    if (kind == QStringLiteral("fifo")) {
        QCOMPARE(::mkfifo(QFile::encodeName(words).constData(), 0644), 0);
    } else if (kind == QStringLiteral("directory")) {
        QVERIFY(QDir().mkpath(words));
    } else if (kind == QStringLiteral("zero")) {
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), words));
    } else {
        QFile big(words);
        QVERIFY(big.open(QIODevice::WriteOnly));
        QVERIFY(big.write("<?xml version='1.0' encoding='utf8'?>\n"));
        QVERIFY(big.resize((qint64(1) << 30) + 1)); // sparse: takes no room
    }
    const QString before = describe(words);
    const QMap<QString, QString> outsideBefore = outside(home, dict);

    QProcess program;
    program.setProcessEnvironment(userEnvironment(home));
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(programPath());
    // the settings file is written as the last step before the window shows
    QVERIFY2(waitForFile(dict + QStringLiteral("config.ini"), program, 20000),
             program.readAll().constData());
    program.terminate();
    QVERIFY(program.waitForFinished(20000));
    const QByteArray output = program.readAll();
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    // refused at the start and at the close, with the line of a file that cannot be opened
    QCOMPARE(output.count("cannot open file\n"), 2);
    QCOMPARE(describe(words), before);
    QVERIFY(!QFile::exists(dict + QStringLiteral("backup_words.xml")));
    QCOMPARE(outside(home, dict), outsideBefore);
}

void TstOddHomes::oddHome_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("HOME unset") << QStringLiteral("unset");
    QTest::newRow("HOME empty") << QStringLiteral("empty");
    QTest::newRow("HOME relative") << QStringLiteral("relative");
}

// Unset or empty: the home of the password database (a copy of it, for the
// program only, names a home of the test's); relative: made absolute.
void TstOddHomes::oddHome()
{
    QFETCH(QString, kind);
    QTemporaryDir tmp;
    const QString work = tmp.path() + QStringLiteral("/work");
    QVERIFY(QDir().mkpath(work));
    QString home = tmp.path() + QStringLiteral("/fromdatabase");
    QProcessEnvironment env = userEnvironment(tmp.path() + QStringLiteral("/unused"));
    QString program = programPath();
    QStringList args;
    if (kind == QStringLiteral("relative")) {
        env.insert(QStringLiteral("HOME"), QStringLiteral("rel/home"));
        home = work + QStringLiteral("/rel/home");
        QVERIFY(QDir().mkpath(home));
    } else {
        if (kind == QStringLiteral("unset"))
            env.remove(QStringLiteral("HOME"));
        else
            env.insert(QStringLiteral("HOME"), QString());
        QVERIFY(QDir().mkpath(home));
        // The program's own view of the password database, in a mount
        // namespace of its own as the user 0 of a user namespace.
        const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
        QVERIFY(!unshare.isEmpty());
        const QString passwd = tmp.path() + QStringLiteral("/passwd");
        QVERIFY(writeFile(passwd,
                          QStringLiteral("root:x:0:0:root:%1:/bin/sh\n").arg(home).toUtf8()));
        QProcess probe;
        probe.start(unshare, {QStringLiteral("-rm"), QStringLiteral("true")});
        if (!probe.waitForFinished(10000) || probe.exitCode() != 0)
            QSKIP("no user and mount namespaces here");
        args = QStringList{QStringLiteral("-rm"),
                           QStringLiteral("sh"),
                           QStringLiteral("-c"),
                           QStringLiteral("mount --bind \"$0\" /etc/passwd && exec \"$1\""),
                           passwd,
                           program};
        program = unshare;
    }
    const bool rootHadDictionary = QFileInfo::exists(QStringLiteral("/dictionary"));

    QProcess p;
    p.setWorkingDirectory(work);
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(program, args);
    const QString dict = home + QStringLiteral("/dictionary/");
    QVERIFY2(waitForFile(dict + QStringLiteral("config.ini"), p, 20000),
             "the program did not come up in the expected home");
    p.terminate();
    QVERIFY(p.waitForFinished(20000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 0);
    QVERIFY(QFile::exists(dict + QStringLiteral("words.xml")));
    QSettings settings(dict + QStringLiteral("config.ini"), QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("Directory"));
    QCOMPARE(settings.value(QStringLiteral("fileNameSlovicka")).toString(),
             dict + QStringLiteral("words.xml"));
    QCOMPARE(QFileInfo::exists(QStringLiteral("/dictionary")), rootHadDictionary);
    // nothing beside the home
    QStringList besideHome = QDir(tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    besideHome.sort();
    const QStringList expected =
            kind == QStringLiteral("relative")
                    ? QStringList{QStringLiteral("unused"), QStringLiteral("work")}
                    : QStringList{QStringLiteral("fromdatabase"), QStringLiteral("passwd"),
                                  QStringLiteral("unused"), QStringLiteral("work")};
    QCOMPARE(besideHome, expected);
    QCOMPARE(QDir(work).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             kind == QStringLiteral("relative") ? QStringList{QStringLiteral("rel")}
                                                : QStringList{});
}

QTEST_GUILESS_MAIN(TstOddHomes)
#include "tst_oddhomes.moc"
