// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Removing a word's sound through the sound box's Del: the question it asks,
// the keys that press Del and those that never do, and a sound attached
// again after its removal.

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

// Drives the Del button with key presses and clicks, then checks the table, the saved list and the
// sound file. Row 0 of the fixture's table is "cat" with cat.wav in column 3; row 1 has no sound.
// The question is modal, so a ModalAnswerer has to be in place before the press: it answers the
// box or, where nothing may be asked, records one that came up. Removal takes the sound out of the
// row but leaves its file on disk, which the attaching test builds on.
class TstRemoveSound : public SoundBoxTest
{
    Q_OBJECT

private slots:
    void removeAsks_data();
    void removeAsks();
    void removeWithoutSoundAsksNothing();
    void enterNeverPressesDel_data();
    void enterNeverPressesDel();
    void spaceOnDelAsks();
    void removeThenAttachReusesTheFile();
};

void TstRemoveSound::removeAsks_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("removed");
    QTest::newRow("yes") << u"yes"_qs << true;
    QTest::newRow("no") << u"no"_qs << false;
    QTest::newRow("escape") << u"escape"_qs << false;
}

void TstRemoveSound::removeAsks()
{
    QFETCH(QString, answer);
    QFETCH(bool, removed);
    const QString file = w->soundDir + u"cat.wav"_qs;
    QVERIFY(writeFile(file, "meow"));
    QTableWidget *table = w->ui.tableWords;
    table->setCurrentCell(0, 1);
    // Set by hand, so that the later check can tell a change to "no sound" from a label that read
    // so all along.
    w->ui.SoundLabel->setText(u"available"_qs);
    const QByteArray before = readFile(w->fileNameSlovicka);
    QString title, text, defaultText, escapeText;
    ModalAnswerer boxes;
    // Runs while the mouseClick below is still waiting for the box. The texts are copied out
    // because the box may be gone once it is answered. A missing default or escape button gives an
    // empty text, which fails the comparison.
    boxes.then([&](QMessageBox *box) {
        title = box->windowTitle();
        text = box->text();
        defaultText = box->defaultButton() ? box->defaultButton()->text() : QString();
        escapeText = box->escapeButton() ? box->escapeButton()->text() : QString();
        // Return goes to the box and not to a button, so it is the default button that answers.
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
    // Holds for each answer: even Yes leaves the sound file and its bytes alone.
    QCOMPARE(readFile(file), QByteArray("meow"));
    if (removed) {
        // The cell's item is gone, not just emptied. In the saved list "cat" must remain while
        // "cat.wav" must not, so the word is kept and only its sound is lost.
        QVERIFY(!table->item(0, 3));
        QCOMPARE(w->ui.SoundLabel->text(), u"no sound"_qs);
        const QByteArray saved = readFile(w->fileNameSlovicka);
        QVERIFY(saved.contains("cat"));
        QVERIFY(!saved.contains("cat.wav"));
    } else {
        QCOMPARE(table->item(0, 3)->text(), u"cat.wav"_qs);
        QCOMPARE(w->ui.SoundLabel->text(), u"available"_qs);
        QCOMPARE(readFile(w->fileNameSlovicka), before); // not written
    }
}

// Two places times two keys give four rows. The keypad's Enter has a key code of its own and comes
// with the keypad modifier.
void TstRemoveSound::enterNeverPressesDel_data()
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
void TstRemoveSound::enterNeverPressesDel()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, inTable);
    QTableWidget *table = w->ui.tableWords;
    table->setCurrentCell(0, 1); // cat, with cat.wav
    w->ui.delSound->setFocus(Qt::TabFocusReason);
    // Makes sure that Del really had the focus first; otherwise the test could pass without having
    // tried the case.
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
void TstRemoveSound::spaceOnDelAsks()
{
    w->ui.tableWords->setCurrentCell(0, 1);
    w->ui.delSound->setFocus(Qt::TabFocusReason);
    const ModalAnswerer boxes;
    QTest::keyClick(w->ui.delSound, Qt::Key_Space);
    QCOMPARE(boxes.texts, QStringList{u"Do you want to delete selected sound item?\n"_qs});
    QCOMPARE(w->ui.tableWords->item(0, 3)->text(), u"cat.wav"_qs); // answered No
}

// Covers two ways of having nothing to remove: a current row without a sound, and no current cell
// at all. Row 0 must still have its sound afterwards.
void TstRemoveSound::removeWithoutSoundAsksNothing()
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

void TstRemoveSound::removeThenAttachReusesTheFile()
{
    const QString there = w->soundDir + u"cat.wav"_qs;
    QVERIFY(writeFile(there, "first"));
    QTableWidget *table = w->ui.tableWords;
    table->setCurrentCell(0, 1);
    ModalAnswerer boxes;
    boxes.then([](QMessageBox *box) { box->defaultButton()->click(); });
    QTest::mouseClick(w->ui.delSound, Qt::LeftButton);
    QCOMPARE(boxes.texts, QStringList{u"Do you want to delete selected sound item?\n"_qs});
    QVERIFY(!table->item(0, 3));
    QVERIFY(QFile::exists(there));

    const QString source = m_elsewhere->filePath(u"cat.wav"_qs);
    // Same file name in another directory, but other contents. Attaching it puts "cat.wav" back
    // into the cell while the file in the sound directory still holds "first", so a sound already
    // there is reused and not overwritten.
    QVERIFY(writeFile(source, "second"));
    answerFileDialog({source});
    QTest::mouseClick(w->ui.soundButton, Qt::LeftButton);
    QCOMPARE(table->item(0, 3)->text(), u"cat.wav"_qs);
    QCOMPARE(readFile(there), QByteArray("first"));
    QVERIFY(readFile(w->fileNameSlovicka).contains("soundFile=\"cat.wav\""));
}

QTEST_MAIN(TstRemoveSound)
#include "tst_removesound.moc"
