// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QBoxLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QTest>

#include "app/dictionary.h"
#include "testsupport.h"

using namespace TestSupport;

namespace {

// Compares the built main window with tables of expected values: the object tree, properties,
// layouts, spacers, fonts, palette, tab order and the effect of some buttons on the answer field.
// One window is created before the first test and shared by all, so the tests that read its
// initial state come before formConnections(), which shows it and clicks in it. The helpers turn
// the position and the parent of an object into short strings, which lets a whole form be
// described as rows of text. Objects are mostly looked up by object name, so renaming one in the
// form breaks its rows here.
const int maxSize = 16777215;

// Where an item sits: "grid r c rows cols", "box n" (0-based), "fixed",
// "page n", "installed" (a layout on its widget) or "window".
QString placement(QObject *o)
{
    // A layout's parentWidget() is the widget it serves even when it is nested, so the layout()
    // comparison is what tells them apart: gridLayout2 is installed on Result, while hboxLayout
    // inside it fails the test and goes on to the search below.
    if (auto *l = qobject_cast<QLayout *>(o)) {
        if (l->parentWidget() && l->parentWidget()->layout() == l
            && !qobject_cast<QLayout *>(l->parent()))
            return QStringLiteral("installed on ") + l->parentWidget()->objectName();
    }
    // Null for a layout, which then skips the page check and takes its window from its parent
    // widget.
    auto *w = qobject_cast<QWidget *>(o);
    // QTabWidget keeps its pages in an inner QStackedWidget, so a page is recognised by its parent
    // and the tab widget is one level further up. The first page gives "page 0".
    if (w && w->parentWidget() && qobject_cast<QStackedWidget *>(w->parentWidget())) {
        auto *tabs = qobject_cast<QTabWidget *>(w->parentWidget()->parentWidget());
        // Gives -1 for a stack that does not belong to a tab widget.
        return QStringLiteral("page %1").arg(tabs ? tabs->indexOf(w) : -1);
    }
    // search every layout of the window for the item
    QWidget *top = w ? w->window() : qobject_cast<QLayout *>(o)->parentWidget()->window();
    // The search is recursive, so it reaches nested layouts as well as those of the inner widgets.
    const QList<QLayout *> layouts = top->findChildren<QLayout *>();
    for (QLayout *l : layouts) {
        // Spacers count as items too, so box numbers can have gaps in the tree table: vboxLayout1
        // is "box 2" because a spacer takes index 1.
        for (int i = 0; i < l->count(); ++i) {
            QLayoutItem *item = l->itemAt(i);
            // An item holds a widget, a layout or a spacer; for a spacer both pointers are null
            // and it never matches.
            if (item->widget() != o && item->layout() != o)
                continue;
            if (auto *g = qobject_cast<QGridLayout *>(l)) {
                int r, c, rs, cs;
                // Only the grid knows the cell and the span of an item; its index says nothing
                // about them. The frame below the three group boxes gives "gridLayout1 grid 1 0 1
                // 3": row 1, column 0, one row high, three columns wide.
                g->getItemPosition(i, &r, &c, &rs, &cs);
                return QStringLiteral("%1 grid %2 %3 %4 %5")
                        .arg(l->objectName())
                        .arg(r)
                        .arg(c)
                        .arg(rs)
                        .arg(cs);
            }
            return QStringLiteral("%1 box %2").arg(l->objectName()).arg(i);
        }
    }
    // No layout holds the object, so its place comes from its own geometry, as with the radio
    // buttons in groupBox.
    return QStringLiteral("fixed");
}

// Names the owner in the object tree, which need not be where the item is laid out: label_2 sits
// in vboxLayout, but its parent is the widget Result.
QString parentName(QObject *o)
{
    if (auto *w = qobject_cast<QWidget *>(o)) {
        QWidget *p = w->parentWidget();
        // The inner stack is skipped and the tab widget named instead, so the expected table does
        // not depend on the stack's own object name.
        if (p && qobject_cast<QStackedWidget *>(p))
            return QStringLiteral("(stack of) ") + p->parentWidget()->objectName();
        return p ? p->objectName() : QString();
    }
    // A nested layout has the outer layout as its parent, an installed one has the widget:
    // vboxLayout gives hboxLayout, gridLayout gives Dialog.
    return o->parent() ? o->parent()->objectName() : QString();
}

// Gives null for a missing layout, and itemAt() does the same for an index out of range, so
// callers need only one check.
QLayoutItem *itemOf(QLayout *layout, int index)
{
    return layout ? layout->itemAt(index) : nullptr;
}

} // namespace

// Qt Test runs the slots in the order of their declaration, so a test that changes the shared
// window belongs at the end.
class TstMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void tree_data();
    void tree();
    void properties_data();
    void properties();
    void layouts_data();
    void layouts();
    void spacers_data();
    void spacers();
    void fonts_data();
    void fonts();
    void tablePalette();
    void windowSetUp();
    void tabOrder();
    void formConnections_data();
    void formConnections();

private:
    // Created before the window and deleted after it, so it is in force for the window's whole
    // life.
    ConfigDirScope *scope = nullptr;
    dictionary *w = nullptr;
};

void TstMainWindow::initTestCase()
{
    // Has to come before the window is built: automatic connection by slot name only warns when a
    // slot matches no object, and here that warning becomes a failure.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("connectSlotsByName")));
    scope = new ConfigDirScope;
    w = dictionary::instance();
}

void TstMainWindow::cleanupTestCase()
{
    // The window goes first, while the scope around it still exists.
    delete w;
    delete scope;
}

void TstMainWindow::tree_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QString>("placedIn");
    // Each row holds the object name, the exact class, the parent as parentName() writes it and
    // the place as placement() writes it.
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
    // The object name also serves as the row name, so a single object can be checked from the
    // command line.
    for (const auto &r : rows)
        QTest::newRow(r[0]) << QString::fromLatin1(r[0]) << QString::fromLatin1(r[1])
                            << QString::fromLatin1(r[2]) << QString::fromLatin1(r[3]);
}

void TstMainWindow::tree()
{
    QFETCH(QString, name);
    QFETCH(QString, className);
    QFETCH(QString, parent);
    QFETCH(QString, placedIn);
    // Widgets and layouts are both QObjects, so one search covers them. Asking for exactly one hit
    // catches a duplicate name as well as a missing object.
    const QList<QObject *> found = w->findChildren<QObject *>(name);
    QCOMPARE(found.size(), 1);
    QObject *o = found.first();
    // Reads the most derived class, so a QLabel would not pass for a plain QFrame although it
    // inherits from it.
    QCOMPARE(QString::fromLatin1(o->metaObject()->className()), className);
    QCOMPARE(parentName(o), parent);
    QCOMPARE(placement(o), placedIn);
}

void TstMainWindow::properties_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QVariant>("expected");
    // Names the row after object and property, such as "sortDue geometry". The type stored in the
    // value matters, because properties() picks its way of comparing by it.
    auto add = [](const char *name, const char *property, const QVariant &value) {
        QTest::addRow("%s %s", name, property)
                << QString::fromLatin1(name) << QByteArray(property) << value;
    };
    auto text = [](const char *s) { return QVariant(QString::fromUtf8(s)); };

    add("Dialog", "windowTitle", text("Trenivo"));
    // Enum values are passed as int, here and below, which sends them to the integer comparison.
    add("Dialog", "windowModality", int(Qt::ApplicationModal));
    // The height is 23 less than maxSize, so it is written out.
    add("tabWidget", "maximumSize", QSize(maxSize, 16777192));
    add("tabWidget", "currentIndex", 0);
    add("groupBox", "title", text("Testing"));
    add("groupBox", "minimumSize", QSize(103, 0));
    add("groupBox", "maximumSize", QSize(66, 80));
    add("sortAbeceda", "text", text("abecedarian"));
    add("sortAbeceda", "whatsThis", text("Training words are selected abecedarian"));
    // The radio buttons are in no layout, so these rectangles, relative to the group box, are what
    // places them.
    add("sortAbeceda", "geometry", QRect(10, 50, 92, 16));
    add("sortAbeceda", "checked", false);
    add("sortNahodne", "text", text("randomly"));
    add("sortNahodne", "whatsThis", text("Training words are selected randomly"));
    add("sortNahodne", "geometry", QRect(10, 20, 90, 20));
    // Radio buttons with the same parent exclude each other, so only one of the three orders can
    // be checked.
    add("sortNahodne", "checked", true);
    // the due order, below the two others, which keep their places
    add("sortDue", "text", text("due"));
    // sortAbeceda starts at 50 and is 16 high, so this button begins right below it at 66; with
    // its own 14 it ends at 80, the maximum height of the group box.
    add("sortDue", "geometry", QRect(10, 66, 92, 14));
    add("sortDue", "checked", false);
    add("progressButton", "text", text("Progress"));
    add("progressButton", "autoDefault", false);
    add("Result", "title", text("Result"));
    add("Result", "whatsThis", text("Statistics"));
    add("Result", "maximumSize", QSize(maxSize, 80));
    add("Result", "alignment", int(Qt::AlignHCenter));
    add("label_2", "text", text("Correct:"));
    add("vyhodnot", "text", text("0%"));
    add("vyhodnot", "frameShape", int(QFrame::NoFrame));
    add("vyhodnot", "frameShadow", int(QFrame::Raised));
    add("vyhodnot", "alignment", int(Qt::AlignCenter));
    add("typText", "text", text("Incorrect:"));
    add("typText", "frameShadow", int(QFrame::Raised));
    add("typText", "alignment", int(Qt::AlignCenter));
    add("vyhodnotZle", "text", text("0%"));
    add("vyhodnotZle", "contextMenuPolicy", int(Qt::DefaultContextMenu));
    add("vyhodnotZle", "alignment", int(Qt::AlignCenter));
    add("label_3", "text", text("Sum:"));
    add("summ", "text", text("0"));
    add("summ", "alignment", int(Qt::AlignCenter));
    add("groupBox_3", "title", text("Language"));
    add("groupBox_3", "minimumSize", QSize(91, 0));
    add("groupBox_3", "maximumSize", QSize(66, 80));
    add("radioEn", "text", text("en -> sk"));
    add("radioEn", "whatsThis", text("Training from English to Slovak"));
    add("radioEn", "geometry", QRect(10, 50, 75, 21));
    add("radioSk", "text", text("sk -> en"));
    add("radioSk", "whatsThis", text("Training from Slovak to English"));
    add("radioSk", "geometry", QRect(10, 20, 72, 21));
    add("radioSk", "checked", true);
    add("radioSk", "toolTip", text(""));
    add("frame", "frameShape", int(QFrame::Box));
    add("frame", "frameShadow", int(QFrame::Sunken));
    add("showWord", "text", text("Press -> button"));
    add("showWord", "whatsThis", text("Area displayed word"));
    add("showWord", "frameShape", int(QFrame::StyledPanel));
    add("showWord", "frameShadow", int(QFrame::Raised));
    add("showWord", "alignment", int(Qt::AlignCenter));
    add("showWord", "wordWrap", true);
    add("resetButton", "text", text("Reset"));
    add("resetButton", "whatsThis", text("Reset statistics"));
    add("resetButton", "maximumSize", QSize(50, maxSize));
    add("resetButton", "autoDefault", false);
    add("skusajPlay", "text", text("Play"));
    add("skusajPlay", "whatsThis", text("Play viewed word"));
    add("skusajPlay", "minimumSize", QSize(0, 35));
    add("skusajPlay", "maximumSize", QSize(50, 35));
    add("skusajPlay", "autoDefault", false);
    add("skusajPlay", "default", false);
    add("GoButton", "text", text("->"));
    add("GoButton", "whatsThis", text("Go to next word"));
    add("GoButton", "minimumSize", QSize(0, 35));
    add("GoButton", "maximumSize", QSize(50, 35));
    add("GoButton", "autoDefault", false);
    add("lineEdit", "whatsThis", text("Write translation"));
    add("lineEdit", "maximumSize", QSize(maxSize, 50));
    add("lineEdit", "text", text(""));
    add("checkButton", "text", text("Check"));
    add("checkButton", "whatsThis", text("Check Word Corection"));
    add("checkButton", "minimumSize", QSize(50, 35));
    add("checkButton", "maximumSize", QSize(50, 35));
    // Of the five push buttons in the frame this is the only one with autoDefault on. A dialog can
    // let Enter press such a button, so turning it on for the others could take Enter away from
    // Check.
    add("checkButton", "autoDefault", true);
    add("checkButton", "flat", false);
    add("groupBoxPridaj", "title", text("Category"));
    add("groupBoxPridaj", "minimumSize", QSize(90, 60));
    add("groupBoxPridaj", "maximumSize", QSize(90, 60));
    add("groupBoxPridaj", "sizePolicy", QSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed));
    add("radioSlovicka", "text", text("Dictionary"));
    add("radioSlovicka", "geometry", QRect(10, 20, 71, 16));
    add("radioSlovicka", "checked", true);
    add("radioSlovicka", "acceptDrops", false);
    // Compared by shape only, as properties() handles cursors separately.
    add("radioSlovicka", "cursor", QCursor(Qt::ArrowCursor));
    add("radioGramatika", "text", text("Grammer"));
    add("radioGramatika", "geometry", QRect(10, 40, 71, 16));
    add("radioGramatika", "checked", false);
    add("tableWords", "minimumSize", QSize(320, 0));
    add("tableWords", "sizeIncrement", QSize(10, 10));
    add("tableWords", "baseSize", QSize(70, 99));
    add("tableWords", "lineWidth", 0);
    add("tableWords", "midLineWidth", 0);
    // The sum of the Qt edit triggers double click (2), click on a selected cell (4), edit key (8)
    // and any key (16). The one left out is a change of the current cell (1), so moving through
    // the table does not open an editor.
    add("tableWords", "editTriggers", 30);
    add("tableWords", "gridStyle", int(Qt::SolidLine));
    add("tableWords", "cornerButtonEnabled", false);
    add("groupBoxSound", "title", text("Sound"));
    add("groupBoxSound", "minimumSize", QSize(90, 120));
    add("groupBoxSound", "maximumSize", QSize(90, 120));
    add("groupBoxSound", "sizePolicy", QSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed));
    add("SoundLabel", "text", text("no selection"));
    add("SoundLabel", "geometry", QRect(9, 16, 74, 14));
    add("SoundLabel", "minimumSize", QSize(0, 14));
    add("SoundLabel", "maximumSize", QSize(maxSize, 14));
    add("SoundLabel", "alignment", int(Qt::AlignCenter));
    add("delSound", "text", text("Del"));
    add("delSound", "whatsThis", text("Delete selected sound in dictioanry"));
    add("delSound", "geometry", QRect(8, 38, 31, 22));
    add("delSound", "sizePolicy", QSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed));
    add("delSound", "minimumSize", QSize(31, 22));
    // Enter never presses Del, not even while it has the focus
    add("delSound", "autoDefault", false);
    add("delSound", "sizeIncrement", QSize(0, 22));
    add("delSound", "baseSize", QSize(0, 22));
    add("playSound", "text", text("Play"));
    add("playSound", "whatsThis", text("Play selected sound of word"));
    add("playSound", "geometry", QRect(49, 38, 33, 22));
    add("playSound", "sizePolicy", QSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed));
    add("playSound", "minimumSize", QSize(0, 22));
    add("soundButton", "text", text("Select sound"));
    add("soundButton", "whatsThis",
        text("Select word in dictionary and add wav file to dictionary"));
    // This button ends at 62 + 24 = 86 and the download button starts at 88. That one ends at 112,
    // inside the 120 of the group box, so a taller button would need the others moved.
    add("soundButton", "geometry", QRect(8, 62, 74, 24));
    add("soundButton", "baseSize", QSize(0, 23));
    add("soundButtonDownlad", "text", text("Download"));
    add("soundButtonDownlad", "whatsThis",
        text("Make download English pronunciation and Slovak translation"));
    add("soundButtonDownlad", "geometry", QRect(8, 88, 74, 24));
    add("soundButtonDownlad", "maximumSize", QSize(74, 24));
    add("soundButtonDownlad", "baseSize", QSize(0, 22));
    add("PlayWords", "text", text("Start play all"));
    add("PlayWords", "whatsThis", text("Play all words in dictionary from selected row"));
    add("PlayWords", "enabled", true);
    add("PlayWords", "maximumSize", QSize(90, 25));
    add("PlayWords", "sizePolicy", QSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed));
    add("label", "text", text("Searching"));
    add("label", "maximumSize", QSize(90, 14));
    add("label", "midLineWidth", 4);
    add("label", "alignment", int(Qt::AlignCenter));
    add("searchLine", "whatsThis", text("Search for word in dictionary"));
    add("searchLine", "minimumSize", QSize(0, 21));
    add("searchLine", "maximumSize", QSize(90, 21));
    // Two flags joined into one number; dropping the vertical part would make the integer
    // comparison fail.
    add("searchLine", "alignment", int(Qt::AlignLeft | Qt::AlignVCenter));
    add("deleteButton", "text", text("Delete"));
    add("deleteButton", "whatsThis", text("Delete row in dictinary"));
    add("deleteButton", "maximumSize", QSize(55, 23));
    add("addButton", "text", text("Add"));
    add("addButton", "whatsThis", text("Add row to dictionary"));
    add("addButton", "maximumSize", QSize(55, 23));
    add("coding", "minimumSize", QSize(83, 20));
    add("saveButton", "text", text("Save"));
    add("saveButton", "whatsThis", text("Save dictionary"));
    add("saveButton", "maximumSize", QSize(55, 23));
}

void TstMainWindow::properties()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, property);
    QFETCH(QVariant, expected);
    // findChild() searches below the window but never returns the window itself, so its own name
    // needs this special case.
    QObject *o = name == u"Dialog" ? w : w->findChild<QObject *>(name);
    QVERIFY(o);
    const QVariant actual = o->property(property.constData());
    // A property name that does not exist yields an invalid value, so a misspelt row fails here
    // with a clear cause.
    QVERIFY(actual.isValid());
    // An enum property comes back as its own type, which does not equal a plain int as a variant,
    // so both sides are converted first.
    if (expected.metaType().id() == QMetaType::Int)
        QCOMPARE(actual.toInt(), expected.toInt());
    else if (expected.metaType().id() == QMetaType::QCursor)
        QCOMPARE(actual.value<QCursor>().shape(), expected.value<QCursor>().shape());
    else
        QCOMPARE(actual, expected);
}

void TstMainWindow::layouts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("spacing");
    QTest::addColumn<int>("margin");
    // Pairs of spacing and margin: gridLayout2 has 6 between its items and 9 around them. One
    // margin number stands for all four sides.
    const std::pair<const char *, std::pair<int, int>> rows[] = {
            {"gridLayout", {8, 8}},  {"gridLayout1", {8, 8}}, {"gridLayout2", {6, 9}},
            {"hboxLayout", {6, 0}},  {"vboxLayout", {6, 0}},  {"vboxLayout1", {6, 0}},
            {"vboxLayout2", {6, 0}}, {"gridLayout3", {8, 8}}, {"gridLayout4", {8, 8}},
            {"hboxLayout1", {4, 0}},
    };
    for (const auto &r : rows)
        QTest::newRow(r.first) << QString::fromLatin1(r.first) << r.second.first << r.second.second;
}

void TstMainWindow::layouts()
{
    QFETCH(QString, name);
    QFETCH(int, spacing);
    QFETCH(int, margin);
    auto *l = w->findChild<QLayout *>(name);
    QVERIFY(l);
    // A grid keeps two spacings, and its spacing() gives -1 when they differ, so each is compared
    // by itself.
    if (auto *g = qobject_cast<QGridLayout *>(l)) {
        QCOMPARE(g->horizontalSpacing(), spacing);
        QCOMPARE(g->verticalSpacing(), spacing);
    } else {
        QCOMPARE(l->spacing(), spacing);
    }
    QCOMPARE(l->contentsMargins(), QMargins(margin, margin, margin, margin));
}

void TstMainWindow::spacers_data()
{
    QTest::addColumn<QString>("layout");
    // Spacers are not QObjects and have no name to search for. A number from 0 up is the item's
    // index in a box layout; -1 means to look for the only spacer of a grid, whose place is then
    // given in the last column.
    QTest::addColumn<int>("index");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("horizontal");
    QTest::addColumn<int>("vertical");
    QTest::addColumn<QString>("cell");
    // Index 1 lies between the layouts that the tree table puts at box 0 and box 2; the next row
    // fills the gap at 3 in the same way.
    QTest::newRow("hboxLayout 2nd")
            << u"hboxLayout"_qs << 1 << QSize(40, 20) << int(QSizePolicy::Expanding)
            << int(QSizePolicy::Minimum) << QString();
    QTest::newRow("hboxLayout 4th")
            << u"hboxLayout"_qs << 3 << QSize(40, 20) << int(QSizePolicy::Expanding)
            << int(QSizePolicy::Minimum) << QString();
    // The tree table gives the same cell for progressButton, so the button and this 2-pixel spacer
    // share it.
    QTest::newRow("gridLayout3") << u"gridLayout3"_qs << -1 << QSize(20, 2)
                                 << int(QSizePolicy::Minimum) << int(QSizePolicy::Fixed)
                                 << u"1 1 1 1"_qs;
    // Starts in row 5 and spans two rows, so it fills the left column below the search field,
    // beside the end of the table and the row of buttons.
    QTest::newRow("gridLayout4") << u"gridLayout4"_qs << -1 << QSize(20, 51)
                                 << int(QSizePolicy::Minimum) << int(QSizePolicy::Expanding)
                                 << u"5 0 2 1"_qs;
    QTest::newRow("hboxLayout1 2nd")
            << u"hboxLayout1"_qs << 1 << QSize(16, 20) << int(QSizePolicy::Expanding)
            << int(QSizePolicy::Minimum) << QString();
    // Sits at index 3, between addButton and the coding box; saveButton follows the box at index 5
    // with no spacer between them.
    QTest::newRow("hboxLayout1 4th")
            << u"hboxLayout1"_qs << 3 << QSize(16, 20) << int(QSizePolicy::Expanding)
            << int(QSizePolicy::Minimum) << QString();
}

void TstMainWindow::spacers()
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
        // spacerItem() is null for an item that holds a widget or a layout, so a wrong index ends
        // in the check for a null spacer below and not in a crash.
        spacer = itemOf(l, index) ? itemOf(l, index)->spacerItem() : nullptr;
    } else {
        auto *g = qobject_cast<QGridLayout *>(l);
        // The condition on g ends the loop at once if a row with -1 names a layout that is no
        // grid; the null check below then fails the row.
        for (int i = 0; g && i < g->count(); ++i) {
            if (QSpacerItem *s = g->itemAt(i)->spacerItem()) {
                int r, c, rs, cs;
                g->getItemPosition(i, &r, &c, &rs, &cs);
                // The cell is compared inside the loop because the item's index, which
                // getItemPosition() needs, is known only here.
                QCOMPARE(QStringLiteral("%1 %2 %3 %4").arg(r).arg(c).arg(rs).arg(cs), cell);
                // A second spacer in the same grid fails here, since the row could not say which
                // one it means.
                QVERIFY(!spacer);
                spacer = s;
            }
        }
    }
    QVERIFY(spacer);
    QCOMPARE(spacer->sizeHint(), size);
    // The two directions are compared separately, so a failure shows which policy is off.
    QCOMPARE(int(spacer->sizePolicy().horizontalPolicy()), horizontal);
    QCOMPARE(int(spacer->sizePolicy().verticalPolicy()), vertical);
}

void TstMainWindow::fonts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pointSize");
    // Tells whether the font states its weight or merely inherits it. All five have normal weight,
    // but summ is expected not to set it.
    QTest::addColumn<bool>("weightSet");
    QTest::newRow("vyhodnot") << u"vyhodnot"_qs << u"Sans Serif"_qs << 9 << true;
    QTest::newRow("vyhodnotZle") << u"vyhodnotZle"_qs << u"Sans Serif"_qs << 9 << true;
    QTest::newRow("summ") << u"summ"_qs << u"Arial"_qs << 9 << false;
    QTest::newRow("showWord") << u"showWord"_qs << u"Arial"_qs << 16 << true;
    QTest::newRow("lineEdit") << u"lineEdit"_qs << u"MS Shell Dlg"_qs << 14 << true;
}

void TstMainWindow::fonts()
{
    QFETCH(QString, name);
    QFETCH(QString, family);
    QFETCH(int, pointSize);
    QFETCH(bool, weightSet);
    auto *widget = w->findChild<QWidget *>(name);
    QVERIFY(widget);
    const QFont f = widget->font();
    // family() gives the family asked for, not the one the system found, so the test also passes
    // where Arial is not installed.
    QCOMPARE(f.family(), family);
    QCOMPARE(f.pointSize(), pointSize);
    QCOMPARE(f.weight(), QFont::Normal);
    QVERIFY(!f.italic());
    QVERIFY(!f.underline());
    QVERIFY(!f.strikeOut());
    // The mask records which attributes were set explicitly. The weight itself cannot show this,
    // because a font left alone is normal too.
    QCOMPARE(bool(f.resolveMask() & QFont::WeightResolved), weightSet);
}

void TstMainWindow::tablePalette()
{
    const QPalette p = w->ui.tableWords->palette();
    // One colour serves both the active and the inactive state, so the table keeps its look when
    // the window loses focus; only the disabled state has a colour of its own.
    struct Row
    {
        QPalette::ColorRole role;
        QColor active;
        QColor disabled;
    };
    // Most roles are the same when disabled. The text roles turn from black to grey, Base and
    // AlternateBase take the colour of Window, and Highlight gets darker.
    const Row rows[] = {
            {QPalette::WindowText, QColor(0, 0, 0), QColor(106, 108, 114)},
            {QPalette::Button, QColor(212, 217, 228), QColor(212, 217, 228)},
            {QPalette::Light, QColor(255, 255, 255), QColor(255, 255, 255)},
            {QPalette::Midlight, QColor(233, 236, 241), QColor(233, 236, 241)},
            {QPalette::Dark, QColor(106, 108, 114), QColor(106, 108, 114)},
            {QPalette::Mid, QColor(141, 145, 152), QColor(141, 145, 152)},
            {QPalette::Text, QColor(0, 0, 0), QColor(106, 108, 114)},
            {QPalette::BrightText, QColor(255, 255, 255), QColor(255, 255, 255)},
            {QPalette::ButtonText, QColor(0, 0, 0), QColor(106, 108, 114)},
            {QPalette::Base, QColor(255, 255, 255), QColor(212, 217, 228)},
            {QPalette::Window, QColor(212, 217, 228), QColor(212, 217, 228)},
            {QPalette::Shadow, QColor(0, 0, 0), QColor(0, 0, 0)},
            {QPalette::Highlight, QColor(103, 141, 178), QColor(86, 117, 148)},
            {QPalette::HighlightedText, QColor(255, 255, 255), QColor(255, 255, 255)},
            {QPalette::Link, QColor(0, 0, 238), QColor(0, 0, 238)},
            {QPalette::LinkVisited, QColor(82, 24, 139), QColor(82, 24, 139)},
            {QPalette::AlternateBase, QColor(233, 236, 241), QColor(212, 217, 228)},
    };
    for (const Row &r : rows) {
        QCOMPARE(p.brush(QPalette::Active, r.role).color(), r.active);
        QCOMPARE(p.brush(QPalette::Inactive, r.role).color(), r.active);
        QCOMPARE(p.brush(QPalette::Disabled, r.role).color(), r.disabled);
        // A brush can carry a colour and still paint nothing or a pattern, so the style is checked
        // beside it.
        QCOMPARE(p.brush(QPalette::Active, r.role).style(), Qt::SolidPattern);
    }
}

void TstMainWindow::windowSetUp()
{
    QCOMPARE(w->objectName(), u"Dialog"_qs);
    // This is the size before the window is first shown, which holds because formConnections()
    // runs later.
    QCOMPARE(w->size(), QSize(520, 365));
    QCOMPARE(w->ui.tabWidget->count(), 2);
    QCOMPARE(w->ui.tabWidget->tabText(0), u"Training"_qs);
    QCOMPARE(w->ui.tabWidget->tabText(1), u"Add words"_qs);
    // The buddy is the field that gets the focus through the label's shortcut.
    QCOMPARE(w->ui.label->buddy(), w->ui.searchLine);
    // the icon is read from the working directory; without the file there is none
    QVERIFY(!QFile::exists(u"lexik.png"_qs));
    // A QIcon made from a missing file offers no sizes, which is how the absence of the icon
    // shows.
    QVERIFY(w->windowIcon().availableSizes().isEmpty());
    QVERIFY(QFile::copy(QStringLiteral(TRENIVO_SOURCE_DIR "/assets/lexik.png"), u"lexik.png"_qs));
    {
        // The shared window was built before the file existed and stays without an icon, so a
        // second one is needed. The block destroys it before the file is removed again.
        dictionary withIcon;
        QCOMPARE(withIcon.objectName(), u"Dialog"_qs);
        QCOMPARE(withIcon.windowIcon().availableSizes(), QList<QSize>{QSize(128, 128)});
    }
    QFile::remove(u"lexik.png"_qs);

    // a window that already has a name keeps it
    Ui_Dialog form;
    QDialog other;
    other.setObjectName(u"mine"_qs);
    form.setupUi(&other);
    QCOMPARE(other.objectName(), u"mine"_qs);
}

void TstMainWindow::tabOrder()
{
    // Widgets not listed here, such as sortDue and progressButton, are left out of the comparison
    // and may stand anywhere in the chain.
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
    // The focus chain is a ring, so the walk ends when it is back at the start; testing at the end
    // of the loop lets the first widget be recorded too.
    do {
        // The chain also runs through inner parts such as the table's viewport, which are skipped;
        // a name that was already recorded is not added twice.
        if (expected.contains(x->objectName()) && !chain.contains(x->objectName()))
            chain << x->objectName();
        x = x->nextInFocusChain();
    } while (x != start && chain.size() < 200);
    // Compares order and completeness together: a widget missing from the chain makes the list
    // shorter and fails as well.
    QCOMPARE(chain, expected);
}

void TstMainWindow::formConnections_data()
{
    QTest::addColumn<QString>("button");
    // Whether the click also selects the text in the answer field, so that typing replaces it.
    // Every row expects the focus to move there.
    QTest::addColumn<bool>("selects");
    QTest::newRow("Reset") << u"resetButton"_qs << true;
    // This button is checked in a new window; Qt emits clicked() even when a click leaves a radio
    // button's state as it was.
    QTest::newRow("randomly") << u"sortNahodne"_qs << true;
    // The one row that expects the focus without a selection.
    QTest::newRow("abecedarian") << u"sortAbeceda"_qs << false;
    QTest::newRow("due") << u"sortDue"_qs << true;
    QTest::newRow("sk -> en") << u"radioSk"_qs << true;
    QTest::newRow("en -> sk") << u"radioEn"_qs << true;
}

void TstMainWindow::formConnections()
{
    QFETCH(QString, button);
    QFETCH(bool, selects);
    w->show();
    w->activateWindow();
    // A widget reports focus only while its window is active, so the checks below would fail
    // without this wait.
    QVERIFY(QTest::qWaitForWindowActive(w));
    // The answer field is on the first page, and a widget on a hidden page cannot take the focus.
    w->ui.tabWidget->setCurrentIndex(0);
    w->ui.lineEdit->setText(u"slovo"_qs);
    // Starts with text but no selection, so a selection found later must come from the click.
    w->ui.lineEdit->deselect();
    // Puts the focus elsewhere first; otherwise the field might have it already and the check
    // would prove nothing.
    w->ui.GoButton->setFocus();
    auto *b = w->findChild<QAbstractButton *>(button);
    QVERIFY(b);
    b->click();
    // Waits for the focus, in case it moves only after the event loop has run.
    QTRY_VERIFY(w->ui.lineEdit->hasFocus());
    // Compared with the field's present text and not with the word set above, so the row asks only
    // that the whole content is selected.
    if (selects)
        QCOMPARE(w->ui.lineEdit->selectedText(), w->ui.lineEdit->text());
    else
        QVERIFY(!w->ui.lineEdit->hasSelectedText());
}

// Creates a full widget application, which the window needs, in contrast to a test that runs
// without a GUI.
QTEST_MAIN(TstMainWindow)
#include "tst_mainwindow.moc"
