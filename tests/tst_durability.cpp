// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Every file the program gives a name to (the list, its backup, an attached
// sound, a downloaded sound) has its data on the disk before it takes the
// name, and its directory is synced after it: what strace sees of a child
// that does each once. The list swaps places with the file it replaces, so
// that a version another program put there a moment before is not lost; such
// a version keeps a name of its own that is on the disk too, and a list
// written in place has the copy of its old contents on the disk first.
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <thread>
#include <unistd.h>

#include "app/dictionary.h"
#include "domreference.h"
#include "frozendir.h"
#include "testsupport.h"
#include "tracecalls.h"

using namespace TestSupport;

namespace {

const QByteArray oneRow = listFile("utf8", "<words>\n <sk>dom</sk>\n <en>house</en>\n</words>\n");

// Child: in `dir` (the per-user directory) saves the list, stores a
// downloaded sound from the working directory and attaches a sound chosen
// from `elsewhere`.
int saveChild(const QString &dir, const QString &elsewhere)
{
    configDir = dir;
    configFile = dir + QStringLiteral("config.ini");
    dictionary *w = dictionary::instance();
    QTableWidget *table = w->ui.tableWords;
    w->saveWords();

    if (!writeFile(QStringLiteral("house.wav"), "downloaded"))
        return 2;
    table->setCurrentCell(0, 1);
    w->saveDodwnloadedFile(QStringLiteral("house.wav"));

    const QString chosen = elsewhere + QStringLiteral("/dom.wav");
    if (!writeFile(chosen, "chosen"))
        return 2;
    table->setCurrentCell(0, 0);
    whenModalShows([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        if (!dialog)
            return;
        dialog->setDirectory(elsewhere);
        dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))
                ->setText(QStringLiteral("dom.wav"));
        static_cast<QDialog *>(dialog)->accept();
    });
    w->on_soundButton_clicked();
    const bool ok = QFile::exists(dir + QStringLiteral("sound/house.wav"))
                    && QFile::exists(dir + QStringLiteral("sound/dom.wav"));
    _exit(ok ? 0 : 3);
}

// Child: in `dir`, which no file can be created in, saves an edited list,
// which it then has to write in place.
int inPlaceChild(const QString &dir)
{
    configDir = dir;
    configFile = dir + QStringLiteral("config.ini");
    dictionary *w = dictionary::instance();
    w->ui.tableWords->item(0, 1)->setText(QStringLiteral("home"));
    const bool ok =
            w->saveWords() && readFile(dir + QStringLiteral("words.xml")).contains("<en>home</en>");
    _exit(ok ? 0 : 3);
}

// Child: in `dir` saves an edited list twice, each time after another
// program changed the file: once before the save, once while the save puts
// its file in place (the save's pause for tests).
int changedChild(const QString &dir)
{
    configDir = dir;
    configFile = dir + QStringLiteral("config.ini");
    const QString list = dir + QStringLiteral("words.xml");
    dictionary *w = dictionary::instance();
    w->ui.tableWords->item(0, 1)->setText(QStringLiteral("home"));
    if (!writeFile(list, listFile("utf8", "<words>\n <sk>dom</sk>\n <en>flat</en>\n</words>\n")))
        return 2;
    bool ok = w->saveWords();

    const QString pause = dir + QStringLiteral("../pause");
    qputenv("TRENIVO_TEST_PLACING_PAUSE", QFile::encodeName(pause));
    std::thread other([&] {
        for (int i = 0; i < 2000 && !QFile::exists(pause); ++i)
            QThread::msleep(5);
        writeFile(list + QStringLiteral(".sync"),
                  listFile("utf8", "<words>\n <sk>dom</sk>\n <en>hut</en>\n</words>\n"));
        ::rename(QFile::encodeName(list + QStringLiteral(".sync")).constData(),
                 QFile::encodeName(list).constData());
        QFile::remove(pause);
    });
    w->ui.tableWords->item(0, 1)->setText(QStringLiteral("house"));
    ok = w->saveWords() && ok;
    other.join();
    const QStringList copies =
            QDir(dir).entryList({QStringLiteral("words.xml.changed-*")}, QDir::Files);
    _exit(ok && copies.size() == 2 ? 0 : 3);
}

// Runs this program as a child under strace with `arguments`, in `work`;
// the calls it made, or none when it failed.
QList<Call> traceChild(const QString &work, const QStringList &arguments, QByteArray *log)
{
    const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    const QString logFile = work + QStringLiteral("/trace");
    QProcess child;
    child.setWorkingDirectory(work);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(strace,
                QStringList{QStringLiteral("-f"), QStringLiteral("-y"), QStringLiteral("-qq"),
                            QStringLiteral("-e"),
                            QStringLiteral("trace=fsync,fdatasync,rename,renameat,"
                                           "renameat2,linkat"),
                            QStringLiteral("-o"), logFile, QCoreApplication::applicationFilePath()}
                        + arguments);
    if (!child.waitForFinished(60000) || child.exitStatus() != QProcess::NormalExit
        || child.exitCode() != 0)
        return {};
    *log = readFile(logFile);
    return parseTrace(*log);
}

// Why the name the call `calls[i]` gave is not on the disk once the
// directory sync after it is done, as far as `calls` show; empty when it is.
// `*synced` is the index of that sync.
QString whyNotDurable(const QList<Call> &calls, int i, bool ownData, int *synced = nullptr)
{
    const Call &c = calls[i];
    const QString dir = QFileInfo(c.to).absolutePath();
    // the data of what takes the name were synced since the last rename
    bool dataSynced = !ownData;
    // (a temporary name the file was linked to first is no rename of its own)
    for (int j = i - 1; j >= 0 && (calls[j].to.isEmpty() || calls[j].to == c.from); --j) {
        const QString &fd = calls[j].fdPath;
        if (fd != dir
            && (fd.startsWith(dir + QLatin1Char('/'))
                || fd.endsWith(QLatin1Char('/') + QFileInfo(c.from).fileName())))
            dataSynced = true;
    }
    if (!dataSynced)
        return QStringLiteral("%1 %2 -> %3 with no data sync before").arg(c.name, c.from, c.to);
    // and the directory after it, before the next rename
    for (int j = i + 1; j < calls.size() && calls[j].to.isEmpty(); ++j) {
        if (calls[j].fdPath == dir) {
            if (synced)
                *synced = j;
            return QString();
        }
    }
    return QStringLiteral("%1 %2 -> %3 with no sync of %4 after").arg(c.name, c.from, c.to, dir);
}

} // namespace

class TstDurability : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void namedAfterSyncDirectorySyncedAfter_data();
    void namedAfterSyncDirectorySyncedAfter();
    void listSwapsPlacesWithTheOldFile();
    void inPlaceSaveKeepsItsCopyFirst();
    void changedElsewhereCopyKeepsItsName();

private:
    QTemporaryDir m_tmp;
    QString m_dir;
    QList<Call> m_calls;
    QByteArray m_log;
};

void TstDurability::initTestCase()
{
    const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    QVERIFY2(!strace.isEmpty(), "strace is missing: run scripts/install-deps test");
    m_dir = m_tmp.path() + QStringLiteral("/dictionary/");
    QVERIFY(writeFile(m_dir + QStringLiteral("words.xml"), oneRow));
    QVERIFY(QDir().mkpath(m_dir + QStringLiteral("sound")));
    QVERIFY(QDir().mkpath(m_tmp.path() + QStringLiteral("/work")));
    m_calls = traceChild(
            m_tmp.path() + QStringLiteral("/work"),
            {QStringLiteral("--save-child"), m_dir, m_tmp.path() + QStringLiteral("/elsewhere")},
            &m_log);
    QVERIFY(!m_calls.isEmpty());
}

void TstDurability::namedAfterSyncDirectorySyncedAfter_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("list") << QStringLiteral("words.xml");
    QTest::newRow("backup") << QStringLiteral("backup_words.xml");
    QTest::newRow("downloaded sound") << QStringLiteral("sound/house.wav");
    QTest::newRow("attached sound") << QStringLiteral("sound/dom.wav");
}

void TstDurability::namedAfterSyncDirectorySyncedAfter()
{
    QFETCH(QString, file);
    const QString path = m_dir + file;
    int named = 0;
    for (int i = 0; i < m_calls.size(); ++i) {
        if (m_calls[i].to != path)
            continue;
        ++named;
        const QString why = whyNotDurable(m_calls, i, true);
        QVERIFY2(why.isEmpty(), qPrintable(why));
    }
    QVERIFY2(named > 0, qPrintable(QStringLiteral("%1 was never given its name").arg(path)));
}

void TstDurability::listSwapsPlacesWithTheOldFile()
{
    const QByteArray list = QFile::encodeName(m_dir + QStringLiteral("words.xml"));
    int swaps = 0;
    for (const QByteArray &line : m_log.split('\n')) {
        if (line.contains("renameat2(") && line.contains("\"" + list + "\"")
            && line.contains("RENAME_EXCHANGE") && line.endsWith("= 0"))
            ++swaps;
    }
    // the save of the list and the two saves after a sound was stored
    QVERIFY2(swaps >= 3, m_log.constData());
}

// A list in a directory that no file can be created in is written in place;
// before its first byte is, the copy of the list as it was has its name on
// the disk in the state directory.
void TstDurability::inPlaceSaveKeepsItsCopyFirst()
{
    QTemporaryDir tmp;
    const QString dir = tmp.path() + QStringLiteral("/dictionary/");
    const QString list = dir + QStringLiteral("words.xml");
    QVERIFY(writeFile(list, oneRow));
    QVERIFY(QDir().mkpath(tmp.path() + QStringLiteral("/work")));
    QByteArray log;
    QList<Call> calls;
    {
        const FrozenDirectory frozen(dir);
        QVERIFY2(frozen.ok(), "the directory cannot be made read-only");
        calls = traceChild(tmp.path() + QStringLiteral("/work"),
                           {QStringLiteral("--in-place-child"), dir}, &log);
    }
    QVERIFY2(!calls.isEmpty(), "the child failed");
    QVERIFY(readFile(list).contains("<en>home</en>"));
    int copyNamed = -1;
    for (int i = 0; i < calls.size(); ++i) {
        if (calls[i].to.endsWith(QStringLiteral("/words.xml.before-save")))
            copyNamed = i;
    }
    QVERIFY2(copyNamed >= 0, log.constData());
    QCOMPARE(readFile(calls[copyNamed].to), oneRow);
    int dirSynced = -1;
    const QString why = whyNotDurable(calls, copyNamed, true, &dirSynced);
    QVERIFY2(why.isEmpty(), qPrintable(why));
    int listSynced = -1;
    for (int i = 0; i < calls.size() && listSynced < 0; ++i) {
        if (calls[i].fdPath == list)
            listSynced = i;
    }
    QVERIFY2(listSynced >= 0, log.constData());
    QVERIFY2(dirSynced < listSynced, log.constData());
}

// The version another program put in the list's place keeps a name of its
// own beside the list, and that name is on the disk: when it was there
// before the save (copied) and when it came while the save put its file in
// place (renamed).
void TstDurability::changedElsewhereCopyKeepsItsName()
{
    QTemporaryDir tmp;
    const QString dir = tmp.path() + QStringLiteral("/dictionary/");
    QVERIFY(writeFile(dir + QStringLiteral("words.xml"), oneRow));
    QVERIFY(QDir().mkpath(tmp.path() + QStringLiteral("/work")));
    QByteArray log;
    const QList<Call> calls = traceChild(tmp.path() + QStringLiteral("/work"),
                                         {QStringLiteral("--changed-child"), dir}, &log);
    QVERIFY2(!calls.isEmpty(), "the child failed");
    const QString copies = dir + QStringLiteral("words.xml.changed-");
    QStringList named;
    for (int i = 0; i < calls.size(); ++i) {
        if (!calls[i].to.startsWith(copies))
            continue;
        named << calls[i].to;
        // (a swapped-out file holds the other program's data, not the save's)
        const QString why = whyNotDurable(calls, i, false);
        QVERIFY2(why.isEmpty(), qPrintable(why));
    }
    named.removeDuplicates();
    QVERIFY2(named.size() == 2, log.constData());
    QStringList texts;
    for (const QString &copy : std::as_const(named))
        texts << QString::fromUtf8(readFile(copy));
    QVERIFY(texts.first().contains(u"<en>flat</en>") || texts.last().contains(u"<en>flat</en>"));
    QVERIFY(texts.first().contains(u"<en>hut</en>") || texts.last().contains(u"<en>hut</en>"));
}

int main(int argc, char **argv)
{
    if (argc >= 4 && qstrcmp(argv[1], "--save-child") == 0) {
        QApplication app(argc, argv);
        return saveChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    }
    if (argc >= 3 && qstrcmp(argv[1], "--in-place-child") == 0) {
        QApplication app(argc, argv);
        return inPlaceChild(QString::fromLocal8Bit(argv[2]));
    }
    if (argc >= 3 && qstrcmp(argv[1], "--changed-child") == 0) {
        QApplication app(argc, argv);
        return changedChild(QString::fromLocal8Bit(argv[2]));
    }
    QApplication app(argc, argv);
    TstDurability test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_durability.moc"
