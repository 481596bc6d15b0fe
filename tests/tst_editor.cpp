// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QApplication>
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

class TstEditor : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void addInsertsEmptyRowsAtTheTop();
    void addAfterSortingKeepsEditsSafe();
    void deleteWithoutCurrentRowAsksNothing();
    void deleteAsks_data();
    void deleteAsks();
    void searchAsYouType();
    void emptiedSearchLineGoesToTheFirstCell();
    void pressedWordShowsItsSoundState();
    void pageSwitchFocusesTheLine();

private:
    void pressCell(int row, int column);
    std::unique_ptr<WindowFixture> m_fixture;
    dictionary *w = nullptr;
};

void TstEditor::init()
{
    m_fixture = std::make_unique<WindowFixture>();
    w = m_fixture->window();
    m_fixture->recordSounds();
    QVERIFY(m_fixture->showActive());
    w->ui.tabWidget->setCurrentIndex(1);
    fillWordTable(w->ui.tableWords, searchRows());
}

void TstEditor::cleanup()
{
    w = nullptr;
    m_fixture.reset();
}

void TstEditor::pressCell(int row, int column)
{
    QTableWidget *table = w->ui.tableWords;
    table->scrollToItem(table->item(row, column));
    const QRect rect = table->visualItemRect(table->item(row, column));
    QVERIFY(rect.isValid());
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, rect.center());
}

void TstEditor::addInsertsEmptyRowsAtTheTop()
{
    QTableWidget *table = w->ui.tableWords;
    table->setCurrentCell(2, 1);
    w->ui.SoundLabel->setText(u"available"_qs);
    w->wordIndex = 3;
    QTest::mouseClick(w->ui.addButton, Qt::LeftButton);
    QTest::mouseClick(w->ui.addButton, Qt::LeftButton);
    QCOMPARE(table->rowCount(), 8);
    for (int c = 0; c < 4; ++c) {
        QVERIFY(!table->item(0, c));
        QVERIFY(!table->item(1, c));
    }
    QCOMPARE(columnTexts(table, 0).mid(2), (QStringList{u"auto"_qs, u"breh"_qs, u"Dom"_qs,
                                                        u"kniha"_qs, u"ťava"_qs, u"banka"_qs}));
    // the current cell stays on its item, now two rows lower
    QCOMPARE(table->currentItem()->text(), u"house"_qs);
    QCOMPARE(table->currentRow(), 4);
    QCOMPARE(w->ui.SoundLabel->text(), u"available"_qs);
    QCOMPARE(w->wordIndex, 3);

    table->setRowCount(0);
    QTest::mouseClick(w->ui.addButton, Qt::LeftButton);
    QCOMPARE(table->rowCount(), 1);
}

// A loaded list keeps itself sorted, also after an alphabetical sort; a word
// edited below a freshly added empty row used to crash inside the table's
// re-sort.
void TstEditor::addAfterSortingKeepsEditsSafe()
{
    QTableWidget *table = w->ui.tableWords;
    table->setSortingEnabled(true); // as loading a list leaves it
    w->ui.sortAbeceda->click();
    QVERIFY(table->isSortingEnabled());
    QTest::mouseClick(w->ui.addButton, Qt::LeftButton);
    QCOMPARE(table->rowCount(), 7);
    for (int c = 0; c < 4; ++c)
        QVERIFY(!table->item(0, c));

    // sorted by code units under the pinned C locale: "Dom" comes first
    QCOMPARE(columnTexts(table, 0).mid(1), (QStringList{u"Dom"_qs, u"auto"_qs, u"banka"_qs,
                                                        u"breh"_qs, u"kniha"_qs, u"ťava"_qs}));
    table->item(3, 0)->setText(u"astra"_qs);
    table->setItem(0, 0, new QTableWidgetItem(u"zebra"_qs));
    table->setItem(0, 1, new QTableWidgetItem(u"zebra"_qs));
    // the rows stay where they are while the user fills the new one
    QCOMPARE(columnTexts(table, 0), (QStringList{u"zebra"_qs, u"Dom"_qs, u"auto"_qs, u"astra"_qs,
                                                 u"breh"_qs, u"kniha"_qs, u"ťava"_qs}));

    // the next alphabetical sort orders every row and keeps the table sorted again
    QTest::mouseClick(w->ui.addButton, Qt::LeftButton);
    w->ui.sortAbeceda->click();
    QVERIFY(table->isSortingEnabled());
    QCOMPARE(columnTexts(table, 0),
             (QStringList{u"Dom"_qs, u"astra"_qs, u"auto"_qs, u"breh"_qs, u"kniha"_qs, u"zebra"_qs,
                          u"ťava"_qs, u"<none>"_qs}));
    // an edited word moves to its place again
    table->item(0, 0)->setText(u"zzz"_qs);
    QCOMPARE(table->item(5, 0)->text(), u"zzz"_qs);
}

void TstEditor::deleteWithoutCurrentRowAsksNothing()
{
    w->ui.tableWords->setCurrentItem(nullptr);
    QCOMPARE(w->ui.tableWords->currentRow(), -1);
    const ModalAnswerer modals(ModalAnswerer::Scope::AllDialogs);
    QTest::mouseClick(w->ui.deleteButton, Qt::LeftButton);
    QCOMPARE(modals.shown, QStringList());
    QCOMPARE(w->ui.tableWords->rowCount(), 6);
}

void TstEditor::deleteAsks_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("removed");
    QTest::newRow("yes") << u"yes"_qs << true;
    QTest::newRow("enter takes the default") << u"enter"_qs << true;
    QTest::newRow("no") << u"no"_qs << false;
    QTest::newRow("escape") << u"escape"_qs << false;
    QTest::newRow("closing the box") << u"close"_qs << false;
}

void TstEditor::deleteAsks()
{
    QFETCH(QString, answer);
    QFETCH(bool, removed);
    QTableWidget *table = w->ui.tableWords;
    table->setCurrentCell(2, 0);
    QString title, text, defaultText, escapeText;
    QStringList buttons;
    ModalAnswerer boxes;
    boxes.then([&](QMessageBox *box) {
        title = box->windowTitle();
        text = box->text();
        for (QAbstractButton *b : box->buttons())
            buttons << b->text();
        defaultText = box->defaultButton() ? box->defaultButton()->text() : QString();
        escapeText = box->escapeButton() ? box->escapeButton()->text() : QString();
        QCOMPARE(box->icon(), QMessageBox::Question);
        QCOMPARE(box->parentWidget(), w);
        if (answer == u"yes"_qs)
            box->defaultButton()->click();
        else if (answer == u"no"_qs)
            box->escapeButton()->click();
        else if (answer == u"enter"_qs)
            QTest::keyClick(box, Qt::Key_Return);
        else if (answer == u"escape"_qs)
            QTest::keyClick(box, Qt::Key_Escape);
        else
            box->close();
    });
    QTest::mouseClick(w->ui.deleteButton, Qt::LeftButton);
    QCOMPARE(title, u"Dictionary"_qs);
    QCOMPARE(text, u"Do you want to delete selected row?\n"_qs);
    QCOMPARE(defaultText, u"&Yes"_qs);
    QCOMPARE(escapeText, u"&No"_qs);
    QVERIFY(buttons.contains(u"&Yes"_qs) && buttons.contains(u"&No"_qs) && buttons.size() == 2);
    const QStringList all{u"auto"_qs, u"breh"_qs, u"Dom"_qs, u"kniha"_qs, u"ťava"_qs, u"banka"_qs};
    QStringList expected = all;
    if (removed)
        expected.removeAt(2);
    QCOMPARE(columnTexts(table, 0), expected);
}

void TstEditor::searchAsYouType()
{
    QTableWidget *table = w->ui.tableWords;
    table->setCurrentCell(0, 1);
    w->ui.SoundLabel->setText(u"no selection"_qs);
    QTest::keyClicks(w->ui.searchLine, u"ka"_qs);
    // "k" already finds kniha; "ka" finds nothing and leaves it there
    QCOMPARE(table->currentRow(), 3);
    QCOMPARE(table->currentColumn(), 0);
    QTest::keyClick(w->ui.searchLine, Qt::Key_Backspace);
    QTest::keyClick(w->ui.searchLine, Qt::Key_Backspace);
    QTest::keyClicks(w->ui.searchLine, u"CA"_qs);
    QCOMPARE(table->currentRow(), 0);
    QCOMPARE(table->currentColumn(), 1);
    QCOMPARE(w->ui.searchLine->text(), u"CA"_qs);
    QCOMPARE(w->ui.SoundLabel->text(), u"no selection"_qs);
    QVERIFY(m_fixture->played.isEmpty());
}

// An emptied search line: every cell begins with the empty text, a missing
// item too, so the first cell in column order becomes current.
void TstEditor::emptiedSearchLineGoesToTheFirstCell()
{
    QTableWidget *table = w->ui.tableWords;
    QTest::mouseClick(w->ui.addButton, Qt::LeftButton);
    QVERIFY(!table->item(0, 0));
    QTest::keyClicks(w->ui.searchLine, u"a"_qs);
    QCOMPARE(table->currentRow(), 1); // auto
    QCOMPARE(table->currentColumn(), 0);
    QTest::keyClick(w->ui.searchLine, Qt::Key_Backspace);
    QCOMPARE(w->ui.searchLine->text(), QString());
    QCOMPARE(table->currentRow(), 0);
    QCOMPARE(table->currentColumn(), 0);

    // an empty table has no cell to make current
    table->setRowCount(0);
    w->ui.searchLine->setText(u"x"_qs);
    w->ui.searchLine->clear();
    QCOMPARE(table->currentRow(), -1);
}

void TstEditor::pressedWordShowsItsSoundState()
{
    // Slovak word with a Slovak sound
    pressCell(2, 0);
    QCOMPARE(w->ui.SoundLabel->text(), u"available"_qs);
    QCOMPARE(m_fixture->played, QStringList{w->soundDir + u"dom.wav"_qs});
    // its English word has no sound of its own
    pressCell(2, 1);
    QCOMPARE(w->ui.SoundLabel->text(), u"no sound"_qs);
    QCOMPARE(m_fixture->played.size(), 1);
    // and the other way round
    pressCell(0, 0);
    QCOMPARE(w->ui.SoundLabel->text(), u"no sound"_qs);
    pressCell(0, 1);
    QCOMPARE(w->ui.SoundLabel->text(), u"available"_qs);
    QCOMPARE(m_fixture->played,
             (QStringList{w->soundDir + u"dom.wav"_qs, w->soundDir + u"car.wav"_qs}));

    // a sound cell with an empty text still counts as a sound
    w->ui.tableWords->setItem(1, 2, new QTableWidgetItem(QString()));
    pressCell(1, 0);
    QCOMPARE(w->ui.SoundLabel->text(), u"available"_qs);
    QCOMPARE(m_fixture->played.last(), w->soundDir);

    // a name reaching outside the sound directory is shown but never played
    w->ui.tableWords->item(2, 2)->setText(u"../words.xml"_qs);
    m_fixture->played.clear();
    pressCell(2, 0);
    QCOMPARE(w->ui.SoundLabel->text(), u"available"_qs);
    QVERIFY(m_fixture->played.isEmpty());
}

void TstEditor::pageSwitchFocusesTheLine()
{
    w->ui.tabWidget->setCurrentIndex(0);
    w->ui.lineEdit->setText(u"answer"_qs);
    w->ui.searchLine->setText(u"query"_qs);
    w->ui.tabWidget->setCurrentIndex(1);
    QCOMPARE(QApplication::focusWidget(), w->ui.searchLine);
    QCOMPARE(w->ui.searchLine->selectedText(), u"query"_qs);
    w->ui.tabWidget->setCurrentIndex(0);
    QCOMPARE(QApplication::focusWidget(), w->ui.lineEdit);
    QCOMPARE(w->ui.lineEdit->selectedText(), u"answer"_qs);
}

QTEST_MAIN(TstEditor)
#include "tst_editor.moc"
