// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Attaching a sound to a word through the sound box: the cell it writes, the
// file it copies and never overwrites, what it needs, and the player given
// the attached file.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "app/dictionary.h"
#include "modalanswerer.h"
#include "soundboxfixture.h"
#include "tablerows.h"
#include "testsupport.h"

using namespace TestSupport;

// Each test arms answerFileDialog() or a ModalAnswerer first, then clicks the sound button and
// checks the table, the sound directory and the list file. The window w, the directory m_elsewhere
// and the recorded dialog arguments and played paths come from the base class. A word in column 0
// or 1 has its sound cell two columns to the right, in 2 or 3.
class TstAttachSound : public SoundBoxTest
{
    Q_OBJECT

private slots:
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
    void playHandsThePathToThePlayer_data();
    void playHandsThePathToThePlayer();
};

// The sound cell expected for each case is column + 2: 2 for the Slovak word, 3 for the English
// one.
void TstAttachSound::attachWritesTheSoundCell_data()
{
    QTest::addColumn<int>("column");
    QTest::newRow("Slovak word") << 0;
    QTest::newRow("English word") << 1;
}

// Attaches a file from outside the sound directory and follows it to every place it must reach:
// the cell, the copy, the label, soundFileInfo and the list file.
void TstAttachSound::attachWritesTheSoundCell()
{
    QFETCH(int, column);
    const QString source = m_elsewhere->filePath(u"dog.wav"_qs);
    QVERIFY(writeFile(source, "fresh"));
    QTableWidget *table = w->ui.tableWords;
    table->setCurrentCell(1, column);

    // The answer has to be ready before the click, because the click opens the dialog and the
    // checks right after it expect the attachment to be finished.
    answerFileDialog({source});
    QTest::mouseClick(w->ui.soundButton, Qt::LeftButton);

    QCOMPARE(m_caption, u"QFileDialog::getOpenFileNames()"_qs);
    QCOMPARE(m_startDir, QDir::homePath());
    QCOMPARE(m_filters, (QStringList{u"Sound File (*.wav)"_qs, u"All Files (*)"_qs}));
    QCOMPARE(m_selectedFilter, u"Sound File (*.wav)"_qs);

    QVERIFY(table->item(1, column + 2));
    QCOMPARE(table->item(1, column + 2)->text(), u"dog.wav"_qs);
    // 3 - column is the sound column of the other word: 3 when column is 0, 2 when it is 1.
    QVERIFY(!table->item(1, 3 - column)); // the other word's sound cell stays empty
    // The sound is copied, not moved: the copy holds the same bytes and the picked file is still
    // in its place.
    QCOMPARE(readFile(w->soundDir + u"dog.wav"_qs), QByteArray("fresh"));
    QVERIFY(QFile::exists(source));
    QCOMPARE(w->ui.SoundLabel->text(), u"available"_qs);
    QCOMPARE(w->soundFileInfo.fileName(), u"dog.wav"_qs);
    // the list is on disk at once
    QVERIFY(readFile(w->fileNameSlovicka).contains("soundFile=\"dog.wav\""));
}

void TstAttachSound::attachedNamePlays_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << u"dog.wav"_qs;
    // on Linux a backslash is a character of a file name like any other
    QTest::newRow("backslash") << u"a\\b.wav"_qs;
    // Without a slash the two dots do not lead to the parent directory; the whole text is one file
    // name.
    QTest::newRow("dots and a backslash") << u"..\\up.wav"_qs;
}

// Whatever name the attachment copies into the sound directory is one the
// player takes: the attached word plays the copied file.
void TstAttachSound::attachedNamePlays()
{
    QFETCH(QString, name);
    const QString source = m_elsewhere->filePath(name);
    QVERIFY(writeFile(source, "sound"));
    w->ui.tableWords->setCurrentCell(1, 1);

    answerFileDialog({source});
    QTest::mouseClick(w->ui.soundButton, Qt::LeftButton);
    QCOMPARE(w->ui.tableWords->item(1, 3)->text(), name);
    // The name is appended to soundDir directly, so soundDir has to end with a separator for the
    // file to lie inside it.
    QCOMPARE(readFile(w->soundDir + name), QByteArray("sound"));
    QCOMPARE(w->ui.SoundLabel->text(), u"available"_qs);

    QTest::mousePress(w->ui.playSound, Qt::LeftButton);
    QTest::mouseRelease(w->ui.playSound, Qt::LeftButton);
    QCOMPARE(m_fixture->played, QStringList{w->soundDir + name});
}

// In the first case two different files share a name; in the second the picked file is itself the
// one already in the sound directory.
void TstAttachSound::attachNeverOverwrites_data()
{
    QTest::addColumn<bool>("pickedInSoundDir");
    QTest::newRow("same name from elsewhere") << false;
    QTest::newRow("picked inside the sound directory") << true;
}

// The contents tell the files apart: "old" was in the sound directory first and must still be
// there afterwards, while the word gets the name all the same.
void TstAttachSound::attachNeverOverwrites()
{
    QFETCH(bool, pickedInSoundDir);
    const QString there = w->soundDir + u"dog.wav"_qs;
    QVERIFY(writeFile(there, "old"));
    const QString source = pickedInSoundDir ? there : m_elsewhere->filePath(u"dog.wav"_qs);
    // When the file is picked inside the sound directory, source and there are one path, and
    // writing "new" would destroy the "old" that the test looks for.
    if (!pickedInSoundDir)
        QVERIFY(writeFile(source, "new"));
    w->ui.tableWords->setCurrentCell(1, 0);

    answerFileDialog({source});
    QTest::mouseClick(w->ui.soundButton, Qt::LeftButton);

    QCOMPARE(w->ui.tableWords->item(1, 2)->text(), u"dog.wav"_qs);
    QCOMPARE(readFile(there), QByteArray("old"));
    // A fresh copy makes the label read "available"; with a file of that name already there, it
    // reads "no selection" although the cell is written.
    QCOMPARE(w->ui.SoundLabel->text(), u"no selection"_qs);
    QVERIFY(readFile(w->fileNameSlovicka).contains("soundFile=\"dog.wav\""));
    // the attachment plays the file that was there
    QTest::mousePress(w->ui.playSound, Qt::LeftButton);
    QTest::mouseRelease(w->ui.playSound, Qt::LeftButton);
    QCOMPARE(m_fixture->played, QStringList{there});
}

void TstAttachSound::attachNeedsExactlyOneFile_data()
{
    // The number of paths the dialog hands back; a cancelled dialog gives an empty list.
    QTest::addColumn<int>("files");
    QTest::newRow("cancelled") << 0;
    QTest::newRow("two files") << 2;
}

void TstAttachSound::attachNeedsExactlyOneFile()
{
    QFETCH(int, files);
    QStringList paths;
    for (int i = 0; i < files; ++i) {
        paths << m_elsewhere->filePath(QStringLiteral("s%1.wav").arg(i));
        QVERIFY(writeFile(paths.last(), "x"));
    }
    w->ui.tableWords->setCurrentCell(1, 0);
    // Read before the click, so that the comparison at the end is with the list as it was before
    // the attempt.
    const QByteArray before = readFile(w->fileNameSlovicka);
    answerFileDialog(paths);
    // Has to exist before the click to record a message box that opens while the click is handled.
    const ModalAnswerer boxes;
    QTest::mouseClick(w->ui.soundButton, Qt::LeftButton);
    QVERIFY(!m_caption.isEmpty()); // the dialog was there
    QCOMPARE(boxes.shown, QStringList()); // and nothing after it
    QVERIFY(!w->ui.tableWords->item(1, 2));
    QCOMPARE(QDir(w->soundDir).entryList(QDir::Files), QStringList());
    QCOMPARE(readFile(w->fileNameSlovicka), before); // not written
    // -1 is no row of the table: the refused attachment leaves no row behind.
    QCOMPARE(w->soundRow, -1);
}

void TstAttachSound::attachNeedsASelectedWord_data()
{
    QTest::addColumn<bool>("current");
    QTest::newRow("no current cell") << false;
    QTest::newRow("current cell not selected") << true;
}

void TstAttachSound::attachNeedsASelectedWord()
{
    QFETCH(bool, current);
    QTableWidget *table = w->ui.tableWords;
    table->setCurrentItem(nullptr);
    if (current) {
        table->setCurrentCell(1, 0);
        // setCurrentCell() also selects the cell. Clearing the selection keeps the current item,
        // so this case fails if the button looks only at the current item and not at the
        // selection.
        table->clearSelection();
        QVERIFY(table->currentItem());
    }
    int buttons = 0;
    // The scope covers file dialogs too, so one that opened after the warning would be listed in
    // shown and fail the comparison below.
    ModalAnswerer modals(ModalAnswerer::Scope::AllDialogs);
    // Runs while the warning is open. The buttons are counted here, while the box exists, and
    // clicking the only one closes it so that mouseClick() can return.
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

// The cases build on the table of the fixture: row 0 has the English sound cat.wav, row 1 has no
// sound cell, and row 2 has a Slovak sound cell with empty text. Texts that are not a plain name
// inside the sound directory must play nothing.
void TstAttachSound::playHandsThePathToThePlayer_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("cellText"); // replaces the sound cell's text unless "-"
    QTest::addColumn<QString>("played"); // relative to the sound directory; "-" for nothing

    QTest::newRow("English sound") << 0 << 1 << u"-"_qs << u"cat.wav"_qs;
    // Empty text is not the same as "-": one path is expected, soundDir with nothing appended.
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

void TstAttachSound::playHandsThePathToThePlayer()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, cellText);
    QFETCH(QString, played);
    QTableWidget *table = w->ui.tableWords;
    // Only cases for row 0, column 1 replace the text, and their sound cell (0, 3) exists, so
    // item() gives a cell to write to.
    if (cellText != u"-"_qs)
        table->item(row, column + 2)->setText(cellText);
    if (row < 0)
        table->setCurrentItem(nullptr);
    else
        table->setCurrentCell(row, column);
    // Set after the current cell is chosen, so that the last check shows whether pressing and
    // releasing the play button changes the label.
    w->ui.SoundLabel->setText(u"no selection"_qs);
    QTest::mousePress(w->ui.playSound, Qt::LeftButton);
    QCOMPARE(m_fixture->played,
             played == u"-"_qs ? QStringList() : QStringList{w->soundDir + played});
    QTest::mouseRelease(w->ui.playSound, Qt::LeftButton);
    QCOMPARE(m_fixture->played.size(), played == u"-"_qs ? 0 : 1); // on press, not on release
    QCOMPARE(w->ui.SoundLabel->text(), u"no selection"_qs);
}

QTEST_MAIN(TstAttachSound)
#include "tst_attachsound.moc"
