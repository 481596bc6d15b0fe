// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Every file the program gives a name to (the list, its backup, an attached
// sound, a downloaded sound) has its data on the disk before it takes the
// name, and its directory is synced after it: what strace sees of a child
// that does each once. The list swaps places with the file it replaces, so
// that a version another program put there a moment before is not lost.
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

#include "app/dictionary.h"
#include "domreference.h"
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

} // namespace

class TstDurability : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void namedAfterSyncDirectorySyncedAfter_data();
    void namedAfterSyncDirectorySyncedAfter();
    void listSwapsPlacesWithTheOldFile();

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
    const QString log = m_tmp.path() + QStringLiteral("/trace");
    QProcess child;
    child.setWorkingDirectory(m_tmp.path() + QStringLiteral("/work"));
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(strace, {QStringLiteral("-f"), QStringLiteral("-y"), QStringLiteral("-qq"),
                         QStringLiteral("-e"),
                         QStringLiteral("trace=fsync,fdatasync,rename,renameat,renameat2,linkat"),
                         QStringLiteral("-o"), log, QCoreApplication::applicationFilePath(),
                         QStringLiteral("--save-child"), m_dir,
                         m_tmp.path() + QStringLiteral("/elsewhere")});
    QVERIFY(child.waitForFinished(60000));
    QCOMPARE(child.exitCode(), 0);
    m_log = readFile(log);
    m_calls = parseTrace(m_log);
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
    const QString dir = QFileInfo(path).absolutePath();
    int named = 0;
    for (int i = 0; i < m_calls.size(); ++i) {
        const Call &c = m_calls[i];
        if (c.to != path)
            continue;
        ++named;
        // the data of what takes the name were synced since the last rename
        bool dataSynced = false;
        // (a temporary name the file was linked to first is no rename of its own)
        for (int j = i - 1; j >= 0 && (m_calls[j].to.isEmpty() || m_calls[j].to == c.from); --j) {
            const QString &synced = m_calls[j].fdPath;
            if (synced != dir
                && (synced.startsWith(dir + QLatin1Char('/'))
                    || synced.endsWith(QLatin1Char('/') + QFileInfo(c.from).fileName())))
                dataSynced = true;
        }
        QVERIFY2(dataSynced, qPrintable(QStringLiteral("%1 %2 -> %3 with no data sync before")
                                                .arg(c.name, c.from, c.to)));
        // and the directory after it, before the next rename
        bool dirSynced = false;
        for (int j = i + 1; j < m_calls.size() && m_calls[j].to.isEmpty(); ++j)
            dirSynced = dirSynced || m_calls[j].fdPath == dir;
        QVERIFY2(dirSynced, qPrintable(QStringLiteral("%1 %2 -> %3 with no sync of %4 after")
                                               .arg(c.name, c.from, c.to, dir)));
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

int main(int argc, char **argv)
{
    if (argc >= 4 && qstrcmp(argv[1], "--save-child") == 0) {
        QApplication app(argc, argv);
        return saveChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    }
    QApplication app(argc, argv);
    TstDurability test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_durability.moc"
