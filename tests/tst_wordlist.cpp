// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QTest>

#include <unistd.h>

#include "app/dictionary.h"
#include "domreference.h"
#include "modalanswerer.h"
#include "tablerows.h"
#include "testsupport.h"

using namespace TestSupport;

namespace {

// Takes the bytes as UTF-8, so the literals with Slovak letters depend on this source being stored
// and compiled as UTF-8.
QString u(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// The literals and the TRENIVO_TESTDATA_DIR macro are joined at compile time, so the macro must
// expand to a string literal. The name is appended as it stands, extension included.
QByteArray fixture(const QString &name)
{
    return readFile(QStringLiteral(TRENIVO_TESTDATA_DIR "/wordlist/") + name);
}

// The exact bytes of a list without rows. Its last 14 bytes are the closing dictionary tag, 13
// characters, and a line feed; savesRowsAndSounds() cuts them off to put rows in front of them.
const QByteArray emptyList = listFile("windows-1250", {});

// Makes a file impossible to open for writing, also for root (where the
// permission bits do not count): the immutable flag, removed again on exit.
class WriteProtect
{
public:
    // The file must exist already, as both ways only change its attributes. A failure is just kept
    // in m_ok, so the caller has to ask ok() before relying on the protection.
    explicit WriteProtect(const QString &path)
        : m_path(path)
    {
        if (geteuid() == 0) {
            // execute() waits for the program and returns its exit code, or a negative number when
            // it cannot be started, so a system without chattr and a file system that refuses the
            // flag both leave m_immutable false.
            m_immutable =
                    QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), path}) == 0;
            m_ok = m_immutable;
        } else {
            m_ok = QFile::setPermissions(path,
                                         QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        }
    }
    // Undoes whichever way was taken. An immutable file cannot be deleted even by root, so this
    // has to run before anything removes the file; an object declared after the ConfigDirScope is
    // destroyed before it.
    ~WriteProtect()
    {
        if (m_immutable)
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), m_path});
        else
            QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner);
    }
    bool ok() const { return m_ok; }

private:
    QString m_path;
    bool m_ok = false;
    // True only after chattr succeeded; it tells the destructor which way to undo.
    bool m_immutable = false;
};

} // namespace

// Each test sets up a ConfigDirScope first, because the window loads its list while
// dictionary::instance() creates it, and then compares the list files with the table. Deleting the
// window saves the shown list once more, so the place of the delete matters: files compared before
// it hold the last explicit save, files compared after it one save more. A later instance() call
// then gives a new window that loads from disk again.
class TstWordList : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void missingListIsCreatedEmpty();
    void roundTrip_data();
    void roundTrip();
    void loadRules();
    void loadSortsByHeaderIndicator();
    void savesRowsAndSounds();
    void encodingBoxDecidesOnSave_data();
    void encodingBoxDecidesOnSave();
    void backupRule();
    void grammarListSharesBackupAndStylesheet();
    void switchingCategorySavesTheShownList();
    void parseErrorWarnsAndKeepsDamagedFile();
    void readOnlyListFileIsLeftUnchanged();
};

// Runs before every test function and every data row. Qt prints such a warning when a slot named
// in the on_widget_signal form finds no widget or signal to connect to; without this line the dead
// slot would go unnoticed.
void TstWordList::init()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral("connectSlotsByName")));
}

void TstWordList::missingListIsCreatedEmpty()
{
    ConfigDirScope scope;
    LogCapture log;
    dictionary *w = dictionary::instance();
    QCOMPARE(w->ui.tableWords->rowCount(), 0);
    QCOMPARE(readFile(scope.path(QStringLiteral("words.xml"))), emptyList);
    // Creating a list where there was none leaves no earlier file to copy, so no backup appears.
    // This is checked before the delete, which saves again.
    QVERIFY(!QFile::exists(scope.path(QStringLiteral("backup_words.xml"))));
    QVERIFY(!log.lines().contains(QStringLiteral("cannot open file")));
    delete w;
    QCOMPARE(readFile(scope.path(QStringLiteral("words.xml"))), emptyList);
}

// The encoding name serves three times: as the name of the data row, as part of the fixture's file
// name and as the text looked up in the encoding box.
void TstWordList::roundTrip_data()
{
    QTest::addColumn<QString>("encoding");
    for (const char *e : {"windows-1250", "iso8859-2", "utf8"})
        QTest::newRow(e) << QString::fromLatin1(e);
}

void TstWordList::roundTrip()
{
    QFETCH(QString, encoding);
    ConfigDirScope scope;
    const QByteArray bytes = fixture(QStringLiteral("roundtrip-%1.xml").arg(encoding));
    // Stops here if the fixture gave no bytes, instead of failing later on a puzzling row count.
    QVERIFY(!bytes.isEmpty());
    QVERIFY(writeFile(scope.path(QStringLiteral("words.xml")), bytes));
    dictionary *w = dictionary::instance();
    QCOMPARE(w->ui.tableWords->rowCount(), 7);
    QCOMPARE(cellText(w->ui.tableWords, 1, 0), u("ťava"));
    // Saving goes by the box, so it has to show the fixture's own encoding for the bytes to come
    // out the same. The comparison also needs the rows in file order, which the first load keeps.
    w->ui.coding->setCurrentText(encoding);
    w->on_saveButton_clicked();
    QCOMPARE(readFile(scope.path(QStringLiteral("words.xml"))), bytes);
    delete w;
}

void TstWordList::loadRules()
{
    ConfigDirScope scope;
    QVERIFY(writeFile(scope.path(QStringLiteral("words.xml")),
                      fixture(QStringLiteral("skips.xml"))));
    dictionary *w = dictionary::instance();
    // rows in file order: the header's initial sort indicator ends up past the
    // last column as the four columns are inserted, so the first load sorts nothing
    QCOMPARE(tableDump(w->ui.tableWords),
             QStringList({u("house|dom||<none>"), u("|b|<none>|b.wav")}));
    QVERIFY(w->ui.tableWords->isSortingEnabled());
    delete w;
}

void TstWordList::loadSortsByHeaderIndicator()
{
    ConfigDirScope scope;
    QVERIFY(writeFile(scope.path(QStringLiteral("words.xml")),
                      fixture(QStringLiteral("roundtrip-utf8.xml"))));
    dictionary *w = dictionary::instance();
    // The column is set only after the window exists, as the first load has no usable indicator.
    // The click on the already checked button then saves the list and loads it again, so the order
    // compared below is that of a reloaded table. The empty text sorts before all others.
    w->ui.tableWords->horizontalHeader()->setSortIndicator(1, Qt::AscendingOrder);
    w->ui.radioSlovicka->click();
    QStringList english;
    for (int r = 0; r < w->ui.tableWords->rowCount(); ++r)
        english << cellText(w->ui.tableWords, r, 1);
    QCOMPARE(english, QStringList({u(""), u("a <house> ]]> \"home\""), u("camel"), u("dog"),
                                   u("frog"), u("school & class"), u("tea")}));
    delete w;
}

void TstWordList::savesRowsAndSounds()
{
    ConfigDirScope scope;
    dictionary *w = dictionary::instance();
    QTableWidget *t = w->ui.tableWords;
    // With sorting on, setting an item in the sort column can move its row at once, and the next
    // setItem() would hit a different row.
    t->setSortingEnabled(false);
    t->setRowCount(3);
    // Columns 0 and 1 hold the two words, 2 and 3 their sounds. Row 0 has only the second sound,
    // row 1 only an empty sound item and row 2 no items, so the file must tell a missing item (no
    // soundFile attribute) from an empty one (soundFile="").
    t->setItem(0, 0, new QTableWidgetItem(u("mačka")));
    t->setItem(0, 1, new QTableWidgetItem(u("cat")));
    t->setItem(0, 3, new QTableWidgetItem(u("cat.wav")));
    t->setItem(1, 2, new QTableWidgetItem(u("")));
    // Any cell other than -1, -1 will do: it shows that a save which meets a sound item forgets
    // the remembered cell.
    w->soundRow = 1;
    w->soundColumn = 2;
    w->on_saveButton_clicked();
    QCOMPARE(w->soundRow, -1);
    QCOMPARE(w->soundColumn, -1);
    QCOMPARE(
            readFile(scope.path(QStringLiteral("words.xml"))),
            emptyList.chopped(14)
                    + "<words>\n <sk>ma\xe8ka</sk>\n <en soundFile=\"cat.wav\">cat</en>\n</words>\n"
                      "<words>\n <sk soundFile=\"\"></sk>\n <en></en>\n</words>\n"
                      "<words>\n <sk></sk>\n <en></en>\n</words>\n</dictionary>\n");

    // without any sound item the remembered cell stays
    t->setRowCount(0);
    w->soundRow = 4;
    w->soundColumn = 3;
    w->on_saveButton_clicked();
    QCOMPARE(w->soundRow, 4);
    QCOMPARE(w->soundColumn, 3);
    delete w;
}

void TstWordList::encodingBoxDecidesOnSave_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QByteArray>("declaration");
    QTest::addColumn<QByteArray>("word");
    // The literals are split because "a" is a hexadecimal digit and would otherwise become part of
    // the escape before it. The same letter is one byte in the two 8-bit encodings, 9d and bb, and
    // two bytes in UTF-8.
    QTest::newRow("windows-1250") << 0 << QByteArray("encoding='windows-1250'")
                                  << QByteArray("\x9d"
                                                "ava");
    QTest::newRow("iso8859-2") << 1 << QByteArray("encoding='iso8859-2'")
                               << QByteArray("\xbb"
                                             "ava");
    QTest::newRow("utf8") << 2 << QByteArray("encoding='utf8'")
                          << QByteArray("\xc5\xa5"
                                        "ava");
}

void TstWordList::encodingBoxDecidesOnSave()
{
    QFETCH(int, index);
    QFETCH(QByteArray, declaration);
    QFETCH(QByteArray, word);
    ConfigDirScope scope;
    dictionary *w = dictionary::instance();
    QCOMPARE(w->ui.coding->currentText(), u("windows-1250"));
    w->ui.tableWords->setRowCount(1);
    w->ui.tableWords->setItem(0, 0, new QTableWidgetItem(u("ťava")));
    w->ui.coding->setCurrentIndex(index);
    w->on_saveButton_clicked();
    const QByteArray bytes = readFile(scope.path(QStringLiteral("words.xml")));
    QVERIFY(bytes.contains(declaration));
    QVERIFY(bytes.contains(" <sk>" + word + "</sk>\n"));

    // read back whatever the box shows
    w->ui.coding->setCurrentIndex((index + 1) % 3);
    w->ui.radioSlovicka->click();
    QCOMPARE(cellText(w->ui.tableWords, 0, 0), u("ťava"));
    delete w;
}

void TstWordList::backupRule()
{
    ConfigDirScope scope;
    const QString words = scope.path(QStringLiteral("words.xml"));
    const QString backup = scope.path(QStringLiteral("backup_words.xml"));
    const QByteArray original = fixture(QStringLiteral("roundtrip-windows-1250.xml"));
    QVERIFY(writeFile(words, original));
    dictionary *w = dictionary::instance();
    QVERIFY(!QFile::exists(backup));
    // Makes the saved bytes differ from the original, so that the checks can tell the two files
    // apart. The first save then leaves the original in the backup, and the second, with no edit
    // between, replaces it by the first save's result: the backup is one save old, whether or not
    // anything changed.
    w->ui.tableWords->removeRow(0);
    w->on_saveButton_clicked();
    QCOMPARE(readFile(backup), original);
    const QByteArray first = readFile(words);
    QVERIFY(first != original);
    w->on_saveButton_clicked();
    QCOMPARE(readFile(backup), first);
    QCOMPARE(readFile(words), first);
    delete w;
}

void TstWordList::grammarListSharesBackupAndStylesheet()
{
    ConfigDirScope scope;
    const QString words = scope.path(QStringLiteral("words.xml"));
    const QString grammar = scope.path(QStringLiteral("grammer.xml"));
    const QString backup = scope.path(QStringLiteral("backup_words.xml"));
    QVERIFY(writeFile(words, fixture(QStringLiteral("roundtrip-windows-1250.xml"))));
    dictionary *w = dictionary::instance();
    w->on_saveButton_clicked();
    QCOMPARE(readFile(backup), readFile(words));

    w->ui.radioGramatika->click();
    QVERIFY(!w->ui.groupBoxSound->isEnabled());
    // the missing grammar list was created empty, naming the words stylesheet
    QCOMPARE(readFile(grammar), emptyList);
    QCOMPARE(w->ui.tableWords->rowCount(), 0);
    w->ui.tableWords->setRowCount(1);
    w->ui.tableWords->setItem(0, 0, new QTableWidgetItem(u("byť")));
    w->on_saveButton_clicked();
    // The one backup file now holds the grammar list as it was before this save, the empty one,
    // and the copy of the words list is gone from it.
    QCOMPARE(readFile(backup), emptyList);
    QVERIFY(readFile(grammar).contains("href='words.xsl'"));
    QVERIFY(readFile(grammar).contains("<sk>by\x9d</sk>"));
    delete w; // saves the grammar list, still checked
    QCOMPARE(readFile(backup), readFile(grammar));
}

// The list on show is saved, with its backup, before the other one is
// loaded, as when the window closes: an edit made since the last save stays.
void TstWordList::switchingCategorySavesTheShownList()
{
    ConfigDirScope scope;
    const QString words = scope.path(QStringLiteral("words.xml"));
    const QString grammar = scope.path(QStringLiteral("grammer.xml"));
    const QString backup = scope.path(QStringLiteral("backup_words.xml"));
    const QByteArray original = fixture(QStringLiteral("roundtrip-utf8.xml"));
    QVERIFY(writeFile(words, original));
    dictionary *w = dictionary::instance();
    QTableWidget *t = w->ui.tableWords;
    t->item(0, 0)->setText(u("changed"));
    // Puts in a text other than the expected one, so that the check after the click proves the
    // label was reset.
    w->ui.SoundLabel->setText(u("available"));
    w->ui.radioGramatika->click();
    QVERIFY(w->ui.radioGramatika->isChecked());
    QCOMPARE(w->ui.SoundLabel->text(), u("no selection"));
    QVERIFY(!w->ui.groupBoxSound->isEnabled());
    QCOMPARE(t->rowCount(), 0);
    // the words list went to its own file, the old file to the backup
    QVERIFY(readFile(words).contains(" <sk>changed</sk>\n"));
    QCOMPARE(readFile(backup), original);
    // the missing grammar list was created empty
    QCOMPARE(readFile(grammar), emptyList);

    t->setRowCount(1);
    t->setItem(0, 0, new QTableWidgetItem(u("be")));
    // Taken before switching back, to prove that leaving the grammar list writes only that list
    // and the backup, not the words.
    const QByteArray wordsSaved = readFile(words);
    w->ui.radioSlovicka->click();
    QCOMPARE(w->ui.SoundLabel->text(), u("no selection"));
    QVERIFY(w->ui.groupBoxSound->isEnabled());
    QVERIFY(readFile(grammar).contains("<sk>be</sk>"));
    QCOMPARE(readFile(backup), emptyList);
    QCOMPARE(readFile(words), wordsSaved);
    QCOMPARE(t->rowCount(), 7);
    QCOMPARE(cellText(t, 0, 0), u("changed"));

    // a click on the checked button saves and reloads as well
    t->item(0, 0)->setText(u("again"));
    w->ui.radioSlovicka->click();
    QCOMPARE(cellText(t, 0, 0), u("again"));
    QCOMPARE(readFile(backup), wordsSaved);
    delete w;
}

void TstWordList::parseErrorWarnsAndKeepsDamagedFile()
{
    ConfigDirScope scope;
    const QString words = scope.path(QStringLiteral("words.xml"));
    const QString backup = scope.path(QStringLiteral("backup_words.xml"));
    const QByteArray damaged = fixture(QStringLiteral("damaged.xml"));
    QVERIFY(writeFile(words, damaged));

    QString title;
    QString text;
    QWidget *parent = nullptr;
    ModalAnswerer boxes;
    // Has to be set up before instance(), because the box opens while the window loads its list.
    // Title, text and parent are copied out, as the parent can be compared with the window only
    // once instance() has returned.
    boxes.then([&](QMessageBox *m) {
        title = m->windowTitle();
        text = m->text();
        parent = m->parentWidget();
        QCOMPARE(m->icon(), QMessageBox::Warning);
        QCOMPARE(m->buttons().size(), 1);
        m->accept();
    });
    dictionary *w = dictionary::instance();
    QCOMPARE(boxes.texts.size(), 1);
    QCOMPARE(parent, w);
    QCOMPARE(title, u("dictionary"));
    QCOMPARE(text, u("XML parsing error: Opening and ending tag mismatch. row: 6 column: 15\n"
                     " The data will be deleted in a XML file after saving it.\n"
                     " You close the application and check a XML file before!"));
    QCOMPARE(w->ui.tableWords->rowCount(), 0);
    QCOMPARE(readFile(words), damaged);
    delete w; // the described sequence: backup of the damaged file, empty list over it
    QCOMPARE(readFile(backup), damaged);
    QCOMPARE(readFile(words), emptyList);

    // Two more saves, one explicit and one by the delete, push the damaged file out of the backup.
    // The copy named words.xml.damaged- and a suffix must still hold its bytes, and there must be
    // just one such copy.
    w = dictionary::instance();
    w->on_saveButton_clicked();
    delete w;
    QCOMPARE(readFile(backup), emptyList);

    const QStringList kept =
            QDir(scope.dir()).entryList({QStringLiteral("words.xml.damaged-*")}, QDir::Files);
    QCOMPARE(kept.size(), 1);
    QCOMPARE(readFile(scope.path(kept.first())), damaged);
}

void TstWordList::readOnlyListFileIsLeftUnchanged()
{
    ConfigDirScope scope;
    const QString words = scope.path(QStringLiteral("words.xml"));
    const QByteArray original = fixture(QStringLiteral("roundtrip-windows-1250.xml"));
    QVERIFY(writeFile(words, original));
    // Comes after the file is written and lives until the end of the test, so it still protects
    // the file during the save made by the delete below.
    WriteProtect protect(words);
    if (!protect.ok())
        QSKIP("cannot make the list file read-only here");
    LogCapture log;
    dictionary *w = dictionary::instance();
    // a list file that cannot be opened for writing cannot be loaded either
    QCOMPARE(log.lines(), QStringList{QStringLiteral("cannot open file")});
    QCOMPARE(w->ui.tableWords->rowCount(), 0);
    // Gives the window something that differs from the file, so a save that got through would show
    // in the final comparison.
    w->ui.tableWords->setRowCount(1);
    log.clear();
    delete w;
    QCOMPARE(log.lines(), QStringList{QStringLiteral("cannot open file")});
    QCOMPARE(readFile(words), original);
    // the backup is made all the same
    QCOMPARE(readFile(scope.path(QStringLiteral("backup_words.xml"))), original);
}

// Makes an application object before the tests run, which the window's widgets need.
QTEST_MAIN(TstWordList)
#include "tst_wordlist.moc"
