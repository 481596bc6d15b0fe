// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A list file that another program changes while the save puts its file in
// place, and the list's permissions on the copies kept of such changes.

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QThread>

#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <thread>

#include "app/dictionary.h"
#include "changedlist.h"
#include "modalanswerer.h"
#include "testsupport.h"
#include "wordlist/savesafety.h"
#include "wordlist/userdir.h"

using namespace ChangedList;
using namespace TestSupport;

namespace {

// Another program that changes the list `path` while the save waits at the
// point before it puts its file in place (the marker `pause` exists then),
// as a sync client would: by a rename or in place with the same size and
// time. Gives up after a few seconds when the save never waits there.
class ChangeDuringSave
{
public:
    ChangeDuringSave(const QString &path, const QString &pause, const QString &how,
                     const QByteArray &theirs)
        : m_thread([=] {
              QDeadlineTimer deadline(5000);
              while (!QFile::exists(pause) && !deadline.hasExpired())
                  QThread::msleep(2);
              m_paused = QFile::exists(pause);
              change(path, how, theirs);
              QFile::remove(pause);
          })
    {
        qputenv("TRENIVO_TEST_PLACING_PAUSE", QFile::encodeName(pause));
    }
    ~ChangeDuringSave()
    {
        if (m_thread.joinable())
            m_thread.join();
        qunsetenv("TRENIVO_TEST_PLACING_PAUSE");
    }
    bool finish()
    {
        m_thread.join();
        return m_paused;
    }

private:
    static void change(const QString &path, const QString &how, const QByteArray &theirs)
    {
        if (how == QStringLiteral("rename")) {
            writeFile(path + QStringLiteral(".sync"), theirs);
            ::rename(QFile::encodeName(path + QStringLiteral(".sync")).constData(),
                     QFile::encodeName(path).constData());
        } else if (how == QStringLiteral("same size and time")) {
            struct stat before;
            ::stat(QFile::encodeName(path).constData(), &before);
            QFile f(path);
            if (f.open(QIODevice::ReadWrite))
                f.write(theirs);
            f.close();
            setTime(path, before.st_mtime);
            struct timespec times[2] = {before.st_atim, before.st_mtim};
            ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0);
        }
    }

    std::thread m_thread;
    bool m_paused = false;
};

} // namespace

class TstChangeDuringSave : public QObject
{
    Q_OBJECT

private slots:
    void changeDuringSaveIsKept_data();
    void changeDuringSaveIsKept();
    void copyKeepsTheListsPermissions();
};

void TstChangeDuringSave::changeDuringSaveIsKept_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("closing");
    QTest::addColumn<bool>("kept");
    QTest::newRow("renamed over, Save") << QStringLiteral("rename") << false << true;
    QTest::newRow("renamed over, closing") << QStringLiteral("rename") << true << true;
    QTest::newRow("in place, same size and time")
            << QStringLiteral("same size and time") << false << true;
    QTest::newRow("nothing") << QStringLiteral("none") << false << false;
}

// The change lands after the check made before the save and before the new
// file takes the list's name: what the save swapped out is the other
// program's version, and it is kept.
void TstChangeDuringSave::changeDuringSaveIsKept()
{
    QFETCH(QString, how);
    QFETCH(bool, closing);
    QFETCH(bool, kept);
    ConfigDirScope scope;
    const QString words = scope.path(QStringLiteral("words.xml"));
    QVERIFY(writeFile(words, listOf("house")));
    QVERIFY(QFile::setPermissions(words, QFile::ReadOwner | QFile::WriteOwner));
    dictionary *w = dictionary::instance();
    w->ui.tableWords->item(0, 1)->setText(QStringLiteral("home"));
    const QByteArray theirs = listOf("mouse");
    {
        ChangeDuringSave other(words, scope.path(QStringLiteral("pause")), how, theirs);
        if (closing)
            delete w;
        else
            w->on_saveButton_clicked();
        QVERIFY2(other.finish(), "the save did not wait before it put its file in place");
    }
    QVERIFY(readFile(words).contains(" <en>home</en>\n"));
    QCOMPARE(modeOf(words), 0600u);
    const QStringList copies = changedCopies(scope.dir());
    if (kept) {
        QCOMPARE(copies.size(), 1);
        QCOMPARE(readFile(scope.path(copies.first())), theirs);
        // their file was 0644, the list 0600: the copy is never wider than the list
        QCOMPARE(modeOf(scope.path(copies.first())), 0600u);
    } else {
        QCOMPARE(copies, QStringList());
    }
    // no temporary file is left
    QCOMPARE(QDir(scope.dir()).entryList({QStringLiteral("words.xml.*")}, QDir::Files), copies);
    if (!closing) {
        if (kept) {
            const auto *line = w->findChild<QLabel *>(QStringLiteral("keptCopiesLine"));
            QVERIFY(line && !line->isHidden());
            QVERIFY2(line->text().contains(copies.first()), qPrintable(line->text()));
        }
        delete w;
    }
}

// A list that only its owner may read: the copy of another program's
// version, found before the save, is not readable by others either.
void TstChangeDuringSave::copyKeepsTheListsPermissions()
{
    ConfigDirScope scope;
    const QString words = scope.path(QStringLiteral("words.xml"));
    QVERIFY(writeFile(words, listOf("house")));
    QVERIFY(QFile::setPermissions(words, QFile::ReadOwner | QFile::WriteOwner));
    dictionary *w = dictionary::instance();
    QVERIFY(writeFile(words + QStringLiteral(".tmp"), listOf("mouse")));
    QVERIFY(QFile::setPermissions(words + QStringLiteral(".tmp"),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                                          | QFile::ReadOther));
    QCOMPARE(::rename(QFile::encodeName(words + QStringLiteral(".tmp")).constData(),
                      QFile::encodeName(words).constData()),
             0);
    w->on_saveButton_clicked();
    const QStringList copies = changedCopies(scope.dir());
    QCOMPARE(copies.size(), 1);
    QCOMPARE(modeOf(scope.path(copies.first())), 0600u);
    delete w;
}

QTEST_MAIN(TstChangeDuringSave)
#include "tst_changeduringsave.moc"
