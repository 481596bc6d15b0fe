// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The properties the main window's form gives its widgets: texts, What's
// This, sizes, geometry, alignment, states.

#include <QCursor>
#include <QFrame>
#include <QRect>
#include <QSizePolicy>
#include <QTest>

#include "app/dictionary.h"
#include "formfixture.h"

using namespace TestSupport;

namespace {

// Reads back, property by property, what the form has set on the main window's widgets and
// compares it with a table of expected values. Helper functions fill the table, one group of
// widgets each, and Qt Test then runs one check per row: it finds the object by name, reads the
// property through Qt's property system and picks a comparison by the type of the expected value.
// Object and property names are plain strings, so a widget renamed in the form still compiles here
// and fails only when its rows run. Texts and sizes must match exactly, so a change to the form
// needs the same change in its row.
const int maxSize = 16777215;

// One row of properties_data: the object, the property and its value.
void add(const char *name, const char *property, const QVariant &value)
{
    // The tag joins object and property, for example "groupBox title", so a failure names its row.
    // The three values must be streamed in the order and with the exact types of the columns that
    // properties_data() declares, which is why the names are converted to QString and QByteArray
    // here.
    QTest::addRow("%s %s", name, property)
            << QString::fromLatin1(name) << QByteArray(property) << value;
}

QVariant text(const char *s)
{
    // Builds the QString explicitly, so the expected value has the same type as a text property
    // and the two can be compared as variants.
    return QVariant(QString::fromUtf8(s));
}

// The window, its tabs and the order of the training words.
void addOrderRows()
{
    // "Dialog" is the one name that properties() does not look up among the children.
    add("Dialog", "windowTitle", text("Trenivo"));
    // Enum values are cast to int throughout the table; this sends them to the integer comparison
    // in properties().
    add("Dialog", "windowModality", int(Qt::ApplicationModal));
    // Only the width is at maxSize; the height is 23 less, so the constant cannot replace both
    // numbers.
    add("tabWidget", "maximumSize", QSize(maxSize, 16777192));
    add("tabWidget", "currentIndex", 0);
    add("groupBox", "title", text("Testing"));
    add("groupBox", "minimumSize", QSize(103, 0));
    add("groupBox", "maximumSize", QSize(66, 80));
    add("sortAbeceda", "text", text("abecedarian"));
    add("sortAbeceda", "whatsThis", text("Training words are selected abecedarian"));
    add("sortAbeceda", "geometry", QRect(10, 50, 92, 16));
    add("sortAbeceda", "checked", false);
    add("sortNahodne", "text", text("randomly"));
    add("sortNahodne", "whatsThis", text("Training words are selected randomly"));
    add("sortNahodne", "geometry", QRect(10, 20, 90, 20));
    add("sortNahodne", "checked", true);
    // the due order, below the two others, which keep their places
    add("sortDue", "text", text("due"));
    // The button starts at y 66, just where sortAbeceda ends (50 + 16), and ends at 80 (66 + 14),
    // which equals the maximum height expected of groupBox. A taller button or a lower start would
    // go past that.
    add("sortDue", "geometry", QRect(10, 66, 92, 14));
    add("sortDue", "checked", false);
    add("progressButton", "text", text("Progress"));
    // A push button in a QDialog is autoDefault unless told otherwise, and Enter can then press
    // it. The false has to be set in the form, and this row notices if it gets lost.
    add("progressButton", "autoDefault", false);
}

// The result box with its counts.
void addResultRows()
{
    add("Result", "title", text("Result"));
    add("Result", "whatsThis", text("Statistics"));
    add("Result", "maximumSize", QSize(maxSize, 80));
    // AlignHCenter is 4, while the AlignCenter expected of the counts below is 132 (4 + 128 for
    // the vertical part). The numbers are compared exactly, so one cannot stand in for the other.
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
}

// The direction, the word shown, the answer and the buttons beside them.
void addDrillRows()
{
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
    // Together with the minimum height of 35 this fixes the height, while the width may still
    // shrink below 50.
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
    // Unlike the other buttons of this group with an autoDefault row, this one is expected to
    // answer to Enter.
    add("checkButton", "autoDefault", true);
    add("checkButton", "flat", false);
}

// The category and the table of words.
void addListRows()
{
    add("groupBoxPridaj", "title", text("Category"));
    add("groupBoxPridaj", "minimumSize", QSize(90, 60));
    add("groupBoxPridaj", "maximumSize", QSize(90, 60));
    // Equality of size policies also covers the stretch factors and the height-for-width flag, so
    // this row expects those at their defaults too.
    add("groupBoxPridaj", "sizePolicy", QSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed));
    add("radioSlovicka", "text", text("Dictionary"));
    add("radioSlovicka", "geometry", QRect(10, 20, 71, 16));
    add("radioSlovicka", "checked", true);
    add("radioSlovicka", "acceptDrops", false);
    add("radioSlovicka", "cursor", QCursor(Qt::ArrowCursor));
    add("radioGramatika", "text", text("Grammer"));
    add("radioGramatika", "geometry", QRect(10, 40, 71, 16));
    add("radioGramatika", "checked", false);
    add("tableWords", "minimumSize", QSize(320, 0));
    add("tableWords", "sizeIncrement", QSize(10, 10));
    add("tableWords", "baseSize", QSize(70, 99));
    add("tableWords", "lineWidth", 0);
    add("tableWords", "midLineWidth", 0);
    // A sum of QAbstractItemView edit triggers: DoubleClicked 2, SelectedClicked 4, EditKeyPressed
    // 8 and AnyKeyPressed 16. CurrentChanged, 1, is left out, so merely moving to another cell
    // opens no editor.
    add("tableWords", "editTriggers", 30);
    add("tableWords", "gridStyle", int(Qt::SolidLine));
    add("tableWords", "cornerButtonEnabled", false);
}

// The sound box and play-all.
void addSoundRows()
{
    add("groupBoxSound", "title", text("Sound"));
    add("groupBoxSound", "minimumSize", QSize(90, 120));
    // Equal to the minimum size, so the box cannot be resized and the fixed positions of the
    // widgets below keep their room.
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
    // The positions fit together: delSound and playSound end at y 60 (38 + 22), this button runs
    // from 62 to 86 and soundButtonDownlad from 88 to 112, leaving gaps of 2. On the right,
    // playSound (49 + 33) and this button (8 + 74) both end at x 82.
    add("soundButton", "geometry", QRect(8, 62, 74, 24));
    add("soundButton", "baseSize", QSize(0, 23));
    add("soundButtonDownlad", "text", text("Download"));
    add("soundButtonDownlad", "whatsThis",
        text("Make download English pronunciation and Slovak translation"));
    add("soundButtonDownlad", "geometry", QRect(8, 88, 74, 24));
    // The same size as in the geometry row above. Qt clamps a widget's size to its maximum, so a
    // smaller maximum in the form would break both rows.
    add("soundButtonDownlad", "maximumSize", QSize(74, 24));
    add("soundButtonDownlad", "baseSize", QSize(0, 22));
    add("PlayWords", "text", text("Start play all"));
    add("PlayWords", "whatsThis", text("Play all words in dictionary from selected row"));
    add("PlayWords", "enabled", true);
    add("PlayWords", "maximumSize", QSize(90, 25));
    add("PlayWords", "sizePolicy", QSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed));
}

// The search and the buttons below the table.
void addSearchRows()
{
    add("label", "text", text("Searching"));
    add("label", "maximumSize", QSize(90, 14));
    add("label", "midLineWidth", 4);
    add("label", "alignment", int(Qt::AlignCenter));
    add("searchLine", "whatsThis", text("Search for word in dictionary"));
    add("searchLine", "minimumSize", QSize(0, 21));
    add("searchLine", "maximumSize", QSize(90, 21));
    // Two flags in one number, 1 + 128 = 129; both must be set for the row to pass.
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

} // namespace

// Brings only the table and its check; everything else comes from FormTest.
class TstFormProperties : public FormTest
{
    Q_OBJECT

private slots:
    // Qt Test pairs the two slots by name: the one ending in _data fills the table and is not run
    // as a test itself. Renaming one means renaming the other.
    void properties_data();
    void properties();
};

void TstFormProperties::properties_data()
{
    // The columns must exist before the first row is added. Their names are the ones QFETCH asks
    // for in properties().
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QVariant>("expected");
    addOrderRows();
    addResultRows();
    addDrillRows();
    addListRows();
    addSoundRows();
    addSearchRows();
}

void TstFormProperties::properties()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, property);
    QFETCH(QVariant, expected);
    // findChild() searches the descendants only and would not find the window itself, hence the
    // special case. For the rest it searches at every depth.
    QObject *o = name == u"Dialog" ? w : w->findChild<QObject *>(name);
    // An unknown name gives null; the check ends this row before the pointer is used, and the
    // other rows still run.
    QVERIFY(o);
    const QVariant actual = o->property(property.constData());
    // An unknown property gives an invalid variant, whose toInt() is 0. Without this check a
    // misspelt property with an expected 0, as in the lineWidth row, would pass.
    QVERIFY(actual.isValid());
    // The expected type decides, not the actual one: enum and flag properties may come back as
    // their own type, so both sides are reduced to int. Cursors are compared by shape alone.
    // Booleans, texts, sizes, rectangles and size policies are compared as whole variants.
    if (expected.metaType().id() == QMetaType::Int)
        QCOMPARE(actual.toInt(), expected.toInt());
    else if (expected.metaType().id() == QMetaType::QCursor)
        QCOMPARE(actual.value<QCursor>().shape(), expected.value<QCursor>().shape());
    else
        QCOMPARE(actual, expected);
}

// Supplies main() with the application object that widgets need. The moc include has to follow
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TstFormProperties)
#include "tst_formproperties.moc"
