// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The interface language follows the locale: the main texts of both windows
// under the locale of the run, with the translations loaded as the program
// loads them. Run under C.UTF-8 and under en_US.UTF-8 with
// TRENIVO_TEST_LANGUAGE=en (every text as written), and under sk_SK.UTF-8 with
// TRENIVO_TEST_LANGUAGE=sk (the Slovak interface, Qt's own texts in Slovak
// too, the texts the program shows as they are unchanged).

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <memory>

#include "app/dictionary.h"
#include "app/translations.h"
#include "lookup/httpwindow.h"
#include "testsupport.h"

using namespace TestSupport;

namespace {

// "" is the window title, "tabWidget[1]" a tab title, "name" the text or
// title of the widget, "name?" its what's-this text.
QString textAt(QWidget *top, const QString &where)
{
    if (where.isEmpty())
        return top->windowTitle();
    if (where.startsWith(QLatin1String("tabWidget["))) {
        auto *tabs = top->findChild<QTabWidget *>(QStringLiteral("tabWidget"));
        return tabs ? tabs->tabText(where.mid(10, 1).toInt()) : QStringLiteral("<no tabs>");
    }
    const bool whatsThis = where.endsWith(QLatin1Char('?'));
    const QString name = whatsThis ? where.chopped(1) : where;
    auto *w = top->findChild<QWidget *>(name);
    if (!w)
        return QStringLiteral("<no widget ") + name + QLatin1Char('>');
    if (whatsThis)
        return w->whatsThis();
    if (auto *label = qobject_cast<QLabel *>(w))
        return label->text();
    if (auto *button = qobject_cast<QAbstractButton *>(w))
        return button->text();
    if (auto *box = qobject_cast<QGroupBox *>(w))
        return box->title();
    return QStringLiteral("<no text>");
}

} // namespace

class TstInterfaceLanguage : public QObject
{
    Q_OBJECT

private:
    bool slovak = false;
    std::unique_ptr<ConfigDirScope> scope;
    std::unique_ptr<dictionary> window;
    std::unique_ptr<HttpWindow> download;

private slots:
    void initTestCase()
    {
        const QByteArray language = qgetenv("TRENIVO_TEST_LANGUAGE");
        slovak = language == "sk";
        QCOMPARE(QLocale::system().language(), slovak             ? QLocale::Slovak
                                               : language == "en" ? QLocale::English
                                                                  : QLocale::C);
        QCOMPARE(installTranslations(), slovak);
        scope = std::make_unique<ConfigDirScope>();
        window = std::make_unique<dictionary>();
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        download = std::make_unique<HttpWindow>();
    }

    void cleanupTestCase()
    {
        download.reset();
        window.reset();
    }

    void texts_data()
    {
        QTest::addColumn<QString>("windowName");
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("slovakText");
        const auto row = [](const char *win, const char *where, const char *en, const char *sk) {
            QTest::addRow("%s %s", win, where)
                    << QString::fromLatin1(win) << QString::fromLatin1(where)
                    << QString::fromUtf8(en) << QString::fromUtf8(sk);
        };
        row("Dialog", "", "Trenivo", "Trenivo");
        row("Dialog", "tabWidget[0]", "Training", "Tréning");
        row("Dialog", "tabWidget[1]", "Add words", "Pridať slová");
        row("Dialog", "groupBox", "Testing", "Skúšanie");
        row("Dialog", "sortNahodne", "randomly", "náhodne");
        row("Dialog", "sortAbeceda", "abecedarian", "abecedne");
        row("Dialog", "sortAbeceda?", "Training words are selected abecedarian",
            "Slová na tréning sa vyberajú podľa abecedy");
        row("Dialog", "Result", "Result", "Výsledok");
        row("Dialog", "label_2", "Correct:", "Správne:");
        row("Dialog", "typText", "Incorrect:", "Nesprávne:");
        row("Dialog", "label_3", "Sum:", "Spolu:");
        row("Dialog", "vyhodnot", "0%", "0%");
        row("Dialog", "summ", "0", "0");
        row("Dialog", "groupBox_3", "Language", "Jazyk");
        row("Dialog", "radioSk", "sk -> en", "sk -> en");
        row("Dialog", "radioEn?", "Training from English to Slovak",
            "Tréning z angličtiny do slovenčiny");
        row("Dialog", "showWord", "Press -> button", "Stlačte tlačidlo ->");
        row("Dialog", "resetButton", "Reset", "Nulovať");
        row("Dialog", "skusajPlay", "Play", "Hraj");
        row("Dialog", "GoButton", "->", "->");
        row("Dialog", "checkButton", "Check", "Overiť");
        row("Dialog", "lineEdit?", "Write translation", "Napíšte preklad");
        row("Dialog", "groupBoxPridaj", "Category", "Kategória");
        row("Dialog", "radioSlovicka", "Dictionary", "Slovník");
        row("Dialog", "radioGramatika", "Grammer", "Gramatika");
        row("Dialog", "groupBoxSound", "Sound", "Zvuk");
        // set again as it is by the program later, so it stays as it is
        row("Dialog", "SoundLabel", "no selection", "no selection");
        row("Dialog", "delSound", "Del", "Zmaž");
        row("Dialog", "playSound", "Play", "Hraj");
        row("Dialog", "soundButton", "Select sound", "Vybrať zvuk");
        row("Dialog", "soundButtonDownlad", "Download", "Stiahnuť");
        row("Dialog", "PlayWords", "Start play all", "Start play all");
        row("Dialog", "label", "Searching", "Hľadanie");
        row("Dialog", "deleteButton", "Delete", "Zmazať");
        row("Dialog", "addButton", "Add", "Pridať");
        row("Dialog", "saveButton", "Save", "Uložiť");
        row("Dialog", "saveButton?", "Save dictionary", "Uložiť slovník");
        row("DowDialog", "", "Download", "Stiahnuť");
        row("DowDialog", "proxyGroup", "Proxy settings", "Nastavenie proxy");
        row("DowDialog", "label", "Proxy:", "Proxy:");
        row("DowDialog", "label_2", "User:", "Účet:");
        row("DowDialog", "label_3", "Password:", "Heslo:");
        row("DowDialog", "quitButton", "Quit", "Zavrieť");
        row("DowDialog", "downloadButton", "Download", "Stiahnuť");
    }

    void texts()
    {
        QFETCH(QString, windowName);
        QFETCH(QString, where);
        QFETCH(QString, english);
        QFETCH(QString, slovakText);
        QWidget *top = windowName == QLatin1String("Dialog") ? static_cast<QWidget *>(window.get())
                                                             : download.get();
        QCOMPARE(textAt(top, where), slovak ? slovakText : english);
    }

    // Qt's own texts follow: the Cancel button of the download's progress dialog
    void qtTexts()
    {
        const QList<QPushButton *> buttons =
                download->progressDialog->findChildren<QPushButton *>();
        QCOMPARE(buttons.size(), 1);
        QCOMPARE(buttons.first()->text(),
                 slovak ? QStringLiteral("Zrušiť") : QStringLiteral("Cancel"));
    }

    // the question before a row is deleted: its title and text are shown as
    // they are, its buttons are translated
    void question()
    {
        window->ui.tableWords->setRowCount(1);
        window->ui.tableWords->setCurrentCell(0, 0);
        QString title, text;
        QStringList buttons;
        whenModalShows([&](QWidget *w) {
            auto *box = qobject_cast<QMessageBox *>(w);
            QVERIFY(box);
            title = box->windowTitle();
            text = box->text();
            for (QAbstractButton *b : box->buttons())
                buttons << b->text();
            box->reject(); // "No": the row stays
        });
        window->on_deleteButton_clicked();
        QCOMPARE(title, QStringLiteral("Dictionary"));
        QCOMPARE(text, QStringLiteral("Do you want to delete selected row?\n"));
        buttons.sort();
        QCOMPARE(buttons, slovak ? QStringList({QStringLiteral("&Nie"), QStringLiteral("&Áno")})
                                 : QStringList({QStringLiteral("&No"), QStringLiteral("&Yes")}));
        QCOMPARE(window->ui.tableWords->rowCount(), 1);
    }

    // the question before a save would lose letters: translated, with the
    // first such row and the encoding in its text
    void saveAsUtf8Question()
    {
        QTableWidget *table = window->ui.tableWords;
        table->setSortingEnabled(false);
        table->setRowCount(1);
        table->setItem(0, 0, new QTableWidgetItem(QStringLiteral("Japonsko")));
        table->setItem(0, 1, new QTableWidgetItem(QStringLiteral("日本")));
        window->ui.coding->setCurrentText(QStringLiteral("windows-1250"));
        window->show();
        QString text;
        QStringList buttons;
        whenModalShows([&](QWidget *w) {
            auto *box = qobject_cast<QMessageBox *>(w);
            QVERIFY(box);
            text = box->text();
            for (QAbstractButton *b : box->buttons())
                buttons << b->text();
            box->reject(); // "Cancel": nothing is written
        });
        QVERIFY(!window->saveWords());
        QCOMPARE(text.left(text.indexOf(u'\n')),
                 slovak ? QStringLiteral("Riadok 1 (Japonsko / 日本) obsahuje písmená, ktoré "
                                         "windows-1250 nedokáže uložiť; uložili by sa ako „?“.")
                        : QStringLiteral("Row 1 (Japonsko / 日本) holds letters that "
                                         "windows-1250 cannot hold; they would be saved as "
                                         "\"?\"."));
        buttons.sort();
        QCOMPARE(
                buttons,
                slovak ? QStringList({QStringLiteral("Uložiť ako UTF-8"), QStringLiteral("Zrušiť")})
                       : QStringList({QStringLiteral("Cancel"), QStringLiteral("Save as UTF-8")}));
        window->hide();
        table->setRowCount(0);
    }
};

QTEST_MAIN(TstInterfaceLanguage)

#include "tst_interfacelanguage.moc"
