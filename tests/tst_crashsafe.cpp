// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The list file and its backup when the program dies while saving, and when
// the disk is full. The saving program is this test binary itself, started
// again as a child with "--save-child" or "--full-disk-child".
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstdio>
#include <sys/resource.h>
#include <unistd.h>

#include "app/dictionary.h"
#include "frozendir.h"
#include "testsupport.h"
#include "wordlist/wordlistfile.h"

using wordlist::WordRow;

namespace {

const QString kWords = QStringLiteral("words.xml");
const QString kBackup = QStringLiteral("backup_words.xml");

QList<WordRow> makeRows(int count, const QString &tag)
{
    QList<WordRow> rows;
    rows.reserve(count);
    for (int i = 0; i < count; ++i) {
        WordRow r;
        r.cells[WordRow::Slovak] =
                QStringLiteral("%1 slovo \u010d\u0161\u017e\u00e1 %2").arg(tag).arg(i);
        r.cells[WordRow::English] = QStringLiteral("%1 word <&> %2").arg(tag).arg(i);
        if (i % 3 == 0)
            r.cells[WordRow::EnglishSound] = QStringLiteral("w%1.wav").arg(i);
        rows.append(r);
    }
    return rows;
}

// The file saveWords writes for `rows` with `encoding` selected.
QByteArray listBytes(const QList<WordRow> &rows, const QString &encoding)
{
    return wordlist::writeWordList(rows, encoding, QStringLiteral("words"));
}

void fillTable(QTableWidget *table, const QList<WordRow> &rows)
{
    table->setSortingEnabled(false);
    table->setRowCount(0);
    table->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < 4; ++c)
            if (const auto &cell = rows[r].cells[size_t(c)])
                table->setItem(r, c, new QTableWidgetItem(*cell));
}

void say(const char *line)
{
    std::fputs(line, stdout);
    std::fflush(stdout);
}

// Child: loads the list in `dir`, puts `rows` rows into the table and saves
// them over and over, switching between code page 1250 and UTF-8, until it is
// killed (or 20 s have passed).
int saveChild(const QString &dir, int rows)
{
    configDir = dir;
    configFile = dir + QStringLiteral("config.ini");
    dictionary *window = dictionary::instance();
    fillTable(window->ui.tableWords, makeRows(rows, QStringLiteral("new")));
    say("ready\n");
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; clock.elapsed() < 20000; ++i) {
        window->ui.coding->setCurrentIndex(i % 2 == 0 ? 0 : 2);
        window->saveWords();
        say("saved\n");
    }
    _exit(0); // no destructor: it would save once more
}

// Child: as above, but the files it may write are limited to `limit` bytes,
// as on a disk that is nearly full; saves once.
int fullDiskChild(const QString &dir, int rows, qint64 limit)
{
    configDir = dir;
    configFile = dir + QStringLiteral("config.ini");
    dictionary *window = dictionary::instance();
    fillTable(window->ui.tableWords, makeRows(rows, QStringLiteral("new")));
    std::signal(SIGXFSZ, SIG_IGN); // a write past the limit then fails with EFBIG
    struct rlimit rl;
    rl.rlim_cur = rl.rlim_max = rlim_t(limit);
    if (setrlimit(RLIMIT_FSIZE, &rl) != 0)
        return 2;
    window->ui.coding->setCurrentIndex(2);
    window->saveWords();
    say("saved\n");
    _exit(0);
}

// The whole versions of a list a test knows by name; anything else is damaged.
QString versionName(const QList<std::pair<QString, QByteArray>> &versions, const QByteArray &b)
{
    for (const auto &[name, bytes] : versions) {
        if (b == bytes)
            return name;
    }
    return QStringLiteral("damaged(%1 bytes)").arg(b.size());
}

// Starts the saving child on `dir` and kills it: in the first round after one
// whole save, whose time goes into `saveMs`; in round `k` of `kills` at a
// point spread over the time of the first three saves.
void startSaveAndKill(const QString &dir, int rows, const QProcessEnvironment &env, int k,
                      int kills, qint64 &saveMs)
{
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--save-child"), dir, QString::number(rows)});
    QVERIFY(child.waitForStarted(10000));
    QDeadlineTimer deadline(30000);
    while (!child.canReadLine() && !deadline.hasExpired())
        child.waitForReadyRead(100);
    QCOMPARE(child.readLine(), QByteArray("ready\n"));
    QElapsedTimer clock;
    clock.start();
    if (saveMs < 0) {
        while (!child.canReadLine() && !deadline.hasExpired())
            child.waitForReadyRead(100);
        QCOMPARE(child.readLine(), QByteArray("saved\n"));
        saveMs = qMax<qint64>(clock.elapsed(), 1);
        qInfo("one save of %d rows: %lld ms", rows, saveMs);
    } else {
        const qint64 at = 3 * saveMs * 1000 * k / kills;
        while (clock.nsecsElapsed() / 1000 < at)
            QThread::usleep(200);
    }
    ::kill(pid_t(child.processId()), SIGKILL);
    QVERIFY(child.waitForFinished(10000));
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
}

} // namespace

class TstCrashSafe : public QObject
{
    Q_OBJECT

private slots:
    void killedWhileSaving();
    void killedWhileSavingInPlace();
    void fullDisk_data();
    void fullDisk();
};

// Kills the saving child at points spread over several saves. After each kill
// the list file is complete: the list it had, or one of the two versions
// being saved; and the backup is the version that the last completed save
// replaced, or already the copy of the current list made for the next save.
void TstCrashSafe::killedWhileSaving()
{
    const int bigRows = 40000;
    const QByteArray old =
            listBytes(makeRows(500, QStringLiteral("old")), QStringLiteral("windows-1250"));
    const QByteArray oldBackup =
            listBytes(makeRows(3, QStringLiteral("older")), QStringLiteral("utf8"));
    const QList<WordRow> rows = makeRows(bigRows, QStringLiteral("new"));
    const QByteArray x = listBytes(rows, QStringLiteral("windows-1250"));
    const QByteArray y = listBytes(rows, QStringLiteral("utf8"));
    QVERIFY(x != y);

    const QList<std::pair<QString, QByteArray>> versions = {{QStringLiteral("old"), old},
                                                            {QStringLiteral("older"), oldBackup},
                                                            {QStringLiteral("x"), x},
                                                            {QStringLiteral("y"), y}};
    auto name = [&](const QByteArray &b) { return versionName(versions, b); };
    // (list, backup) pairs that a save sequence old -> x -> y -> x ... can leave
    const QSet<QString> allowed = {QStringLiteral("old/older"), QStringLiteral("old/old"),
                                   QStringLiteral("x/old"),     QStringLiteral("x/x"),
                                   QStringLiteral("x/y"),       QStringLiteral("y/x"),
                                   QStringLiteral("y/y")};

    qint64 saveMs = -1;
    const int kills = 24;
    QSet<QString> seen;
    for (int k = 0; k < kills; ++k) {
        QTemporaryDir tmp;
        const QString dir = tmp.path() + QStringLiteral("/dictionary/");
        QVERIFY(TestSupport::writeFile(dir + kWords, old));
        QVERIFY(TestSupport::writeFile(dir + kBackup, oldBackup));

        startSaveAndKill(dir, bigRows, QProcessEnvironment::systemEnvironment(), k, kills, saveMs);
        if (QTest::currentTestFailed())
            return;

        const QString state =
                name(TestSupport::readFile(dir + kWords)) + QLatin1Char('/')
                + (QFile::exists(dir + kBackup) ? name(TestSupport::readFile(dir + kBackup))
                                                : QStringLiteral("missing"));
        seen.insert(state);
        if (!allowed.contains(state))
            QFAIL(qPrintable(QStringLiteral("killed after %1 of %2 points: list/backup = %3")
                                     .arg(k)
                                     .arg(kills)
                                     .arg(state)));
        // what is there loads again
        QVERIFY(wordlist::readWordList(TestSupport::readFile(dir + kWords)).ok);
    }
    qInfo("states seen: %s", qPrintable(QStringList(seen.begin(), seen.end()).join(u", ")));
    // the kills did land both before and after a save had completed
    QVERIFY(seen.size() >= 2);
}

// The per-user directory cannot be written, but the list file can: the save
// writes it in place after keeping a copy outside, in the state directory.
// Killed at any point, the list or that copy is whole.
void TstCrashSafe::killedWhileSavingInPlace()
{
    const int bigRows = 40000;
    const QByteArray old =
            listBytes(makeRows(500, QStringLiteral("old")), QStringLiteral("windows-1250"));
    const QList<WordRow> rows = makeRows(bigRows, QStringLiteral("new"));
    const QByteArray x = listBytes(rows, QStringLiteral("windows-1250"));
    const QByteArray y = listBytes(rows, QStringLiteral("utf8"));
    const QList<std::pair<QString, QByteArray>> versions = {
            {QStringLiteral("old"), old}, {QStringLiteral("x"), x}, {QStringLiteral("y"), y}};
    auto name = [&](const QByteArray &b) { return versionName(versions, b); };
    const QSet<QString> whole = {QStringLiteral("old"), QStringLiteral("x"), QStringLiteral("y")};

    qint64 saveMs = -1;
    const int kills = 16;
    QSet<QString> seen;
    for (int k = 0; k < kills; ++k) {
        QTemporaryDir tmp;
        const QString dir = tmp.path() + QStringLiteral("/dictionary/");
        const QString state = tmp.path() + QStringLiteral("/state");
        QVERIFY(TestSupport::writeFile(dir + kWords, old));
        QVERIFY(TestSupport::writeFile(dir + QStringLiteral("config.ini"), ""));
        const TestSupport::FrozenDirectory frozen(dir);
        QVERIFY(frozen.ok());

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_STATE_HOME"), state);
        startSaveAndKill(dir, bigRows, env, k, kills, saveMs);
        if (QTest::currentTestFailed())
            return;

        const QString list = name(TestSupport::readFile(dir + kWords));
        const QString copyPath = state + QStringLiteral("/trenivo/words.xml.before-save");
        const QString copy = QFile::exists(copyPath) ? name(TestSupport::readFile(copyPath))
                                                     : QStringLiteral("missing");
        seen.insert(list + QLatin1Char('/') + copy);
        if (!whole.contains(list) && !whole.contains(copy))
            QFAIL(qPrintable(QStringLiteral("killed after %1 of %2 points: list %3, copy %4")
                                     .arg(k)
                                     .arg(kills)
                                     .arg(list, copy)));
        // nothing was left in the directory besides what was there
        QCOMPARE(QDir(dir).entryList(QDir::Files | QDir::Hidden),
                 QStringList({QStringLiteral("config.ini"), kWords}));
    }
    qInfo("list/copy seen: %s", qPrintable(QStringList(seen.begin(), seen.end()).join(u", ")));
    // the saves did write the list in place
    QVERIFY(seen.contains(QStringLiteral("x/old")) || seen.contains(QStringLiteral("y/x"))
            || seen.contains(QStringLiteral("x/y")));
}

// A save that runs out of space keeps the old list, whole, and a backup that
// cannot be written either keeps the backup there was. The small lists fit
// into Qt's write buffer: a buffered write of them would report success and
// fail only when the file is closed.
void TstCrashSafe::fullDisk_data()
{
    QTest::addColumn<bool>("roomForBackup");
    QTest::addColumn<int>("oldRows");
    QTest::addColumn<int>("newRows");
    QTest::newRow("room for the backup only") << true << 500 << 20000;
    QTest::newRow("no room at all") << false << 500 << 20000;
    QTest::newRow("small lists, room for the backup only") << true << 10 << 120;
    QTest::newRow("small lists, no room at all") << false << 10 << 120;
}

void TstCrashSafe::fullDisk()
{
    QFETCH(bool, roomForBackup);
    QFETCH(int, oldRows);
    QFETCH(int, newRows);
    QTemporaryDir tmp;
    const QString dir = tmp.path() + QStringLiteral("/dictionary/");
    const QByteArray old =
            listBytes(makeRows(oldRows, QStringLiteral("old")), QStringLiteral("windows-1250"));
    const QByteArray oldBackup =
            listBytes(makeRows(3, QStringLiteral("older")), QStringLiteral("utf8"));
    QVERIFY(TestSupport::writeFile(dir + kWords, old));
    QVERIFY(TestSupport::writeFile(dir + kBackup, oldBackup));
    const qint64 limit = roomForBackup ? old.size() + 4096 : old.size() / 2;
    const qint64 newSize =
            listBytes(makeRows(newRows, QStringLiteral("new")), QStringLiteral("utf8")).size();
    QVERIFY2(newSize > limit, "the new list must not fit");
    if (newRows < 1000) // the whole write within Qt's buffer of 16 KB
        QVERIFY2(newSize < 16 * 1024, qPrintable(QString::number(newSize)));

    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--full-disk-child"), dir, QString::number(newRows),
                 QString::number(limit)});
    QVERIFY(child.waitForFinished(60000));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
    QCOMPARE(child.readAllStandardOutput(), QByteArray("saved\n"));

    QCOMPARE(TestSupport::readFile(dir + kWords), old);
    QCOMPARE(TestSupport::readFile(dir + kBackup), roomForBackup ? old : oldBackup);
    // no half-written file is left beside them
    const QStringList left = QDir(dir).entryList(QDir::Files | QDir::Hidden);
    QCOMPARE(left, QStringList({kBackup, QStringLiteral("config.ini"), kWords}));
}

int main(int argc, char **argv)
{
    if (argc >= 4
        && (qstrcmp(argv[1], "--save-child") == 0 || qstrcmp(argv[1], "--full-disk-child") == 0)) {
        QApplication app(argc, argv);
        const QString dir = QString::fromLocal8Bit(argv[2]);
        const int rows = QByteArray(argv[3]).toInt();
        if (qstrcmp(argv[1], "--save-child") == 0)
            return saveChild(dir, rows);
        return argc >= 5 ? fullDiskChild(dir, rows, QByteArray(argv[4]).toLongLong()) : 2;
    }
    QApplication app(argc, argv);
    TstCrashSafe test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_crashsafe.moc"
