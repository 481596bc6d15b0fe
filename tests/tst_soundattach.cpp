// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <memory>

#include "app/dictionary.h"
#include "modalanswerer.h"
#include "testsupport.h"
#include "windowfixture.h"
#include "tablerows.h"

using namespace TestSupport;

// Drives the sound buttons of the dictionary window as a user would, and checks the table cells,
// the files on disk, the label and the sounds played. init builds a new window with three known
// words for each test, and cleanup takes it down again. Dialogs block the click that opens them,
// so each test sets up its answer first, with answerFileDialog or a ModalAnswerer, and only then
// clicks. The tests with _data slots run once for each row of their table.
class TstSoundAttach : public QObject
{
    Q_OBJECT

public:
    // QTEST_MAIN calls this before it creates the application. Native dialogs would not be built
    // from Qt widgets, and answerFileDialog could not find its line edit in them.
    static void initMain() { QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs); }

private slots:
    void init();
    void cleanup();

    void attachWritesTheSoundCell_data();
    void attachWritesTheSoundCell();
    void attachedNamePlays_data();
    void attachedNamePlays();
    void attachNeverOverwrites_data();
    void attachNeverOverwrites();
    void attachNeedsExactlyOneFile_data();
    void attachNeedsExactlyOneFile();
    void attachNeedsASelectedWord_data();
    void attachNeedsASelectedWord();
    void removeAsks_data();
    void removeAsks();
    void removeWithoutSoundAsksNothing();
    void enterNeverPressesDel_data();
    void enterNeverPressesDel();
    void spaceOnDelAsks();
    void removeThenAttachReusesTheFile();
    void playHandsThePathToThePlayer_data();
    void playHandsThePathToThePlayer();

private:
    // Answers the file dialog with `paths` (none: cancel) and records what it showed.
    void answerFileDialog(const QStringList &paths);

    // Owns the window that w points to.
    std::unique_ptr<WindowFixture> m_fixture;
    // A directory apart from the window's own sound directory, where the files to be attached are
    // made.
    std::unique_ptr<QTemporaryDir> m_elsewhere;
    // Borrowed from m_fixture, and valid only between init and cleanup.
    dictionary *w = nullptr;
    // What the last file dialog showed. init clears the caption, so an empty caption means that no
    // file dialog came up in this test.
    QString m_caption;
    QString m_startDir;
    QStringList m_filters;
    QString m_selectedFilter;
};

void TstSoundAttach::init()
{
    m_fixture = std::make_unique<WindowFixture>();
    m_elsewhere = std::make_unique<QTemporaryDir>();
    w = m_fixture->window();
    QVERIFY(QDir(w->soundDir).exists());
    m_caption.clear();
    m_fixture->recordSounds();
    // The tests that press keys and check the focus need an active window, since Qt gives no
    // widget the focus without one.
    QVERIFY(m_fixture->showActive());
    w->ui.tabWidget->setCurrentIndex(1);
    // The columns are Slovak word, English word, Slovak sound, English sound. std::nullopt leaves
    // a cell without an item, while the empty text for "dom" makes an item with nothing in it; the
    // play test treats the two differently.
    fillWordTable(w->ui.tableWords, {
                                            {u"mačka"_qs, u"cat"_qs, std::nullopt, u"cat.wav"_qs},
                                            {u"pes"_qs, u"dog"_qs, std::nullopt, std::nullopt},
                                            {u"dom"_qs, u"house"_qs, u""_qs, std::nullopt},
                                    });
}

// The pointer is cleared before the window it points to is destroyed.
void TstSoundAttach::cleanup()
{
    w = nullptr;
    m_elsewhere.reset();
    m_fixture.reset();
}

// Call this before the click that opens the dialog; the click returns only after the dialog has
// closed.
void TstSoundAttach::answerFileDialog(const QStringList &paths)
{
    // The paths are captured by value because the lambda runs later, when this function has
    // already returned and its argument may be gone.
    whenModalShows([this, paths](QWidget *modal) {
        auto *dlg = qobject_cast<QFileDialog *>(modal);
        QVERIFY(dlg);
        m_caption = dlg->windowTitle();
        m_startDir = dlg->directory().absolutePath();
        m_filters = dlg->nameFilters();
        m_selectedFilter = dlg->selectedNameFilter();
        QCOMPARE(dlg->parentWidget(), w);
        if (paths.isEmpty())
            return; // rejected by the helper
        // This is the object name Qt gives to the name field inside its own file dialog.
        auto *edit = dlg->findChild<QLineEdit *>(u"fileNameEdit"_qs);
        QVERIFY(edit);
        // The field gets bare file names, so the dialog must first be in their directory. It is
        // taken from the first path, which means all paths must share one directory.
        dlg->setDirectory(QFileInfo(paths.first()).absolutePath());
        QStringList names;
        for (const QString &p : paths)
            names << QFileInfo(p).fileName();
        // Several names are typed the way the dialog expects them, each in quotes: "s0.wav"
        // "s1.wav". A single name goes in as it is.
        edit->setText(names.size() == 1 ? names.first()
                                        : u"\""_qs + names.join(u"\" \""_qs) + u"\""_qs);
        // accept is protected in QFileDialog but public in QDialog, hence the cast. It is virtual,
        // so the file dialog's own version still runs.
        static_cast<QDialog *>(dlg)->accept();
    });
}

// The column is that of the word; its sound belongs two columns to the right.
void TstSoundAttach::attachWritesTheSoundCell_data()
{
    QTest::addColumn<int>("column");
    QTest::newRow("Slovak word") << 0;
    QTest::newRow("English word") << 1;
}

void TstSoundAttach::attachWritesTheSoundCell()
{
    QFETCH(int, column);
    const QString source = m_elsewhere->filePath(u"dog.wav"_qs);
    QVERIFY(writeFile(source, "fresh"));
    QTableWidget *table = w->ui.tableWords;
    // Row 1, "pes" and "dog", is the one that starts with no sound for either word.
    table->setCurrentCell(1, column);

    answerFileDialog({source});
    QTest::mouseClick(w->ui.soundButton, Qt::LeftButton);

    QCOMPARE(m_caption, u"QFileDialog::getOpenFileNames()"_qs);
    QCOMPARE(m_startDir, QDir::homePath());
    QCOMPARE(m_filters, (QStringList{u"Sound File (*.wav)"_qs, u"All Files (*)"_qs}));
    QCOMPARE(m_selectedFilter, u"Sound File (*.wav)"_qs);

    // The cell had no item before, so attaching has to create one.
    QVERIFY(table->item(1, column + 2));
    QCOMPARE(table->item(1, column + 2)->text(), u"dog.wav"_qs);
    // 3 - column is the sound column of the other word: 3 for the Slovak word in column 0, and 2
    // for the English one in column 1.
    QVERIFY(!table->item(1, 3 - column)); // the other word's sound cell stays empty
    // The file is copied under its own name, and the next check makes sure that the source was not
    // moved away.
    QCOMPARE(readFile(w->soundDir + u"dog.wav"_qs), QByteArray("fresh"));
    QVERIFY(QFile::exists(source));
    QCOMPARE(w->ui.SoundLabel->text(), u"available"_qs);
    QCOMPARE(w->soundFileInfo.fileName(), u"dog.wav"_qs);
    // the list is on disk at once
    QVERIFY(readFile(w->fileNameSlovicka).contains("soundFile=\"dog.wav\""));
}

void TstSoundAttach::attachedNamePlays_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << u"dog.wav"_qs;
    // on Linux a backslash is a character of a file name like any other
    QTest::newRow("backslash") << u"a\\b.wav"_qs;
    // On Linux the whole of this is one file name. A check that took the backslash for a separator
    // would see a step to the parent directory and refuse to play it.
    QTest::newRow("dots and a backslash") << u"..\\up.wav"_qs;
}

// Whatever name the attachment copies into the sound directory is one the
// player takes: the attached word plays the copied file.
void TstSoundAttach::attachedNamePlays()
{
    QFETCH(QString, name);
    const QString source = m_elsewhere->filePath(name);
    QVERIFY(writeFile(source, "sound"));
    w->ui.tableWords->setCurrentCell(1, 1);

    answerFileDialog({source});
    QTest::mouseClick(w->ui.soundButton, Qt::LeftButton);
    // The cell must hold the name unchanged, backslashes and dots included, since the path to play
    // is made from it.
    QCOMPARE(w->ui.tableWords->item(1, 3)->text(), name);
    QCOMPARE(readFile(w->soundDir + name), QByteArray("sound"));
    QCOMPARE(w->ui.SoundLabel->text(), u"available"_qs);

    QTest::mousePress(w->ui.playSound, Qt::LeftButton);
    QTest::mouseRelease(w->ui.playSound, Qt::LeftButton);
    QCOMPARE(m_fixture->played, QStringList{w->soundDir + name});
}

// In the first row another file of the same name already lies in the sound directory; in the
// second the user picks that very file, so source and target are one.
void TstSoundAttach::attachNeverOverwrites_data()
{
    QTest::addColumn<bool>("pickedInSoundDir");
    QTest::newRow("same name from elsewhere") << false;
    QTest::newRow("picked inside the sound directory") << true;
}

void TstSoundAttach::attachNeverOverwrites()
{
    QFETCH(bool, pickedInSoundDir);
    const QString there = w->soundDir + u"dog.wav"_qs;
    QVERIFY(writeFile(there, "old"));
    const QString source = pickedInSoundDir ? there : m_elsewhere->filePath(u"dog.wav"_qs);
    if (!pickedInSoundDir)
        QVERIFY(writeFile(source, "new"));
    w->ui.tableWords->setCurrentCell(1, 0);

    answerFileDialog({source});
    QTest::mouseClick(w->ui.soundButton, Qt::LeftButton);

    QCOMPARE(w->ui.tableWords->item(1, 2)->text(), u"dog.wav"_qs);
    // The old bytes stay in both cases. The cell is still set, so the word refers to the file that
    // was already there.
    QCOMPARE(readFile(there), QByteArray("old"));
    // Nothing was copied, and the label shows that: it does not change to "available" as it does
    // after a copy.
    QCOMPARE(w->ui.SoundLabel->text(), u"no selection"_qs);
    QVERIFY(readFile(w->fileNameSlovicka).contains("soundFile=\"dog.wav\""));
    // the attachment plays the file that was there
    QTest::mousePress(w->ui.playSound, Qt::LeftButton);
    QTest::mouseRelease(w->ui.playSound, Qt::LeftButton);
    QCOMPARE(m_fixture->played, QStringList{there});
}

void TstSoundAttach::attachNeedsExactlyOneFile_data()
{
    QTest::addColumn<int>("files");
    QTest::newRow("cancelled") << 0;
    QTest::newRow("two files") << 2;
}

// The dialog lets the user pick several files, but a word has room for one sound, so two files
// change as little as a cancelled dialog does.
void TstSoundAttach::attachNeedsExactlyOneFile()
{
    QFETCH(int, files);
    QStringList paths;
    for (int i = 0; i < files; ++i) {
        paths << m_elsewhere->filePath(QStringLiteral("s%1.wav").arg(i));
        // The files really exist, so it is their number that stops the attachment and not a
        // missing file.
        QVERIFY(writeFile(paths.last(), "x"));
    }
    w->ui.tableWords->setCurrentCell(1, 0);
    const QByteArray before = readFile(w->fileNameSlovicka);
    answerFileDialog(paths);
    // Catches a message box that might follow the file dialog; without it, such a box would wait
    // for an answer and the test would hang.
    const ModalAnswerer boxes;
    QTest::mouseClick(w->ui.soundButton, Qt::LeftButton);
    QVERIFY(!m_caption.isEmpty()); // the dialog was there
    QCOMPARE(boxes.shown, QStringList()); // and nothing after it
    QVERIFY(!w->ui.tableWords->item(1, 2));
    QCOMPARE(QDir(w->soundDir).entryList(QDir::Files), QStringList());
    QCOMPARE(readFile(w->fileNameSlovicka), before); // not written
    QCOMPARE(w->soundRow, -1);
}

void TstSoundAttach::attachNeedsASelectedWord_data()
{
    QTest::addColumn<bool>("current");
    QTest::newRow("no current cell") << false;
    QTest::newRow("current cell not selected") << true;
}

// Being current is not enough: the word must also be selected. The second row keeps a current cell
// with the selection cleared, to tell the two apart.
void TstSoundAttach::attachNeedsASelectedWord()
{
    QFETCH(bool, current);
    QTableWidget *table = w->ui.tableWords;
    table->setCurrentItem(nullptr);
    if (current) {
        table->setCurrentCell(1, 0);
        table->clearSelection();
        QVERIFY(table->currentItem());
    }
    int buttons = 0;
    // Takes in all dialogs, so a file dialog opened after the warning would appear in the list of
    // what was shown.
    ModalAnswerer modals(ModalAnswerer::Scope::AllDialogs);
    modals.then([&](QMessageBox *box) {
        buttons = int(box->buttons().size());
        QCOMPARE(box->icon(), QMessageBox::Warning);
        QCOMPARE(box->parentWidget(), w);
        QCOMPARE(box->standardButton(box->buttons().first()), QMessageBox::Ok);
        box->buttons().first()->click();
    });
    QTest::mouseClick(w->ui.soundButton, Qt::LeftButton);
    // no file dialog after it
    QCOMPARE(modals.shown, QStringList{u"Sound selection: Select word item!"_qs});
    QCOMPARE(buttons, 1);
    QVERIFY(!table->item(1, 2));
}

// The row "yes" answers with the Return key, which also proves that Yes is the default button. The
// other two say no, by the button and by the Escape key.
void TstSoundAttach::removeAsks_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("removed");
    QTest::newRow("yes") << u"yes"_qs << true;
    QTest::newRow("no") << u"no"_qs << false;
    QTest::newRow("escape") << u"escape"_qs << false;
}

void TstSoundAttach::removeAsks()
{
    QFETCH(QString, answer);
    QFETCH(bool, removed);
    const QString file = w->soundDir + u"cat.wav"_qs;
    QVERIFY(writeFile(file, "meow"));
    QTableWidget *table = w->ui.tableWords;
    table->setCurrentCell(0, 1);
    // Set by hand so that a refused removal can be seen to leave the label alone.
    w->ui.SoundLabel->setText(u"available"_qs);
    const QByteArray before = readFile(w->fileNameSlovicka);
    QString title, text, defaultText, escapeText;
    ModalAnswerer boxes;
    // The box is gone once the click returns, so its texts are copied out while it is still open.
    boxes.then([&](QMessageBox *box) {
        title = box->windowTitle();
        text = box->text();
        defaultText = box->defaultButton() ? box->defaultButton()->text() : QString();
        escapeText = box->escapeButton() ? box->escapeButton()->text() : QString();
        if (answer == u"yes"_qs)
            QTest::keyClick(box, Qt::Key_Return);
        else if (answer == u"no"_qs)
            box->escapeButton()->click();
        else
            QTest::keyClick(box, Qt::Key_Escape);
    });
    QTest::mouseClick(w->ui.delSound, Qt::LeftButton);
    QCOMPARE(title, u"Dictionary"_qs);
    QCOMPARE(text, u"Do you want to delete selected sound item?\n"_qs);
    QCOMPARE(defaultText, u"&Yes"_qs);
    QCOMPARE(escapeText, u"&No"_qs);
    // Removing takes the name out of the list only; the file itself stays in the sound directory
    // whatever the answer.
    QCOMPARE(readFile(file), QByteArray("meow"));
    if (removed) {
        // The item itself must be gone, not just its text, because a cell with an empty text still
        // counts as having a sound when played.
        QVERIFY(!table->item(0, 3));
        QCOMPARE(w->ui.SoundLabel->text(), u"no sound"_qs);
        const QByteArray saved = readFile(w->fileNameSlovicka);
        // The word stays in the saved list. Looking for "cat" alone would not show that the sound
        // is gone, so "cat.wav" is checked separately.
        QVERIFY(saved.contains("cat"));
        QVERIFY(!saved.contains("cat.wav"));
    } else {
        QCOMPARE(table->item(0, 3)->text(), u"cat.wav"_qs);
        QCOMPARE(w->ui.SoundLabel->text(), u"available"_qs);
        QCOMPARE(readFile(w->fileNameSlovicka), before); // not written
    }
}

// The main Enter key and the one on the keypad have different key codes in Qt, so each is tried in
// both places.
void TstSoundAttach::enterNeverPressesDel_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("inTable");
    for (const bool inTable : {false, true}) {
        const char *where = inTable ? "table" : "search line";
        QTest::addRow("Enter in the %s", where)
                << int(Qt::Key_Return) << Qt::KeyboardModifiers() << inTable;
        QTest::addRow("keypad Enter in the %s", where)
                << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier) << inTable;
    }
}

// Del has had the focus, then the user goes on in the search line or the
// table: Enter there asks nothing and removes nothing, also when pressed
// twice (the question's default answer is Yes).
void TstSoundAttach::enterNeverPressesDel()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, inTable);
    QTableWidget *table = w->ui.tableWords;
    table->setCurrentCell(0, 1); // cat, with cat.wav
    w->ui.delSound->setFocus(Qt::TabFocusReason);
    // Makes sure the button really had the focus; otherwise the test would pass without having
    // tried the case it is about.
    QCOMPARE(QApplication::focusWidget(), w->ui.delSound);
    QWidget *target = inTable ? static_cast<QWidget *>(table) : w->ui.searchLine;
    target->setFocus(Qt::TabFocusReason);
    QCOMPARE(QApplication::focusWidget(), target);
    const QByteArray before = readFile(w->fileNameSlovicka);

    const ModalAnswerer boxes;
    QTest::keyClick(target, Qt::Key(key), modifiers);
    QTest::keyClick(target, Qt::Key(key), modifiers);
    QCOMPARE(boxes.shown, QStringList());
    QVERIFY(table->item(0, 3));
    QCOMPARE(table->item(0, 3)->text(), u"cat.wav"_qs);
    QCOMPARE(readFile(w->fileNameSlovicka), before);
    // Enter must not close the window either.
    QVERIFY(w->isVisible());
}

// Space on a focused Del presses it, as a click does.
void TstSoundAttach::spaceOnDelAsks()
{
    w->ui.tableWords->setCurrentCell(0, 1);
    w->ui.delSound->setFocus(Qt::TabFocusReason);
    // Given no callback, the answerer declines the question, so the sound is still there
    // afterwards.
    const ModalAnswerer boxes;
    QTest::keyClick(w->ui.delSound, Qt::Key_Space);
    QCOMPARE(boxes.texts, QStringList{u"Do you want to delete selected sound item?\n"_qs});
    QCOMPARE(w->ui.tableWords->item(0, 3)->text(), u"cat.wav"_qs); // answered No
}

// Tries two cases in one window: a word without a sound, then no current word at all. In both a
// click on the button shows no dialog of any kind.
void TstSoundAttach::removeWithoutSoundAsksNothing()
{
    const ModalAnswerer modals(ModalAnswerer::Scope::AllDialogs);
    w->ui.tableWords->setCurrentCell(1, 1);
    QTest::mouseClick(w->ui.delSound, Qt::LeftButton);
    QCOMPARE(modals.shown, QStringList());
    w->ui.tableWords->setCurrentItem(nullptr);
    QTest::mouseClick(w->ui.delSound, Qt::LeftButton);
    QCOMPARE(modals.shown, QStringList());
    QCOMPARE(w->ui.tableWords->item(0, 3)->text(), u"cat.wav"_qs);
}

void TstSoundAttach::removeThenAttachReusesTheFile()
{
    const QString there = w->soundDir + u"cat.wav"_qs;
    QVERIFY(writeFile(there, "first"));
    QTableWidget *table = w->ui.tableWords;
    table->setCurrentCell(0, 1);
    ModalAnswerer boxes;
    // The default button is Yes, so this confirms the removal.
    boxes.then([](QMessageBox *box) { box->defaultButton()->click(); });
    QTest::mouseClick(w->ui.delSound, Qt::LeftButton);
    QCOMPARE(boxes.texts, QStringList{u"Do you want to delete selected sound item?\n"_qs});
    QVERIFY(!table->item(0, 3));
    // The file left behind is what the second half of the test depends on.
    QVERIFY(QFile::exists(there));

    const QString source = m_elsewhere->filePath(u"cat.wav"_qs);
    QVERIFY(writeFile(source, "second"));
    answerFileDialog({source});
    QTest::mouseClick(w->ui.soundButton, Qt::LeftButton);
    QCOMPARE(table->item(0, 3)->text(), u"cat.wav"_qs);
    // The name is in use again, so the file already there is kept with its bytes "first", and the
    // picked file is not copied over it.
    QCOMPARE(readFile(there), QByteArray("first"));
    QVERIFY(readFile(w->fileNameSlovicka).contains("soundFile=\"cat.wav\""));
}

// A sound cell may hold only a plain file name. Names that lead elsewhere, by a slash or by being
// "." or "..", play nothing, while dots within a name do no harm.
void TstSoundAttach::playHandsThePathToThePlayer_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("cellText"); // replaces the sound cell's text unless "-"
    QTest::addColumn<QString>("played"); // relative to the sound directory; "-" for nothing

    QTest::newRow("English sound") << 0 << 1 << u"-"_qs << u"cat.wav"_qs;
    // The empty name is added to the sound directory's path and leaves just that path, which is
    // handed to the player. A cell without an item, as in the next row, plays nothing.
    QTest::newRow("empty text: the directory itself") << 2 << 0 << u"-"_qs << u""_qs;
    QTest::newRow("no sound cell") << 1 << 0 << u"-"_qs << u"-"_qs;
    QTest::newRow("no current cell") << -1 << -1 << u"-"_qs << u"-"_qs;
    QTest::newRow("parent directory") << 0 << 1 << u"../words.xml"_qs << u"-"_qs;
    QTest::newRow("subdirectory") << 0 << 1 << u"sub/cat.wav"_qs << u"-"_qs;
    QTest::newRow("absolute") << 0 << 1 << u"/etc/hostname"_qs << u"-"_qs;
    QTest::newRow("dot dot") << 0 << 1 << u".."_qs << u"-"_qs;
    QTest::newRow("dot") << 0 << 1 << u"."_qs << u"-"_qs;
    QTest::newRow("dots inside a name are fine") << 0 << 1 << u"a..b.wav"_qs << u"a..b.wav"_qs;
}

void TstSoundAttach::playHandsThePathToThePlayer()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, cellText);
    QFETCH(QString, played);
    QTableWidget *table = w->ui.tableWords;
    if (cellText != u"-"_qs)
        table->item(row, column + 2)->setText(cellText);
    if (row < 0)
        table->setCurrentItem(nullptr);
    else
        table->setCurrentCell(row, column);
    // A known text to start from: playing must not change the label, whether or not a sound was
    // found.
    w->ui.SoundLabel->setText(u"no selection"_qs);
    // Press and release are sent apart so that the list can be checked between them: the sound
    // starts on the press, and the release must not start it again.
    QTest::mousePress(w->ui.playSound, Qt::LeftButton);
    QCOMPARE(m_fixture->played,
             played == u"-"_qs ? QStringList() : QStringList{w->soundDir + played});
    QTest::mouseRelease(w->ui.playSound, Qt::LeftButton);
    QCOMPARE(m_fixture->played.size(), played == u"-"_qs ? 0 : 1); // on press, not on release
    QCOMPARE(w->ui.SoundLabel->text(), u"no selection"_qs);
}

QTEST_MAIN(TstSoundAttach)
#include "tst_soundattach.moc"
