// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Where the main window's form puts its widgets and layouts: the tree of
// objects, each layout's spacing and margins, the spacers.

#include <QBoxLayout>
#include <QGridLayout>
#include <QLayout>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QTest>

#include "app/dictionary.h"
#include "formfixture.h"

using namespace TestSupport;

namespace {

// Where an item sits: "grid r c rows cols", "box n" (0-based), "fixed",
// "page n", "installed" (a layout on its widget) or "window".
QString placement(QObject *o)
{
    // A nested layout also reports the widget around it as its parentWidget, so that alone proves
    // nothing. For hboxLayout it is Result, but Result's own layout is gridLayout2, and hboxLayout
    // goes on to the search below.
    if (auto *l = qobject_cast<QLayout *>(o)) {
        if (l->parentWidget() && l->parentWidget()->layout() == l
            && !qobject_cast<QLayout *>(l->parent()))
            return QStringLiteral("installed on ") + l->parentWidget()->objectName();
    }
    // Null for a layout, which then skips the page test and finds its window through its own
    // parentWidget. The object must be one or the other.
    auto *w = qobject_cast<QWidget *>(o);
    // A QTabWidget keeps its pages in an inner QStackedWidget, so the tab widget is the page's
    // grandparent. This must come before the search, because the stack has a layout of its own in
    // which the page would be found as a box item. The answer is -1 for a stack outside a tab
    // widget.
    if (w && w->parentWidget() && qobject_cast<QStackedWidget *>(w->parentWidget())) {
        auto *tabs = qobject_cast<QTabWidget *>(w->parentWidget()->parentWidget());
        return QStringLiteral("page %1").arg(tabs ? tabs->indexOf(w) : -1);
    }
    // search every layout of the window for the item
    QWidget *top = w ? w->window() : qobject_cast<QLayout *>(o)->parentWidget()->window();
    const QList<QLayout *> layouts = top->findChildren<QLayout *>();
    for (QLayout *l : layouts) {
        for (int i = 0; i < l->count(); ++i) {
            QLayoutItem *item = l->itemAt(i);
            // An item holds a widget, a layout or a spacer and answers null for the other kinds,
            // so spacers never match.
            if (item->widget() != o && item->layout() != o)
                continue;
            if (auto *g = qobject_cast<QGridLayout *>(l)) {
                int r, c, rs, cs;
                // Takes the same index as itemAt. The frame gives 1 0 1 3: row 1, column 0, one
                // row high and three columns wide.
                g->getItemPosition(i, &r, &c, &rs, &cs);
                return QStringLiteral("%1 grid %2 %3 %4 %5")
                        .arg(l->objectName())
                        .arg(r)
                        .arg(c)
                        .arg(rs)
                        .arg(cs);
            }
            // The index counts spacers as well, which is why vboxLayout1 is box 2 in hboxLayout: a
            // spacer holds box 1.
            return QStringLiteral("%1 box %2").arg(l->objectName()).arg(i);
        }
    }
    // In no layout at all, so the widget stays where its geometry puts it, as the radio buttons in
    // the group boxes do.
    return QStringLiteral("fixed");
}

// Names the QObject parent, which need not be the place. A widget's parent is a widget even when a
// nested layout positions it: label_2 sits in vboxLayout but belongs to Result. A nested layout's
// parent is the layout around it. For a tab page the inner stack is skipped and the tab widget
// named, with a mark in front.
QString parentName(QObject *o)
{
    if (auto *w = qobject_cast<QWidget *>(o)) {
        QWidget *p = w->parentWidget();
        if (p && qobject_cast<QStackedWidget *>(p))
            return QStringLiteral("(stack of) ") + p->parentWidget()->objectName();
        return p ? p->objectName() : QString();
    }
    return o->parent() ? o->parent()->objectName() : QString();
}

// Gives null for a missing layout, and also for an index past the end, where itemAt itself returns
// null.
QLayoutItem *itemOf(QLayout *layout, int index)
{
    return layout ? layout->itemAt(index) : nullptr;
}

} // namespace

// Widgets and layouts are looked up by object name. Spacers are not QObjects and have no name, so
// their test finds them by layout and position.
class TstFormLayout : public FormTest
{
    Q_OBJECT

private slots:
    void tree_data();
    void tree();
    void layouts_data();
    void layouts();
    void spacers_data();
    void spacers();
};

void TstFormLayout::tree_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QString>("placedIn");
    // Each entry gives the object's name, its class, the result expected from parentName and the
    // one expected from placement. A widget added to or moved in the form needs its entry here
    // changed to match, and the box numbers after it may shift.
    const char *rows[][4] = {
            {"gridLayout", "QGridLayout", "Dialog", "installed on Dialog"},
            {"tabWidget", "QTabWidget", "Dialog", "gridLayout grid 0 0 1 1"},
            {"tab", "QWidget", "(stack of) tabWidget", "page 0"},
            {"gridLayout1", "QGridLayout", "tab", "installed on tab"},
            {"groupBox", "QGroupBox", "tab", "gridLayout1 grid 0 0 1 1"},
            {"sortAbeceda", "QRadioButton", "groupBox", "fixed"},
            {"sortNahodne", "QRadioButton", "groupBox", "fixed"},
            {"sortDue", "QRadioButton", "groupBox", "fixed"},
            {"Result", "QGroupBox", "tab", "gridLayout1 grid 0 1 1 1"},
            {"gridLayout2", "QGridLayout", "Result", "installed on Result"},
            {"hboxLayout", "QHBoxLayout", "gridLayout2", "gridLayout2 grid 0 0 1 1"},
            {"vboxLayout", "QVBoxLayout", "hboxLayout", "hboxLayout box 0"},
            {"label_2", "QLabel", "Result", "vboxLayout box 0"},
            {"vyhodnot", "QLabel", "Result", "vboxLayout box 1"},
            {"vboxLayout1", "QVBoxLayout", "hboxLayout", "hboxLayout box 2"},
            {"typText", "QLabel", "Result", "vboxLayout1 box 0"},
            {"vyhodnotZle", "QLabel", "Result", "vboxLayout1 box 1"},
            {"vboxLayout2", "QVBoxLayout", "hboxLayout", "hboxLayout box 4"},
            {"label_3", "QLabel", "Result", "vboxLayout2 box 0"},
            {"summ", "QLabel", "Result", "vboxLayout2 box 1"},
            {"groupBox_3", "QGroupBox", "tab", "gridLayout1 grid 0 2 1 1"},
            {"radioEn", "QRadioButton", "groupBox_3", "fixed"},
            {"radioSk", "QRadioButton", "groupBox_3", "fixed"},
            {"frame", "QFrame", "tab", "gridLayout1 grid 1 0 1 3"},
            {"gridLayout3", "QGridLayout", "frame", "installed on frame"},
            {"showWord", "QLabel", "frame", "gridLayout3 grid 0 0 4 1"},
            {"resetButton", "QPushButton", "frame", "gridLayout3 grid 0 1 1 1"},
            {"skusajPlay", "QPushButton", "frame", "gridLayout3 grid 2 1 1 1"},
            {"progressButton", "QPushButton", "frame", "gridLayout3 grid 1 1 1 1"},
            {"GoButton", "QPushButton", "frame", "gridLayout3 grid 3 1 1 1"},
            {"lineEdit", "QLineEdit", "frame", "gridLayout3 grid 4 0 1 1"},
            {"checkButton", "QPushButton", "frame", "gridLayout3 grid 4 1 1 1"},
            {"tab1", "QWidget", "(stack of) tabWidget", "page 1"},
            {"gridLayout4", "QGridLayout", "tab1", "installed on tab1"},
            {"groupBoxPridaj", "QGroupBox", "tab1", "gridLayout4 grid 0 0 1 1"},
            {"radioSlovicka", "QRadioButton", "groupBoxPridaj", "fixed"},
            {"radioGramatika", "QRadioButton", "groupBoxPridaj", "fixed"},
            {"tableWords", "QTableWidget", "tab1", "gridLayout4 grid 0 1 6 1"},
            {"groupBoxSound", "QGroupBox", "tab1", "gridLayout4 grid 1 0 1 1"},
            {"SoundLabel", "QLabel", "groupBoxSound", "fixed"},
            {"delSound", "QPushButton", "groupBoxSound", "fixed"},
            {"playSound", "QPushButton", "groupBoxSound", "fixed"},
            {"soundButton", "QPushButton", "groupBoxSound", "fixed"},
            {"soundButtonDownlad", "QPushButton", "groupBoxSound", "fixed"},
            {"PlayWords", "QPushButton", "tab1", "gridLayout4 grid 2 0 1 1"},
            {"label", "QLabel", "tab1", "gridLayout4 grid 3 0 1 1"},
            {"searchLine", "QLineEdit", "tab1", "gridLayout4 grid 4 0 1 1"},
            {"hboxLayout1", "QHBoxLayout", "gridLayout4", "gridLayout4 grid 6 1 1 1"},
            {"deleteButton", "QPushButton", "tab1", "hboxLayout1 box 0"},
            {"addButton", "QPushButton", "tab1", "hboxLayout1 box 2"},
            {"coding", "QComboBox", "tab1", "hboxLayout1 box 4"},
            {"saveButton", "QPushButton", "tab1", "hboxLayout1 box 5"},
    };
    for (const auto &r : rows)
        QTest::newRow(r[0]) << QString::fromLatin1(r[0]) << QString::fromLatin1(r[1])
                            << QString::fromLatin1(r[2]) << QString::fromLatin1(r[3]);
}

void TstFormLayout::tree()
{
    QFETCH(QString, name);
    QFETCH(QString, className);
    QFETCH(QString, parent);
    QFETCH(QString, placedIn);
    // The search goes through all descendants and must find exactly one, so a name used twice
    // fails here before the wrong object can be compared.
    const QList<QObject *> found = w->findChildren<QObject *>(name);
    QCOMPARE(found.size(), 1);
    QObject *o = found.first();
    // Compares the exact class: a subclass put in its place would fail.
    QCOMPARE(QString::fromLatin1(o->metaObject()->className()), className);
    QCOMPARE(parentName(o), parent);
    QCOMPARE(placement(o), placedIn);
}

void TstFormLayout::layouts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("spacing");
    QTest::addColumn<int>("margin");
    // The inner pair is spacing first, then margin; gridLayout2 with 6 and 9 is the entry where
    // swapping them would matter most visibly.
    const std::pair<const char *, std::pair<int, int>> rows[] = {
            {"gridLayout", {8, 8}},  {"gridLayout1", {8, 8}}, {"gridLayout2", {6, 9}},
            {"hboxLayout", {6, 0}},  {"vboxLayout", {6, 0}},  {"vboxLayout1", {6, 0}},
            {"vboxLayout2", {6, 0}}, {"gridLayout3", {8, 8}}, {"gridLayout4", {8, 8}},
            {"hboxLayout1", {4, 0}},
    };
    for (const auto &r : rows)
        QTest::newRow(r.first) << QString::fromLatin1(r.first) << r.second.first << r.second.second;
}

void TstFormLayout::layouts()
{
    QFETCH(QString, name);
    QFETCH(int, spacing);
    QFETCH(int, margin);
    auto *l = w->findChild<QLayout *>(name);
    QVERIFY(l);
    // A grid keeps two spacings, and its spacing() answers -1 when they differ, so each is
    // compared by itself.
    if (auto *g = qobject_cast<QGridLayout *>(l)) {
        QCOMPARE(g->horizontalSpacing(), spacing);
        QCOMPARE(g->verticalSpacing(), spacing);
    } else {
        QCOMPARE(l->spacing(), spacing);
    }
    // One number stands for all four sides.
    QCOMPARE(l->contentsMargins(), QMargins(margin, margin, margin, margin));
}

// A spacer is found in one of two ways. In a box layout the index gives its place and the cell
// stays empty; in a grid the index is -1 and the cell gives row, column, row span and column span.
// The policies are stored as int, and the test casts the spacer's own in the same way.
void TstFormLayout::spacers_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<int>("index");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("horizontal");
    QTest::addColumn<int>("vertical");
    QTest::addColumn<QString>("cell");
    QTest::newRow("hboxLayout 2nd")
            << u"hboxLayout"_qs << 1 << QSize(40, 20) << int(QSizePolicy::Expanding)
            << int(QSizePolicy::Minimum) << QString();
    QTest::newRow("hboxLayout 4th")
            << u"hboxLayout"_qs << 3 << QSize(40, 20) << int(QSizePolicy::Expanding)
            << int(QSizePolicy::Minimum) << QString();
    // The tree places progressButton in this same cell, so the cell alone does not identify the
    // spacer; the test looks at spacer items and then compares their cell.
    QTest::newRow("gridLayout3") << u"gridLayout3"_qs << -1 << QSize(20, 2)
                                 << int(QSizePolicy::Minimum) << int(QSizePolicy::Fixed)
                                 << u"1 1 1 1"_qs;
    // Starts in row 5 and spans two rows, so it fills column 0 below searchLine and down beside
    // hboxLayout1 in row 6.
    QTest::newRow("gridLayout4") << u"gridLayout4"_qs << -1 << QSize(20, 51)
                                 << int(QSizePolicy::Minimum) << int(QSizePolicy::Expanding)
                                 << u"5 0 2 1"_qs;
    QTest::newRow("hboxLayout1 2nd")
            << u"hboxLayout1"_qs << 1 << QSize(16, 20) << int(QSizePolicy::Expanding)
            << int(QSizePolicy::Minimum) << QString();
    QTest::newRow("hboxLayout1 4th")
            << u"hboxLayout1"_qs << 3 << QSize(16, 20) << int(QSizePolicy::Expanding)
            << int(QSizePolicy::Minimum) << QString();
}

void TstFormLayout::spacers()
{
    QFETCH(QString, layout);
    QFETCH(int, index);
    QFETCH(QSize, size);
    QFETCH(int, horizontal);
    QFETCH(int, vertical);
    QFETCH(QString, cell);
    auto *l = w->findChild<QLayout *>(layout);
    QVERIFY(l);
    QSpacerItem *spacer = nullptr;
    if (index >= 0) {
        // Null both for an index past the end and for an item that is a widget or a layout; either
        // way the check after the branches fails.
        spacer = itemOf(l, index) ? itemOf(l, index)->spacerItem() : nullptr;
    } else {
        auto *g = qobject_cast<QGridLayout *>(l);
        // For a layout that is not a grid the cast gives null and the loop does not run, which
        // leaves no spacer and fails below.
        for (int i = 0; g && i < g->count(); ++i) {
            if (QSpacerItem *s = g->itemAt(i)->spacerItem()) {
                int r, c, rs, cs;
                g->getItemPosition(i, &r, &c, &rs, &cs);
                // Compared for every spacer in the grid, so one in another cell fails at once.
                QCOMPARE(QStringLiteral("%1 %2 %3 %4").arg(r).arg(c).arg(rs).arg(cs), cell);
                // A second spacer in the grid fails here, so each grid tested must have exactly
                // one.
                QVERIFY(!spacer);
                spacer = s;
            }
        }
    }
    QVERIFY(spacer);
    // A spacer's size hint is the width and height it was given, whatever room the layout has
    // stretched it to.
    QCOMPARE(spacer->sizeHint(), size);
    QCOMPARE(int(spacer->sizePolicy().horizontalPolicy()), horizontal);
    QCOMPARE(int(spacer->sizePolicy().verticalPolicy()), vertical);
}

QTEST_MAIN(TstFormLayout)
#include "tst_formlayout.moc"
