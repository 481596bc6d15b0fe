// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QPointer>
#include <QSettings>
#include <QTest>

#include "app/dictionary.h"
#include "domreference.h"
#include "playback/mythread.h"
#include "testsupport.h"

using namespace TestSupport;

namespace {

// What a window with an empty table writes to the words list when it is destroyed. The encoding is
// windows-1250 because the encoding box starts there.
const QByteArray emptyList = TestSupport::listFile("windows-1250", {});

// Opens the file with a QSettings of its own, so a test compares what was stored and not the
// window's members. A missing key gives an empty string, which no expected path equals.
QString settingsValue(const QString &key)
{
    QSettings settings(configFile, QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("Directory"));
    return settings.value(key).toString();
}

} // namespace

// Checks what a fresh main window reads, writes and holds, from its paths and settings file to its
// table and its destruction. The tests that make a window open a ConfigDirScope first and delete
// the window before that scope ends, because the destructor still writes the words list into the
// directory. Once a window is deleted, dictionary::instance() makes a new one, and several tests
// use this to play a second start of the program.
class TstStartup : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void pathsFollowHome();
    void instanceIsSingle();
    void settingsFileRecordsPaths();
    void editedSettingsAreOverwritten();
    void firstStartWithoutUserDirectory();
    void startValues();
    void wordTableColumns();
    void encodingBoxStartsAtWindows1250();
    void closing_data();
    void closing();
};

void TstStartup::init()
{
    // Qt gives this warning when a slot named on_object_signal finds no matching widget, which
    // would otherwise only leave a control dead. Set here, the rule holds for every test function
    // and data row.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("connectSlotsByName")));
}

void TstStartup::pathsFollowHome()
{
    // fixed before main() from the HOME the test harness gives this program
    QCOMPARE(configDir, QDir::homePath() + QStringLiteral("/dictionary/"));
    QCOMPARE(configFile, QDir::homePath() + QStringLiteral("/dictionary/config.ini"));
    // The paths add their own slash after the home directory, so a home that ended in one would
    // give a double slash.
    QVERIFY(!QDir::homePath().endsWith(QLatin1Char('/')));
}

void TstStartup::instanceIsSingle()
{
    ConfigDirScope scope;
    dictionary *first = dictionary::instance();
    QCOMPARE(dictionary::instance(), first);
    QVERIFY(first->testAttribute(Qt::WA_DeleteOnClose));
    // Without a parent nothing else owns the window, so the tests delete it themselves unless it
    // is closed.
    QCOMPARE(first->parentWidget(), nullptr);
    QCOMPARE(first->windowTitle(), QStringLiteral("Trenivo"));
    delete first;
}

void TstStartup::settingsFileRecordsPaths()
{
    ConfigDirScope scope;
    // Making and destroying the window at once is enough, as only the file it leaves behind is
    // examined.
    delete dictionary::instance();
    QVERIFY(QFile::exists(configFile));
    QSettings settings(configFile, QSettings::IniFormat);
    QCOMPARE(settings.childGroups(), QStringList{QStringLiteral("Directory")});
    settings.beginGroup(QStringLiteral("Directory"));
    // The count makes a fourth key fail, which the three comparisons below would not notice.
    QCOMPARE(settings.childKeys().size(), 3);
    QCOMPARE(settings.value(QStringLiteral("soundDir")).toString(),
             scope.path(QStringLiteral("sound/")));
    QCOMPARE(settings.value(QStringLiteral("fileNameSlovicka")).toString(),
             scope.path(QStringLiteral("words.xml")));
    QCOMPARE(settings.value(QStringLiteral("fileNameGramatika")).toString(),
             scope.path(QStringLiteral("grammer.xml")));
}

void TstStartup::editedSettingsAreOverwritten()
{
    ConfigDirScope scope;
    // Written before the window exists, so the start meets the foreign paths. The third key is
    // left out.
    QVERIFY(writeFile(configFile,
                      "[Directory]\nsoundDir=/elsewhere/\nfileNameSlovicka=/elsewhere/w.xml\n"));
    dictionary *w = dictionary::instance();
    // nothing is read back
    QCOMPARE(w->soundDir, scope.path(QStringLiteral("sound/")));
    QCOMPARE(w->fileNameSlovicka, scope.path(QStringLiteral("words.xml")));
    // Checked while the window still lives, so it is the start that replaces the values and not
    // the destructor.
    QCOMPARE(settingsValue(QStringLiteral("soundDir")), scope.path(QStringLiteral("sound/")));
    QCOMPARE(settingsValue(QStringLiteral("fileNameSlovicka")),
             scope.path(QStringLiteral("words.xml")));
    delete w;
}

void TstStartup::firstStartWithoutUserDirectory()
{
    // With false the scope leaves the directory unmade, as the next check confirms.
    ConfigDirScope scope(false);
    QVERIFY(!QFile::exists(scope.dir()));
    const QString words = scope.path(QStringLiteral("words.xml"));
    const QString sound = scope.path(QStringLiteral("sound"));
    LogCapture log;
    dictionary *w = dictionary::instance();
    QCOMPARE(log.lines(), QStringList{QStringLiteral("cannot open file")});
    QCOMPARE(w->ui.tableWords->rowCount(), 0);
    // The settings are written already at the start, so the directory now exists while the list
    // and the sound directory do not.
    QVERIFY(QFile::exists(configFile));
    QVERIFY(!QFile::exists(words));
    QVERIFY(!QFile::exists(sound));
    QCOMPARE(settingsValue(QStringLiteral("fileNameGramatika")),
             scope.path(QStringLiteral("grammer.xml")));
    delete w; // the first write of the words list
    QCOMPARE(readFile(words), emptyList);
    QVERIFY(!QFile::exists(sound));

    // Drops the message of the first start, so that the check below sees only the second one.
    log.clear();
    // The second start finds the list written by the destructor and so logs nothing. Only now is
    // the sound directory made.
    w = dictionary::instance();
    QVERIFY(log.lines().isEmpty());
    QVERIFY(QFileInfo(sound).isDir());
    delete w;
}

void TstStartup::startValues()
{
    ConfigDirScope scope;
    dictionary *w = dictionary::instance();
    QVERIFY(w->spellText.isNull());
    QCOMPARE(w->playOffset, 0);
    QVERIFY(w->playThread);
    // A thread object without a parent is not deleted through the window's object tree.
    QCOMPARE(w->playThread->parent(), nullptr);
    QVERIFY(!w->playThread->isRunning());
    QCOMPARE(w->playing, false);
    QCOMPARE(w->correctCount, 0);
    QCOMPARE(w->wrongCount, 0);
    QVERIFY(w->expectedAnswer.isNull());
    // QCOMPARE takes a null and an empty QString as equal, so the difference needs two checks:
    // this one starts empty but not null, unlike expectedAnswer above.
    QVERIFY(!w->shownWordSound.isNull());
    QVERIFY(w->shownWordSound.isEmpty());
    // Row 0 and column 0 are real cells, so -1 stands for none.
    QCOMPARE(w->soundRow, -1);
    QCOMPARE(w->soundColumn, -1);
    QCOMPARE(w->wordIndex, -1);
    QCOMPARE(w->fileNameSlovicka, configDir + QStringLiteral("words.xml"));
    QCOMPARE(w->fileNameBackup, configDir + QStringLiteral("backup_words.xml"));
    QCOMPARE(w->fileNameGramatika, configDir + QStringLiteral("grammer.xml"));
    QCOMPARE(w->soundDir, configDir + QStringLiteral("sound/"));
    QVERIFY(w->ui.radioSlovicka->isChecked());
    delete w;
}

void TstStartup::wordTableColumns()
{
    ConfigDirScope scope;
    dictionary *w = dictionary::instance();
    QTableWidget *t = w->ui.tableWords;
    QCOMPARE(t->columnCount(), 4);
    QCOMPARE(t->rowCount(), 0);
    QCOMPARE(t->horizontalHeaderItem(0)->text(), QStringLiteral("sk"));
    QCOMPARE(t->horizontalHeaderItem(1)->text(), QStringLiteral("en"));
    // The hidden columns have no header item at all, so code that reads their header text must
    // expect null.
    QCOMPARE(t->horizontalHeaderItem(2), nullptr);
    QCOMPARE(t->horizontalHeaderItem(3), nullptr);
    QVERIFY(!t->isColumnHidden(0));
    QVERIFY(!t->isColumnHidden(1));
    QVERIFY(t->isColumnHidden(2));
    QVERIFY(t->isColumnHidden(3));
    // half of the table's minimum width, before the window is laid out
    QCOMPARE(t->columnWidth(0), 160);
    QCOMPARE(t->columnWidth(1), 160);
    delete w;
}

void TstStartup::encodingBoxStartsAtWindows1250()
{
    ConfigDirScope scope;
    dictionary *w = dictionary::instance();
    // Index 2 is utf8, as the item texts below show. The next window must start at index 0 again,
    // so the choice is not carried over.
    w->ui.coding->setCurrentIndex(2);
    delete w;
    w = dictionary::instance();
    QCOMPARE(w->ui.coding->count(), 3);
    QCOMPARE(w->ui.coding->itemText(0), QStringLiteral("windows-1250"));
    QCOMPARE(w->ui.coding->itemText(1), QStringLiteral("iso8859-2"));
    QCOMPARE(w->ui.coding->itemText(2), QStringLiteral("utf8"));
    QCOMPARE(w->ui.coding->currentIndex(), 0);
    delete w;
}

void TstStartup::closing_data()
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("Esc") << true;
    QTest::newRow("title-bar button") << false;
}

// Closing the window in either way destroys it, and the destructor writes the
// list.
void TstStartup::closing()
{
    QFETCH(bool, escape);
    ConfigDirScope scope;
    // Turns null when the window is destroyed, which is how the test can see it happen without
    // touching a dead object.
    QPointer<dictionary> w = dictionary::instance();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    w->ui.tableWords->setRowCount(1);
    // Only column 1 gets an item, so the list is written from a row whose column 0 is empty.
    w->ui.tableWords->setItem(0, 1, new QTableWidgetItem(QStringLiteral("closed")));
    if (escape)
        QTest::keyClick(w, Qt::Key_Escape);
    else
        w->close();
    // WA_DeleteOnClose deletes through the event loop, so the window may outlive the call that
    // closed it and the test has to wait.
    QTRY_VERIFY(w.isNull());
    QVERIFY(readFile(scope.path(QStringLiteral("words.xml"))).contains(" <en>closed</en>\n"));
    // The destroyed window must not be handed out again: instance() has to make another, which is
    // deleted before the scope ends.
    QVERIFY(dictionary::instance() != nullptr);
    delete dictionary::instance();
}

QTEST_MAIN(TstStartup)
#include "tst_startup.moc"
