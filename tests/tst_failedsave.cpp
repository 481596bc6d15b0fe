// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A save that fails is not silent: Save shows a warning with the file and the
// reason; a closing save that fails keeps the table in a recovery file, and
// the next start says where it is.
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QTest>

#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include "app/dictionary.h"
#include "app/recoverynotice.h"
#include "modalanswerer.h"
#include "testsupport.h"
#include "wordlist/userdir.h"
#include "wordlist/wordlistfile.h"

using namespace TestSupport;
using wordlist::WordRow;

namespace {

// Makes the list file `path` one that cannot be written: a directory, a FIFO,
// or a file that may not be written (immutable for root, who may write any
// file). Undone by the destructor.
class Unwritable
{
public:
    // A constructor returns nothing, so the outcome goes to m_ok. Callers check ok() before
    // relying on the path: if mkfifo or chattr failed, the save under test might succeed and the
    // test would prove nothing.
    Unwritable(const QString &kind, const QString &path)
        : m_kind(kind),
          m_path(path)
    {
        // mkfifo fails when the name already exists, so a list file left at the path goes first.
        QFile::remove(path);
        if (kind == QStringLiteral("directory")) {
            m_ok = QDir().mkpath(path);
        } else if (kind == QStringLiteral("fifo")) {
            m_ok = ::mkfifo(QFile::encodeName(path).constData(), 0644) == 0;
        } else {
            // The file is written while it still can be, and locked afterwards. Permission bits do
            // not stop root, so root needs the immutable attribute, and ok() is false where chattr
            // cannot set it.
            m_ok = writeFile(path, "old");
            if (::geteuid() == 0)
                m_ok = m_ok
                       && QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), path})
                                  == 0;
            else
                m_ok = m_ok && QFile::setPermissions(path, QFile::ReadOwner);
        }
    }
    ~Unwritable()
    {
        if (m_kind == QStringLiteral("read-only file")) {
            // The immutable attribute has to go first: while it is set, neither the permissions
            // can be changed nor the file removed.
            if (::geteuid() == 0)
                QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), m_path});
            QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner);
        } else if (m_kind == QStringLiteral("directory")) {
            // QFile::remove() does not take directories, so this kind is removed here; the call at
            // the end removes the FIFO and the plain file.
            QDir(m_path).removeRecursively();
        }
        QFile::remove(m_path);
    }
    bool ok() const { return m_ok; }

private:
    QString m_kind;
    QString m_path;
    bool m_ok = false;
};

// Both tests run once for each of these three kinds; the closing test fetches only "kind".
void addKinds()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("directory") << QStringLiteral("directory")
                               << QStringLiteral("It is not a regular file.");
    QTest::newRow("FIFO") << QStringLiteral("fifo") << QStringLiteral("It is not a regular file.");
    // The reason follows the same user check as Unwritable: opening an immutable file for writing
    // gives EPERM to root, and a file without write permission gives EACCES to others.
    QTest::newRow("read-only file")
            << QStringLiteral("read-only file")
            << QString::fromLocal8Bit(strerror(::geteuid() == 0 ? EPERM : EACCES));
}

// Column 2 has no item in either row and column 3 only in the second, so the table mixes present
// and missing cells.
void fill(QTableWidget *table)
{
    table->setRowCount(2);
    table->setItem(0, 0, new QTableWidgetItem(QStringLiteral("dom")));
    table->setItem(0, 1, new QTableWidgetItem(QStringLiteral("house")));
    table->setItem(1, 0, new QTableWidgetItem(QStringLiteral("strom")));
    table->setItem(1, 1, new QTableWidgetItem(QStringLiteral("tree")));
    table->setItem(1, 3, new QTableWidgetItem(QStringLiteral("tree.wav")));
}

} // namespace

// There is no init() or cleanup() here: each test makes and deletes its own window, because
// deleting it triggers the closing save being tested.
class TstFailedSave : public QObject
{
    Q_OBJECT

private slots:
    void saveButtonWarns_data();
    void saveButtonWarns();
    void closingSaveKeepsTheTable_data();
    void closingSaveKeepsTheTable();
};

void TstFailedSave::saveButtonWarns_data()
{
    addKinds();
}

void TstFailedSave::saveButtonWarns()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    ConfigDirScope scope;
    dictionary *w = dictionary::instance();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    fill(w->ui.tableWords);
    const QString words = scope.path(QStringLiteral("words.xml"));
    // Blocked only after the window has started, and held to the end of the function, so the
    // closing save below meets the same obstacle as the Save button.
    const Unwritable unwritable(kind, words);
    QVERIFY(unwritable.ok());

    // The optional lets reset() end the answerer before the window is deleted.
    std::optional<ModalAnswerer> boxes(std::in_place);
    LogCapture log;
    QTest::mouseClick(w->ui.saveButton, Qt::LeftButton);
    QCOMPARE(log.lines(), QStringList{QStringLiteral("cannot open file")});
    QCOMPARE(boxes->titles, QStringList{QStringLiteral("dictionary")});
    const QString text = boxes->texts.value(0);
    QVERIFY2(text.contains(words) && text.contains(reason), qPrintable(text));
    boxes.reset();
    // A failed Save only warns; the recovery file comes with the close. This check needs the state
    // directory to be absent beforehand, which is why the test removes it at its end, ready for
    // the next kind.
    QVERIFY(!QFileInfo::exists(wordlist::stateDirectory()));
    delete w;
    // the close fails the same way; its table is kept
    const QStringList recovered =
            QDir(wordlist::stateDirectory()).entryList({QStringLiteral("words-recovered-*.xml")});
    QCOMPARE(recovered.size(), 1);
    QDir(wordlist::stateDirectory()).removeRecursively();
}

void TstFailedSave::closingSaveKeepsTheTable_data()
{
    addKinds();
}

void TstFailedSave::closingSaveKeepsTheTable()
{
    QFETCH(QString, kind);
    ConfigDirScope scope;
    // Recovery files from an earlier run would upset the count of exactly one below.
    QDir(wordlist::stateDirectory()).removeRecursively();
    dictionary *w = dictionary::instance();
    fill(w->ui.tableWords);
    const QString words = scope.path(QStringLiteral("words.xml"));
    const Unwritable unwritable(kind, words);
    QVERIFY(unwritable.ok());
    delete w;

    QDir state(wordlist::stateDirectory());
    const QStringList recovered = state.entryList({QStringLiteral("words-recovered-*.xml")});
    QCOMPARE(recovered.size(), 1);
    const QString path = state.filePath(recovered.first());
    const wordlist::ReadResult read = wordlist::readWordList(readFile(path));
    QVERIFY(read.ok);
    QCOMPARE(read.rows.size(), 2);
    // Cells are optionals, so a missing cell fails here instead of passing as an empty text.
    QCOMPARE(read.rows[1].cells[WordRow::English], std::optional<QString>(QStringLiteral("tree")));
    QCOMPARE(read.rows[1].cells[WordRow::EnglishSound],
             std::optional<QString>(QStringLiteral("tree.wav")));

    // the next start says where it is, once
    w = dictionary::instance();
    std::optional<ModalAnswerer> boxes(std::in_place);
    announceRecoveryFiles(w);
    QCOMPARE(boxes->titles, QStringList{QStringLiteral("dictionary")});
    QVERIFY2(boxes->texts.value(0).contains(path), qPrintable(boxes->texts.value(0)));
    // emplace() replaces the first answerer with one whose record starts empty, so the second
    // announcement must add nothing to it.
    boxes.emplace(ModalAnswerer::Scope::AllDialogs);
    announceRecoveryFiles(w);
    QCOMPARE(boxes->shown, QStringList());
    boxes.reset();
    w->ui.tableWords->setRowCount(0); // nothing to keep at this close
    delete w;
    // Still one file: the announcement left it in place, and closing with an empty table added no
    // second one although words.xml is still blocked.
    QCOMPARE(state.entryList({QStringLiteral("words-recovered-*.xml")}).size(), 1);
    state.removeRecursively();
}

QTEST_MAIN(TstFailedSave)
#include "tst_failedsave.moc"
