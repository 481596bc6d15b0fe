// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Every text of the two windows fits its widget: on a real X server with the
// installed fonts and the fonts the program chooses, the room that the style
// gives each label, button, radio button, check box, group-box title and tab
// holds its text. The windows keep the sizes their forms give them. The
// pages are also saved as pictures ("<window>-<page>.png" in the working
// directory) for a look.
//
// TRENIVO_TEST_LANGUAGE=sk runs it with the Slovak interface, which must then
// be the one shown.

#include <QApplication>
#include <QCheckBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <memory>

#include "app/dictionary.h"
#include "app/fonts.h"
#include "app/translations.h"
#include "lookup/httpwindow.h"
#include "testsupport.h"
#include "xvfbdisplay.h"

using namespace TestSupport;

namespace {

// Puts the measured need beside the available room, so a failed row tells how many pixels are
// missing; "needs 96 x 15, has 90 x 17" means the text is 6 pixels too wide.
QString describe(const QSize &need, const QRect &room)
{
    return QStringLiteral("needs %1 x %2, has %3 x %4")
            .arg(need.width())
            .arg(need.height())
            .arg(room.width())
            .arg(room.height());
}

// Measures with the widget's own font. The default flag leaves out the "&" that marks a shortcut
// letter, so "&Add" is measured as "Add"; callers whose text shows "&" as it stands must pass
// other flags.
QSize textSize(const QWidget *w, const QString &text, int flags = Qt::TextShowMnemonic)
{
    return w->fontMetrics().size(flags, text);
}

// Builds the style option from the button's public getters. The style works out the contents
// rectangle from this option, so a property left out here could give a room that differs from the
// one used when the button is painted.
QStyleOptionButton buttonOption(const QAbstractButton *b)
{
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = b->text();
    opt.icon = b->icon();
    opt.iconSize = b->iconSize();
    if (auto *push = qobject_cast<const QPushButton *>(b)) {
        // A style may keep extra space around default and auto-default buttons, which makes the
        // room for the text smaller.
        if (push->isDefault())
            opt.features |= QStyleOptionButton::DefaultButton;
        if (push->autoDefault())
            opt.features |= QStyleOptionButton::AutoDefaultButton;
        if (push->isFlat())
            opt.features |= QStyleOptionButton::Flat;
    }
    opt.state |= b->isChecked() ? QStyle::State_On : QStyle::State_Off;
    return opt;
}

// Where the style draws the text of `w`, and the size of the text there; an
// empty room means `w` shows no text of its own.
struct Fit
{
    QSize need;
    QRect room;
};

// Asks the style for the same rectangles it uses for painting, instead of guessing margins. Each
// supported class has its own branch, because the room comes from a different query for each. The
// result holds for the widget's present size, so the widget must be shown and laid out before the
// call.
Fit textFit(QWidget *w)
{
    QStyle *style = w->style();
    if (auto *label = qobject_cast<QLabel *>(w)) {
        if (label->text().isEmpty())
            return {};
        // The contents rectangle already leaves out the frame; the label's own margin is then
        // taken off on all four sides, so a margin of 2 costs 4 pixels in width and in height.
        QRect room = label->contentsRect();
        const int m = label->margin();
        room.adjust(m, m, -m, -m);
        // Wrapped text is laid out in the real width with practically unlimited height, so the
        // height shows how many lines it needs. Lines break between words only, so a single word
        // longer than the room still shows up as too wide.
        if (label->wordWrap()) {
            const QRect r = label->fontMetrics().boundingRect(
                    QRect(0, 0, room.width(), 100000), int(label->alignment()) | Qt::TextWordWrap,
                    label->text());
            return {r.size(), room};
        }
        // Measured as one line, with "&" counted as a drawn character, unlike the button texts.
        return {textSize(label, label->text(), Qt::TextSingleLine), room};
    }
    if (auto *radio = qobject_cast<QRadioButton *>(w)) {
        const QStyleOptionButton opt = buttonOption(radio);
        QRect room = style->subElementRect(QStyle::SE_RadioButtonContents, &opt, radio);
        // The style may return a rectangle that reaches past the widget. What lies outside is
        // clipped, so only the part inside the radio button counts as room.
        return {textSize(radio, radio->text()), room & radio->rect()};
    }
    if (auto *check = qobject_cast<QCheckBox *>(w)) {
        const QStyleOptionButton opt = buttonOption(check);
        QRect room = style->subElementRect(QStyle::SE_CheckBoxContents, &opt, check);
        return {textSize(check, check->text()), room & check->rect()};
    }
    if (auto *push = qobject_cast<QPushButton *>(w)) {
        if (push->text().isEmpty())
            return {};
        const QStyleOptionButton opt = buttonOption(push);
        const QRect room = style->subElementRect(QStyle::SE_PushButtonContents, &opt, push);
        return {textSize(push, push->text()), room};
    }
    if (auto *box = qobject_cast<QGroupBox *>(w)) {
        if (box->title().isEmpty())
            return {};
        // The label's place depends on these fields, above all on the alignment and the listed
        // subcontrols, so they are filled in before the style is asked.
        QStyleOptionGroupBox opt;
        opt.initFrom(box);
        opt.text = box->title();
        opt.lineWidth = 1;
        opt.midLineWidth = 0;
        opt.textAlignment = box->alignment();
        opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        // A checkable box draws its indicator beside the title, and the style moves the label
        // aside only if the check box is among the subcontrols.
        if (box->isCheckable()) {
            opt.subControls |= QStyle::SC_GroupBoxCheckBox;
            opt.state |= box->isChecked() ? QStyle::State_On : QStyle::State_Off;
        }
        const QRect label =
                style->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, box);
        // the title fits when the style's place for it lies inside the box and holds it
        const QSize need = textSize(box, box->title());
        // The style may size the label rectangle from the title itself, so a long title could
        // match its own rectangle and still run out of the box. The far edge is then reported as
        // the need: a label at x 8 and 120 wide has right() 127 and needs 128 pixels, too many for
        // a box 100 wide.
        if (!box->rect().contains(label))
            return {QSize(label.right() + 1, label.bottom() + 1), box->rect()};
        return {need, label};
    }
    if (auto *spin = qobject_cast<QSpinBox *>(w)) {
        // the widest number it takes must show whole in its edit field
        const QLineEdit *edit = spin->findChild<QLineEdit *>();
        // fill() keeps the length and replaces every digit, so a maximum of 1000 is measured as
        // "8888". This stands for any number of that length, not only for the maximum.
        const QString widest = QString::number(spin->maximum()).fill(QLatin1Char('8'));
        QRect room = edit->contentsRect();
        const QMargins tm = edit->textMargins();
        room.adjust(tm.left() + 2, tm.top(), -(tm.right() + 2), -tm.bottom()); // the edit's margin
        return {QSize(edit->fontMetrics().horizontalAdvance(widest) + 1,
                      edit->fontMetrics().height()),
                room};
    }
    return {};
}

// Compares sizes only, not positions; a text exactly as large as its room still fits.
bool fits(const Fit &f)
{
    return f.need.width() <= f.room.width() && f.need.height() <= f.room.height();
}

// The object name stays the same in both languages, unlike the tab's caption, so it can serve in a
// file name.
QString pageName(const QTabWidget *tabs, int i)
{
    return tabs->widget(i)->objectName();
}

} // namespace

// Both windows are built once in initTestCase and shared by all the tests, which Qt Test runs in
// the order they are declared. A test that changes a window must therefore leave it usable for the
// next one. The data functions run after initTestCase, so they can walk the live windows to make
// their rows. The measuring itself is done by textFit and judged by fits.
class TstTextsFit : public QObject
{
    Q_OBJECT

private:
    // Made before the windows and kept until this object is destroyed, which is after
    // cleanupTestCase has taken both windows down.
    std::unique_ptr<ConfigDirScope> scope;
    // Not owned: the main window deletes itself when closed, and QPointer then turns null, which
    // cleanupTestCase waits for.
    QPointer<dictionary> window;
    std::unique_ptr<HttpWindow> download;
    bool slovak = false;

    // Every name other than "Dialog" gives the download window, so a mistyped window name in a row
    // is not noticed here.
    QWidget *windowNamed(const QString &name)
    {
        return name == QLatin1String("Dialog") ? static_cast<QWidget *>(window.data())
                                               : download.get();
    }

    // shows the page of the main window that holds `w`
    void showPageOf(QWidget *w)
    {
        // A widget on a page that is not current is not visible, so its page is brought to the
        // front before it is measured. For a widget outside the tabs the current page stays as it
        // is.
        QTabWidget *tabs = window->ui.tabWidget;
        for (int i = 0; i < tabs->count(); ++i) {
            if (tabs->widget(i)->isAncestorOf(w))
                tabs->setCurrentIndex(i);
        }
        // Lets the pending show and layout events run, so that the geometry is final when the
        // caller measures.
        QApplication::processEvents();
    }

private slots:
    void initTestCase()
    {
        // Only the exact value "sk" selects Slovak; an unset variable or another spelling means
        // the English run.
        slovak = qgetenv("TRENIVO_TEST_LANGUAGE") == "sk";
        // The translation and the fonts must be in place before the windows are built, because the
        // forms take their texts and fonts during construction. The returned value has to agree
        // with the language asked for.
        QCOMPARE(installTranslations(), slovak);
        useFormFonts();
        // QFontInfo reports the font really used, not the one requested, so this stops the run
        // where the font is not installed and the measurements would mean little.
        QCOMPARE(QFontInfo(QApplication::font()).family(), QStringLiteral("Liberation Sans"));

        scope = std::make_unique<ConfigDirScope>();
        window = new dictionary;
        window->move(0, 0);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        download = std::make_unique<HttpWindow>();
        // The main window is 520 pixels wide from x 0, so a start at 560 keeps the two windows
        // apart.
        download->move(560, 0);
        download->show();
        QVERIFY(QTest::qWaitForWindowExposed(download.get()));
        // the interface shown is the one asked for
        QCOMPARE(window->ui.tabWidget->tabText(0),
                 slovak ? QStringLiteral("Tréning") : QStringLiteral("Training"));
        QCOMPARE(download->ui.quitButton->text(),
                 slovak ? QStringLiteral("Zavrieť") : QStringLiteral("Quit"));
    }

    void cleanupTestCase()
    {
        download.reset();
        if (window)
            window->close(); // deletes itself
        // The deletion may happen only once the event loop runs, so the check is repeated while
        // events are processed. If initTestCase stopped before making the window, the pointer is
        // already null and this passes at once.
        QTRY_VERIFY(window.isNull());
    }

    // the windows keep the sizes their forms give them
    void windowSizes()
    {
        // Guards the meaning of the fit tests: a text that fits only because its window grew would
        // pass there, but fails here.
        QCOMPARE(window->size(), QSize(520, 365));
        QCOMPARE(download->size(), QSize(235, 146));
    }

    // the form's fonts keep their families and sizes; a missing family is
    // drawn with Liberation Sans, like the texts without a font of their own
    void formFonts_data()
    {
        QTest::addColumn<QString>("objectName");
        QTest::addColumn<QString>("family");
        // The values in the rows must have exactly the column's type, so whole sizes are written
        // as 9.0 and not as 9.
        QTest::addColumn<qreal>("pointSize");
        QTest::newRow("vyhodnot") << u"vyhodnot"_qs << u"Sans Serif"_qs << 9.0;
        QTest::newRow("vyhodnotZle") << u"vyhodnotZle"_qs << u"Sans Serif"_qs << 9.0;
        QTest::newRow("summ") << u"summ"_qs << u"Arial"_qs << 9.0;
        QTest::newRow("showWord") << u"showWord"_qs << u"Arial"_qs << 16.0;
        QTest::newRow("lineEdit") << u"lineEdit"_qs << u"MS Shell Dlg"_qs << 14.0;
        QTest::newRow("label_2") << u"label_2"_qs << u"Liberation Sans"_qs << 7.5;
    }

    void formFonts()
    {
        QFETCH(QString, objectName);
        QFETCH(QString, family);
        QFETCH(qreal, pointSize);
        auto *w = window->findChild<QWidget *>(objectName);
        QVERIFY(w);
        // font() gives the family that was requested, even where it is not installed; the
        // QFontInfo check below gives the one it resolves to. For lineEdit these are "MS Shell
        // Dlg" and "Liberation Sans".
        QCOMPARE(w->font().family(), family);
        QCOMPARE(w->font().pointSizeF(), pointSize);
        QCOMPARE(QFontInfo(w->font()).family(), u"Liberation Sans"_qs);
    }

    void textFits_data()
    {
        QTest::addColumn<QString>("windowName");
        QTest::addColumn<QString>("objectName");
        // The rows come from the widgets themselves, so a named label or button added to a form is
        // tested without a change here.
        for (QWidget *top :
             {static_cast<QWidget *>(window.data()), static_cast<QWidget *>(download.get())}) {
            const QList<QWidget *> widgets = top->findChildren<QWidget *>();
            for (QWidget *w : widgets) {
                // the tab bar's own scroll buttons are no part of the form
                if (w->objectName().isEmpty() || w->window() != top
                    || qobject_cast<QTabBar *>(w->parentWidget()))
                    continue;
                if (!qobject_cast<QLabel *>(w) && !qobject_cast<QAbstractButton *>(w)
                    && !qobject_cast<QGroupBox *>(w) && !qobject_cast<QSpinBox *>(w))
                    continue;
                // The test finds the widget again by these two names, which is why widgets without
                // a name are passed over above.
                const QString row = top->objectName() + QLatin1Char('/') + w->objectName();
                QTest::newRow(qPrintable(row)) << top->objectName() << w->objectName();
            }
        }
    }

    void textFits()
    {
        QFETCH(QString, windowName);
        QFETCH(QString, objectName);
        QWidget *top = windowNamed(windowName);
        QVERIFY(top);
        auto *w = top->findChild<QWidget *>(objectName);
        QVERIFY(w);
        if (top == window)
            showPageOf(w);
        // A hidden widget may never have been laid out, and its size would say nothing about the
        // room a user sees.
        QVERIFY2(w->isVisible(), "the widget is not shown");
        const Fit f = textFit(w);
        if (f.room.isNull() && f.need.isNull())
            QSKIP("no text of its own");
        QVERIFY2(fits(f), qPrintable(describe(f.need, f.room)));
    }

    // the texts the program sets while it runs fit the widgets that show them,
    // and under the Slovak interface they are Slovak
    void runtimeTextFits_data()
    {
        QTest::addColumn<QString>("windowName");
        QTest::addColumn<QString>("objectName");
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("source");
        const auto row = [](const char *win, const char *widget, const char *context,
                            const char *source) {
            // The source text is passed as an argument and not as the format, so the "%1" in one
            // of the rows does no harm.
            QTest::addRow("%s/%s %s", win, widget, source)
                    << QString::fromLatin1(win) << QString::fromLatin1(widget)
                    << QString::fromLatin1(context) << QString::fromLatin1(source);
        };
        row("Dialog", "SoundLabel", "dictionary", "no selection");
        row("Dialog", "SoundLabel", "dictionary", "available");
        row("Dialog", "SoundLabel", "dictionary", "no sound");
        row("Dialog", "PlayWords", "dictionary", "Start play all");
        row("Dialog", "PlayWords", "dictionary", "Stop play all");
        row("Dialog", "showWord", "dictionary", "Dictionary is empty");
        // The texts must match the program's source strings letter for letter, odd spellings
        // included. translate() returns an unknown text unchanged, which the Slovak run reports as
        // not translated, while the English run would not notice.
        for (const char *status :
             {"Downloading ...", "Download false!", "Downlading wav file...", "Finding wav file...",
              "Download canceled.", "Download wav file finished.", "Found wav url.",
              "word not found", "Finding new url.", "Using proxy %1"})
            row("DowDialog", "statusLabel", "HttpWindow", status);
    }

    void runtimeTextFits()
    {
        QFETCH(QString, windowName);
        QFETCH(QString, objectName);
        QFETCH(QString, context);
        QFETCH(QString, source);
        QWidget *top = windowNamed(windowName);
        auto *w = top->findChild<QWidget *>(objectName);
        QVERIFY(w);
        if (top == window)
            showPageOf(w);
        QString text = QCoreApplication::translate(qPrintable(context), qPrintable(source));
        if (slovak)
            QVERIFY2(text != source, "not translated");
        // arg() on a text without a marker would only print a warning, so it is called just for
        // texts that have one.
        if (text.contains(QLatin1String("%1"))) // the proxy host the dialog offers
            text = text.arg(download->ui.proxyName->text());
        const QString before = w->property("text").toString();
        // The "text" property serves labels and buttons alike. No events are processed between
        // this and the measuring, so the new text is judged in the geometry the widget already
        // had.
        w->setProperty("text", text);
        const Fit f = textFit(w);
        // Put back before the check, because a failing QVERIFY2 leaves the function at once and
        // later tests would see the wrong text.
        w->setProperty("text", before);
        QVERIFY2(fits(f), qPrintable(text + QLatin1String(": ") + describe(f.need, f.room)));
    }

    void tabsFit_data()
    {
        QTest::addColumn<int>("index");
        // One row for each page of the main window; a new page needs a row of its own.
        QTest::newRow("tab") << 0;
        QTest::newRow("tab1") << 1;
    }

    void tabsFit()
    {
        QFETCH(int, index);
        QTabBar *bar = window->ui.tabWidget->tabBar();
        QStyleOptionTab opt;
        opt.initFrom(bar);
        // initFrom() has set the rectangle to the whole bar, so it must be replaced after that
        // call, or the room would be that of the bar and not of one tab.
        opt.rect = bar->tabRect(index);
        opt.text = bar->tabText(index);
        opt.shape = bar->shape();
        const QRect room = bar->style()->subElementRect(QStyle::SE_TabBarTabText, &opt, bar);
        const QSize need = bar->fontMetrics().size(Qt::TextShowMnemonic, opt.text);
        QVERIFY2(need.width() <= room.width() && need.height() <= room.height(),
                 qPrintable(describe(need, room)));
        // and the tabs are not squeezed or elided
        QVERIFY(bar->sizeHint().width() <= bar->width());
    }

    // pictures of both pages and of the download dialog
    void pictures()
    {
        // Keeps the pictures of the two languages apart when both runs use the same directory: a
        // page named "tab" gives Dialog-tab.png and Dialog-tab-sk.png.
        const QString suffix = slovak ? QStringLiteral("-sk") : QString();
        QTabWidget *tabs = window->ui.tabWidget;
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            // The new page must be laid out before it is grabbed.
            QApplication::processEvents();
            const QString name = QStringLiteral("Dialog-%1%2.png").arg(pageName(tabs, i), suffix);
            QVERIFY(window->grab().save(name));
        }
        tabs->setCurrentIndex(0);
        QVERIFY(download->grab().save(QStringLiteral("DowDialog%1.png").arg(suffix)));
    }
};

int main(int argc, char **argv)
{
    XvfbDisplay xvfb; // outlives the application
    // QApplication connects to the display in its constructor, so the server has to be running
    // first. Without one the program ends with an error instead of passing with nothing tested.
    if (!xvfb.start()) {
        fprintf(stderr, "tst_textsfit: %s\n", qPrintable(xvfb.error()));
        return 1;
    }
    QApplication app(argc, argv);
    // Declared after the application, so it is destroyed before it, together with any widget it
    // still owns.
    TstTextsFit test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_textsfit.moc"
