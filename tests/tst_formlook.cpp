// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// How the main window's form looks: the fonts, the table's palette, the
// window's size, tabs and icon.

#include <QDialog>
#include <QFile>
#include <QFont>
#include <QPalette>
#include <QTableWidget>
#include <QTabWidget>
#include <QTest>
#include <QLabel>
#include <QLineEdit>

#include "app/dictionary.h"
#include "formfixture.h"

using namespace TestSupport;

// Compares the look of the main window with fixed values: the fonts of five widgets, the word
// table's colours in each state, and the window's name, size, tabs and icon. The first two read
// the fixture's window without changing it. The set-up test also builds a second window and a bare
// form, and puts an icon file into the working directory for a while, so it depends on that
// directory being free of one at the start.
class TstFormLook : public FormTest
{
    Q_OBJECT

private slots:
    void fonts_data();
    void fonts();
    void tablePalette();
    void windowSetUp();
};

// The last column tells an explicitly set weight from an inherited one: summ has the same normal
// weight as the others but must not have it set itself.
void TstFormLook::fonts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pointSize");
    QTest::addColumn<bool>("weightSet");
    QTest::newRow("vyhodnot") << u"vyhodnot"_qs << u"Sans Serif"_qs << 9 << true;
    QTest::newRow("vyhodnotZle") << u"vyhodnotZle"_qs << u"Sans Serif"_qs << 9 << true;
    QTest::newRow("summ") << u"summ"_qs << u"Arial"_qs << 9 << false;
    QTest::newRow("showWord") << u"showWord"_qs << u"Arial"_qs << 16 << true;
    QTest::newRow("lineEdit") << u"lineEdit"_qs << u"MS Shell Dlg"_qs << 14 << true;
}

void TstFormLook::fonts()
{
    QFETCH(QString, name);
    QFETCH(QString, family);
    QFETCH(int, pointSize);
    QFETCH(bool, weightSet);
    auto *widget = w->findChild<QWidget *>(name);
    QVERIFY(widget);
    const QFont f = widget->font();
    QCOMPARE(f.family(), family);
    QCOMPARE(f.pointSize(), pointSize);
    QCOMPARE(f.weight(), QFont::Normal);
    QVERIFY(!f.italic());
    QVERIFY(!f.underline());
    QVERIFY(!f.strikeOut());
    // The mask records which attributes were set on the font rather than taken from a parent or
    // the default. The weight's value cannot show this, being normal in all five rows.
    QCOMPARE(bool(f.resolveMask() & QFont::WeightResolved), weightSet);
}

// Reads the palette as the table resolves it and checks the listed roles; others, such as the tool
// tip colours, are not compared.
void TstFormLook::tablePalette()
{
    const QPalette p = w->ui.tableWords->palette();
    // Two colours cover three states, because an inactive window must show the same as an active
    // one. Text, for example, is black in both and 106, 108, 114 when disabled.
    struct Row
    {
        QPalette::ColorRole role;
        QColor active;
        QColor disabled;
    };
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
        // A brush has a style besides its colour, and the colour would compare equal even for a
        // brush that paints nothing.
        QCOMPARE(p.brush(QPalette::Active, r.role).style(), Qt::SolidPattern);
    }
}

void TstFormLook::windowSetUp()
{
    QCOMPARE(w->objectName(), u"Dialog"_qs);
    QCOMPARE(w->size(), QSize(520, 365));
    QCOMPARE(w->ui.tabWidget->count(), 2);
    QCOMPARE(w->ui.tabWidget->tabText(0), u"Training"_qs);
    QCOMPARE(w->ui.tabWidget->tabText(1), u"Add words"_qs);
    // The buddy is the widget that gets the focus through the label's shortcut key.
    QCOMPARE(w->ui.label->buddy(), w->ui.searchLine);
    // the icon is read from the working directory; without the file there is none
    QVERIFY(!QFile::exists(u"lexik.png"_qs));
    QVERIFY(w->windowIcon().availableSizes().isEmpty());
    // QFile::copy does not overwrite, so this too relies on the file being absent.
    QVERIFY(QFile::copy(QStringLiteral(TRENIVO_SOURCE_DIR "/assets/lexik.png"), u"lexik.png"_qs));
    {
        // The icon must show in a window built after the copy, hence a second one; the block
        // destroys it before the file is removed.
        dictionary withIcon;
        QCOMPARE(withIcon.objectName(), u"Dialog"_qs);
        QCOMPARE(withIcon.windowIcon().availableSizes(), QList<QSize>{QSize(128, 128)});
    }
    // Leaves the directory as it was found, so that the check for a missing file holds on the next
    // run.
    QFile::remove(u"lexik.png"_qs);

    // a window that already has a name keeps it
    Ui_Dialog form;
    QDialog other;
    // The name has to be set before setupUi, which is the call under test here.
    other.setObjectName(u"mine"_qs);
    form.setupUi(&other);
    QCOMPARE(other.objectName(), u"mine"_qs);
}

QTEST_MAIN(TstFormLook)
#include "tst_formlook.moc"
