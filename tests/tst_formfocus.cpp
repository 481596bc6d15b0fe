// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The focus in the main window's form: the tab order, and the answer line
// given the focus by the buttons that start a new round.

#include <QAbstractButton>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include "app/dictionary.h"
#include "formfixture.h"

using namespace TestSupport;

// Checks where the keyboard focus goes in the main window. One test walks Qt's circular focus
// chain and compares the named widgets with a fixed order; the other clicks a button and waits for
// the answer line to get the focus, with its text selected or not as the data row says. The window
// comes from the FormTest fixture.
class TstFormFocus : public FormTest
{
    Q_OBJECT

private slots:
    void tabOrder();
    void formConnections_data();
    void formConnections();
};

void TstFormFocus::tabOrder()
{
    const QStringList expected = {u"radioEn"_qs,       u"coding"_qs,
                                  u"deleteButton"_qs,  u"saveButton"_qs,
                                  u"playSound"_qs,     u"addButton"_qs,
                                  u"radioSlovicka"_qs, u"searchLine"_qs,
                                  u"sortAbeceda"_qs,   u"sortNahodne"_qs,
                                  u"tableWords"_qs,    u"lineEdit"_qs,
                                  u"delSound"_qs,      u"soundButtonDownlad"_qs,
                                  u"soundButton"_qs,   u"radioGramatika"_qs,
                                  u"tabWidget"_qs,     u"GoButton"_qs,
                                  u"skusajPlay"_qs,    u"checkButton"_qs,
                                  u"radioSk"_qs,       u"resetButton"_qs,
                                  u"PlayWords"_qs};
    // the named widgets in focus-chain order, starting at the first one
    QStringList chain;
    QWidget *start = w->ui.radioEn;
    QWidget *x = start;
    // The chain also runs through widgets outside the list, such as the inner parts of compound
    // widgets, so names not expected are passed over. It is a ring, and coming back to the start
    // ends the walk.
    do {
        if (expected.contains(x->objectName()) && !chain.contains(x->objectName()))
            chain << x->objectName();
        x = x->nextInFocusChain();
    } while (x != start && chain.size() < 200);
    QCOMPARE(chain, expected);
}

void TstFormFocus::formConnections_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("selects");
    QTest::newRow("Reset") << u"resetButton"_qs << true;
    QTest::newRow("randomly") << u"sortNahodne"_qs << true;
    // The one button here that must leave the answer unselected.
    QTest::newRow("abecedarian") << u"sortAbeceda"_qs << false;
    QTest::newRow("due") << u"sortDue"_qs << true;
    QTest::newRow("sk -> en") << u"radioSk"_qs << true;
    QTest::newRow("en -> sk") << u"radioEn"_qs << true;
}

void TstFormFocus::formConnections()
{
    QFETCH(QString, button);
    QFETCH(bool, selects);
    w->show();
    w->activateWindow();
    // A widget has the focus only while its window is active, so the later check depends on this
    // wait.
    QVERIFY(QTest::qWaitForWindowActive(w));
    w->ui.tabWidget->setCurrentIndex(0);
    w->ui.lineEdit->setText(u"slovo"_qs);
    // Clears the selection and then moves the focus to another button, so that whatever is found
    // afterwards was caused by the click.
    w->ui.lineEdit->deselect();
    w->ui.GoButton->setFocus();
    auto *b = w->findChild<QAbstractButton *>(button);
    QVERIFY(b);
    b->click();
    // Retries while events are processed, so the focus may also arrive after click has returned.
    QTRY_VERIFY(w->ui.lineEdit->hasFocus());
    if (selects)
        QCOMPARE(w->ui.lineEdit->selectedText(), w->ui.lineEdit->text());
    else
        QVERIFY(!w->ui.lineEdit->hasSelectedText());
}

QTEST_MAIN(TstFormFocus)
#include "tst_formfocus.moc"
