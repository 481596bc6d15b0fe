// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A list file that another program changed while the window had it open: the
// save keeps that version beside the list under a name no save replaces, and
// then saves as always; also when the change lands while the save puts its
// file in place. The copies keep the list's permissions and the window names
// them. trenivo-words saves through the same steps.
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTest>
#include <QThread>

#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <utime.h>

#include "app/dictionary.h"
#include "app/recoverynotice.h"
#include "frozendir.h"
#include "modalanswerer.h"
#include "testsupport.h"
#include "wordlist/savesafety.h"
#include "wordlist/userdir.h"
#include "words/liststore.h"

using namespace TestSupport;

namespace {

QByteArray listOf(const QByteArray &english)
{
    return "<?xml version='1.0' encoding='windows-1250'?>\n"
           "<?xml-stylesheet type='text/xsl' href='words.xsl' ?>\n"
           "<dictionary>\n<words>\n <sk>dom</sk>\n <en>"
           + english + "</en>\n</words>\n</dictionary>\n";
}

QStringList changedCopies(const QString &dir)
{
    return QDir(dir).entryList({QStringLiteral("words.xml.changed-*")}, QDir::Files, QDir::Name);
}

// Sets the modification time of `path` to `seconds` since the epoch.
bool setTime(const QString &path, time_t seconds)
{
    struct utimbuf times = {seconds, seconds};
    return ::utime(QFile::encodeName(path).constData(), &times) == 0;
}

// Permission bits of `path`.
unsigned modeOf(const QString &path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 0777 : 0;
}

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

class TstChangedElsewhere : public QObject
{
    Q_OBJECT

private slots:
    void changeIsKept_data();
    void changeIsKept();
    void eachChangeKeepsItsOwnCopy();
    void keptOutsideADirectoryThatCannotBeWritten();
    void changeDuringSaveIsKept_data();
    void changeDuringSaveIsKept();
    void copyKeepsTheListsPermissions();
    void keptCopiesAreNamedOnce();
    void companionKeepsTheChange_data();
    void companionKeepsTheChange();
};

void TstChangedElsewhere::changeIsKept_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("closing");
    QTest::addColumn<bool>("kept");
    for (const bool closing : {false, true}) {
        const char *by = closing ? "closing" : "Save";
        QTest::addRow("rewritten in place, %s", by)
                << QStringLiteral("in place") << closing << true;
        QTest::addRow("replaced by rename, %s", by) << QStringLiteral("rename") << closing << true;
        QTest::addRow("same size and time, %s", by)
                << QStringLiteral("same size and time") << closing << true;
        QTest::addRow("touched only, %s", by) << QStringLiteral("touch") << closing << false;
        QTest::addRow("untouched, %s", by) << QStringLiteral("none") << closing << false;
    }
}

void TstChangedElsewhere::changeIsKept()
{
    QFETCH(QString, how);
    QFETCH(bool, closing);
    QFETCH(bool, kept);
    ConfigDirScope scope;
    const QString words = scope.path(QStringLiteral("words.xml"));
    const QByteArray mine = listOf("house");
    QVERIFY(writeFile(words, mine));
    QVERIFY(setTime(words, 1700000000));
    dictionary *w = dictionary::instance();
    QCOMPARE(w->ui.tableWords->rowCount(), 1);
    w->ui.tableWords->item(0, 1)->setText(QStringLiteral("home"));

    // the other program's version, of the same size as the one read
    const QByteArray theirs = listOf("mouse");
    QCOMPARE(theirs.size(), mine.size());
    if (how == QStringLiteral("in place")) {
        QFile f(words);
        QVERIFY(f.open(QIODevice::ReadWrite | QIODevice::Truncate));
        QCOMPARE(f.write(theirs), theirs.size());
    } else if (how == QStringLiteral("rename")) {
        QVERIFY(writeFile(words + QStringLiteral(".tmp"), theirs));
        QCOMPARE(::rename(QFile::encodeName(words + QStringLiteral(".tmp")).constData(),
                          QFile::encodeName(words).constData()),
                 0);
    } else if (how == QStringLiteral("same size and time")) {
        QFile f(words);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QCOMPARE(f.write(theirs), theirs.size());
        f.close();
        QVERIFY(setTime(words, 1700000000));
    } else if (how == QStringLiteral("touch")) {
        QVERIFY(setTime(words, 1700000100));
    }
    const QByteArray onDisk = readFile(words);

    if (closing)
        delete w;
    else
        w->on_saveButton_clicked();

    QVERIFY(readFile(words).contains(" <en>home</en>\n"));
    const QStringList copies = changedCopies(scope.dir());
    if (kept) {
        QCOMPARE(copies.size(), 1);
        QCOMPARE(readFile(scope.path(copies.first())), theirs);
    } else {
        QCOMPARE(copies, QStringList());
    }
    // the described backup: the version the save replaced
    QCOMPARE(readFile(scope.path(QStringLiteral("backup_words.xml"))), onDisk);
    if (!closing) {
        // the next save finds the file as this program wrote it
        w->on_saveButton_clicked();
        QCOMPARE(changedCopies(scope.dir()), copies);
        delete w;
    }
}

// Two changes, each seen by a save of its own: two copies, neither replaced.
void TstChangedElsewhere::eachChangeKeepsItsOwnCopy()
{
    ConfigDirScope scope;
    const QString words = scope.path(QStringLiteral("words.xml"));
    QVERIFY(writeFile(words, listOf("house")));
    dictionary *w = dictionary::instance();
    QVERIFY(writeFile(words, listOf("first change")));
    w->on_saveButton_clicked();
    QVERIFY(writeFile(words, listOf("second change")));
    w->on_saveButton_clicked();
    const QStringList copies = changedCopies(scope.dir());
    QCOMPARE(copies.size(), 2);
    QSet<QByteArray> contents;
    for (const QString &c : copies)
        contents.insert(readFile(scope.path(c)));
    QCOMPARE(contents, QSet<QByteArray>({listOf("first change"), listOf("second change")}));
    delete w;
}

// The list's directory cannot be written (the list is written in place): the
// other program's version goes to the state directory.
void TstChangedElsewhere::keptOutsideADirectoryThatCannotBeWritten()
{
    ConfigDirScope scope;
    QDir(wordlist::stateDirectory()).removeRecursively();
    const QString words = scope.path(QStringLiteral("words.xml"));
    QVERIFY(writeFile(words, listOf("house")));
    dictionary *w = dictionary::instance();
    w->ui.tableWords->item(0, 1)->setText(QStringLiteral("home"));
    QVERIFY(writeFile(words, listOf("mouse")));
    {
        const FrozenDirectory frozen(scope.dir());
        QVERIFY(frozen.ok());
        w->on_saveButton_clicked();
    }
    QVERIFY(readFile(words).contains(" <en>home</en>\n"));
    QCOMPARE(changedCopies(scope.dir()), QStringList());
    const QStringList copies =
            QDir(wordlist::stateDirectory()).entryList({QStringLiteral("words.xml.changed-*")});
    QCOMPARE(copies.size(), 1);
    QCOMPARE(readFile(wordlist::stateDirectory() + copies.first()), listOf("mouse"));
    delete w;
    QDir(wordlist::stateDirectory()).removeRecursively();
}

void TstChangedElsewhere::changeDuringSaveIsKept_data()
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
void TstChangedElsewhere::changeDuringSaveIsKept()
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
void TstChangedElsewhere::copyKeepsTheListsPermissions()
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

// A copy kept by a closing save is named once, in a line of the next
// window, not in a box that waits for an answer.
void TstChangedElsewhere::keptCopiesAreNamedOnce()
{
    ConfigDirScope scope;
    QDir(wordlist::stateDirectory()).removeRecursively();
    const QString words = scope.path(QStringLiteral("words.xml"));
    QVERIFY(writeFile(words, listOf("house")));
    dictionary *w = dictionary::instance();
    QVERIFY(writeFile(words, listOf("mouse")));
    delete w;
    const QStringList copies = changedCopies(scope.dir());
    QCOMPARE(copies.size(), 1);

    w = dictionary::instance();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    std::optional<ModalAnswerer> boxes(std::in_place, ModalAnswerer::Scope::AllDialogs);
    announceKeptCopies(w);
    const auto *line = w->findChild<QLabel *>(QStringLiteral("keptCopiesLine"));
    QVERIFY(line && line->isVisible());
    QVERIFY2(line->text().contains(scope.path(copies.first())), qPrintable(line->text()));
    QCOMPARE(boxes->shown, QStringList());
    boxes.reset();
    delete w;

    w = dictionary::instance();
    announceKeptCopies(w);
    QCOMPARE(w->findChild<QLabel *>(QStringLiteral("keptCopiesLine")), nullptr);
    delete w;
    // and the copy is still there
    QCOMPARE(changedCopies(scope.dir()), copies);
    QDir(wordlist::stateDirectory()).removeRecursively();
}

void TstChangedElsewhere::companionKeepsTheChange_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("kept");
    QTest::newRow("replaced by rename") << QStringLiteral("rename") << true;
    QTest::newRow("same size and time") << QStringLiteral("same size and time") << true;
    QTest::newRow("touched only") << QStringLiteral("touch") << false;
    QTest::newRow("untouched") << QStringLiteral("none") << false;
}

// trenivo-words read the list, another program changed it, then the command
// saved its rows: the other program's version is kept as the window keeps it,
// and noted for the window's next start.
void TstChangedElsewhere::companionKeepsTheChange()
{
    QFETCH(QString, how);
    QFETCH(bool, kept);
    ConfigDirScope scope;
    const QString words = scope.path(QStringLiteral("words.xml"));
    const QByteArray mine = listOf("house");
    QVERIFY(writeFile(words, mine));
    QVERIFY(setTime(words, 1700000000));
    wordlist::takeKeptCopyNotes();
    const words::ListPaths paths = words::listPaths(scope.dir(), words::ListKind::Words);
    words::StoredList list;
    QString error;
    QVERIFY2(words::loadList(paths.file, list, error), qPrintable(error));
    QCOMPARE(list.rows.size(), 1);

    const QByteArray theirs = listOf("mouse");
    if (how == QStringLiteral("rename")) {
        QVERIFY(writeFile(words + QStringLiteral(".tmp"), theirs));
        QCOMPARE(::rename(QFile::encodeName(words + QStringLiteral(".tmp")).constData(),
                          QFile::encodeName(words).constData()),
                 0);
    } else if (how == QStringLiteral("same size and time")) {
        QFile f(words);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QCOMPARE(f.write(theirs), theirs.size());
        f.close();
        QVERIFY(setTime(words, 1700000000));
    } else if (how == QStringLiteral("touch")) {
        QVERIFY(setTime(words, 1700000100));
    }
    const QByteArray onDisk = readFile(words);

    list.rows.first().cells[wordlist::WordRow::English] = QStringLiteral("home");
    QVERIFY2(words::saveList(paths, list.rows, list.encodingName, error), qPrintable(error));

    QVERIFY(readFile(words).contains(" <en>home</en>\n"));
    QCOMPARE(readFile(scope.path(QStringLiteral("backup_words.xml"))), onDisk);
    const QStringList copies = changedCopies(scope.dir());
    const QStringList notes = wordlist::takeKeptCopyNotes();
    if (kept) {
        QCOMPARE(copies.size(), 1);
        QCOMPARE(readFile(scope.path(copies.first())), theirs);
        QCOMPARE(notes, QStringList({scope.path(copies.first())}));
    } else {
        QCOMPARE(copies, QStringList());
        QCOMPARE(notes, QStringList());
    }
}

QTEST_MAIN(TstChangedElsewhere)
#include "tst_changedelsewhere.moc"
