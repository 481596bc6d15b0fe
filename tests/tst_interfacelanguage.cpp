// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The interface language follows the locale: the main texts of both windows
// under the locale of the run, with the translations loaded as the program
// loads them. Run under C.UTF-8 and under en_US.UTF-8 with
// TRENIVO_TEST_LANGUAGE=en (every text as written), and under sk_SK.UTF-8 with
// TRENIVO_TEST_LANGUAGE=sk (the Slovak interface, Qt's own texts in Slovak
// too, also the texts set while it runs and those of its message boxes).

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <functional>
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
    // Anything that cannot be found yields a text in angle brackets, so a renamed widget shows up
    // as a readable mismatch instead of a crash.
    if (where.isEmpty())
        return top->windowTitle();
    if (where.startsWith(QLatin1String("tabWidget["))) {
        auto *tabs = top->findChild<QTabWidget *>(QStringLiteral("tabWidget"));
        // "tabWidget[" is 10 characters long, so the character at index 10 is the tab number:
        // "tabWidget[1]" gives 1. Only a single digit is read.
        return tabs ? tabs->tabText(where.mid(10, 1).toInt()) : QStringLiteral("<no tabs>");
    }
    const bool whatsThis = where.endsWith(QLatin1Char('?'));
    // The mark is cut off before the search: "saveButton?" looks up "saveButton".
    const QString name = whatsThis ? where.chopped(1) : where;
    auto *w = top->findChild<QWidget *>(name);
    if (!w)
        return QStringLiteral("<no widget ") + name + QLatin1Char('>');
    // This has to come before the checks by type, or a button asked for its what's-this text would
    // return its caption.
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

// "title|text|buttons" of a message box, the buttons sorted and joined by ","
QString describeBox(QMessageBox *box)
{
    QStringList buttons;
    for (QAbstractButton *b : box->buttons())
        buttons << b->text();
    // The order of buttons in a message box depends on the platform's layout, so they are sorted
    // to keep the expected string the same everywhere. Sorting goes by character code, which puts
    // "&Nie" before "&Áno".
    buttons.sort();
    return box->windowTitle() + QLatin1Char('|') + box->text() + QLatin1Char('|')
           + buttons.join(QLatin1Char(','));
}

// "title|accept,reject|look-in label|file-type label" of a file dialog
QString describeFileDialog(QFileDialog *dialog)
{
    // These parts exist only in the file dialog that Qt draws itself. A native dialog lacks them,
    // and its texts would not come from Qt's translations, so that case gets a text of its own.
    auto *buttons = dialog->findChild<QDialogButtonBox *>();
    auto *lookIn = dialog->findChild<QLabel *>(QStringLiteral("lookInLabel"));
    auto *types = dialog->findChild<QLabel *>(QStringLiteral("fileTypeLabel"));
    if (!buttons || !lookIn || !types)
        return QStringLiteral("<not Qt's own file dialog>");
    return dialog->windowTitle() + QLatin1Char('|')
           + buttons->button(QDialogButtonBox::Open)->text() + QLatin1Char(',')
           + buttons->button(QDialogButtonBox::Cancel)->text() + QLatin1Char('|') + lookIn->text()
           + QLatin1Char('|') + types->text();
}

} // namespace

// initTestCase() loads the translations and builds one main window and one download window, which
// all the tests share. Qt Test runs the slots in the order they are declared, and that order
// matters: texts() reads the windows as they are first shown, whereas situations() and
// saveAsUtf8Question() change labels and the table. The data rows carry both languages, and the
// run's language picks the column to compare.
class TstInterfaceLanguage : public QObject
{
    Q_OBJECT

private:
    // Set once from the environment in initTestCase(); it selects the expected text in every
    // comparison.
    bool slovak = false;
    // Declared before the windows, so it is destroyed after them and the configuration directory
    // outlasts whatever uses it.
    std::unique_ptr<ConfigDirScope> scope;
    std::unique_ptr<dictionary> window;
    std::unique_ptr<HttpWindow> download;

    // one row: "stol" / "table", with the English word's sound named when asked
    void oneRow(bool sound)
    {
        QTableWidget *table = window->ui.tableWords;
        // Going through 0 rows deletes the old cells. Otherwise a sound name left in column 3 by
        // an earlier situation would still be there when none is wanted.
        table->setRowCount(0);
        table->setRowCount(1);
        table->setItem(0, 0, new QTableWidgetItem(QStringLiteral("stol")));
        table->setItem(0, 1, new QTableWidgetItem(QStringLiteral("table")));
        if (sound)
            table->setItem(0, 3, new QTableWidgetItem(QStringLiteral("table.wav")));
        // The English word becomes the current cell, so the handlers called next have a row to act
        // on.
        table->setCurrentCell(0, 1);
    }

    // a message box or dialog that `open` shows, described, then closed
    QString modalShownBy(const std::function<void()> &open)
    {
        // This text stays if no modal window appears, so the comparison fails with a clear reason.
        QString shown = QStringLiteral("<nothing shown>");
        // The callback has to be in place before open() runs, because a modal dialog blocks there
        // until something closes it.
        whenModalShows([&](QWidget *w) {
            if (auto *box = qobject_cast<QMessageBox *>(w))
                shown = describeBox(box);
            else if (auto *dialog = qobject_cast<QFileDialog *>(w))
                shown = describeFileDialog(dialog);
            // The dialog is dismissed without any of its buttons being pressed, so asking about a
            // deletion does not carry it out. Message boxes and file dialogs are both QDialogs, so
            // one cast serves for both.
            qobject_cast<QDialog *>(w)->reject();
        });
        open();
        return shown;
    }

    // Brings the window into the named situation by calling its slots directly and returns the
    // text the user would then see. The names have to match the rows of situations_data().
    // Situations that depend on the word table fill or empty it themselves, so they do not rely on
    // the row before.
    QString meet(const QString &situation)
    {
        Ui_Dialog &ui = window->ui;
        if (situation == QLatin1String("list switched")) {
            window->on_radioSlovicka_clicked(true);
            return ui.SoundLabel->text();
        }
        if (situation == QLatin1String("word without sound")
            || situation == QLatin1String("word with sound")) {
            // The ending tells the two apart: "word without sound" does not end with "with sound",
            // so its row gets no sound file.
            oneRow(situation.endsWith(QLatin1String("with sound")));
            window->on_tableWords_itemPressed(ui.tableWords->item(0, 1));
            return ui.SoundLabel->text();
        }
        if (situation.startsWith(QLatin1String("play all"))) {
            oneRow(false);
            window->on_PlayWords_clicked(); // starts
            // The caption is read before the second click, as that click already asks for the
            // stop.
            const QString running = ui.PlayWords->text();
            window->on_PlayWords_clicked(); // stops once the worker's step ends
            // The caption is looked up in the language of the run, so the wait below works for the
            // Slovak interface too.
            const QString stopped = QCoreApplication::translate("dictionary", "Start play all");
            // Stopping is not immediate, so events are processed for up to 10 seconds until the
            // caption changes back. Both play-all rows go through the whole cycle, so neither
            // leaves playback running for the next row.
            if (!QTest::qWaitFor([&] { return ui.PlayWords->text() == stopped; }, 10000))
                return QStringLiteral("<still playing>");
            return situation.endsWith(QLatin1String("running")) ? running : ui.PlayWords->text();
        }
        if (situation == QLatin1String("drill on an empty list")) {
            ui.tableWords->setRowCount(0);
            window->on_GoButton_clicked();
            return ui.showWord->text();
        }
        if (situation == QLatin1String("delete row")) {
            oneRow(false);
            return modalShownBy([&] { window->on_deleteButton_clicked(); });
        }
        if (situation == QLatin1String("remove sound")) {
            // The row names a sound, because this question is about taking it away.
            oneRow(true);
            return modalShownBy([&] { window->on_delSound_clicked(); });
        }
        if (situation == QLatin1String("no word selected")) {
            // The same button has two outcomes: with an empty table it asks for a word to be
            // selected, and with a row, as in the sound file dialog situation, it opens the file
            // dialog.
            ui.tableWords->setRowCount(0);
            return modalShownBy([&] { window->on_soundButton_clicked(); });
        }
        if (situation == QLatin1String("list that does not parse")) {
            // Both elements are left open, so the XML parser must report an error. The file is put
            // where loadWords() looks for the list, inside the test's own configuration directory.
            if (!writeFile(scope->path(QStringLiteral("words.xml")), "<dictionary><words>"))
                return QStringLiteral("<cannot write the list>");
            const QString shown = modalShownBy([&] { window->loadWords(); });
            // Only the part up to the first colon and the space after it is kept, as in
            // "dictionary|XML parsing error: ". What follows is the parser's own detail, which is
            // not compared.
            return shown.left(shown.indexOf(QLatin1Char(':')) + 2);
        }
        if (situation == QLatin1String("sound file dialog")) {
            oneRow(false);
            return modalShownBy([&] { window->on_soundButton_clicked(); });
        }
        if (situation == QLatin1String("download canceled")) {
            // No download has been started; the status text is expected from the call alone.
            download->cancelDownload();
            return download->ui.statusLabel->text();
        }
        return QStringLiteral("<unknown situation>");
    }

private slots:
    void initTestCase()
    {
        const QByteArray language = qgetenv("TRENIVO_TEST_LANGUAGE");
        slovak = language == "sk";
        // Stops the run if the locale does not fit the variable, for instance when sk_SK.UTF-8 is
        // not installed. If this fails, Qt Test skips all the test functions, so they are not
        // judged against the wrong language.
        QCOMPARE(QLocale::system().language(), slovak             ? QLocale::Slovak
                                               : language == "en" ? QLocale::English
                                                                  : QLocale::C);
        // This call also does the loading, so it has to come before the windows are built: texts
        // set during construction are translated at that moment. It must return true for Slovak
        // and false otherwise.
        QCOMPARE(installTranslations(), slovak);
        // Made before the main window, so that the window works on the test's own directory from
        // the start.
        scope = std::make_unique<ConfigDirScope>();
        window = std::make_unique<dictionary>();
        // The unique_ptr owns the window. If closing also deleted it, the pointer would delete it
        // a second time.
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        download = std::make_unique<HttpWindow>();
    }

    void cleanupTestCase()
    {
        // The windows are released here, ahead of the configuration directory, which stays until
        // the test object itself goes.
        download.reset();
        window.reset();
    }

    void texts_data()
    {
        QTest::addColumn<QString>("windowName");
        QTest::addColumn<QString>("where");
        // The English text is also the key under which a translation is found, so it has to equal
        // the program's text character by character.
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("slovakText");
        // The Slovak column is read as UTF-8 because of its accented letters. Window and widget
        // names are plain ASCII.
        const auto row = [](const char *win, const char *where, const char *en, const char *sk) {
            QTest::addRow("%s %s", win, where)
                    << QString::fromLatin1(win) << QString::fromLatin1(where)
                    << QString::fromUtf8(en) << QString::fromUtf8(sk);
        };
        // An empty place means the window title. Rows with the same text in both columns, such as
        // this one or "sk -> en", check that the translation leaves the text alone.
        row("Dialog", "", "Trenivo", "Trenivo");
        row("Dialog", "tabWidget[0]", "Training", "Tréning");
        row("Dialog", "tabWidget[1]", "Add words", "Pridať slová");
        row("Dialog", "groupBox", "Testing", "Poradie");
        row("Dialog", "sortNahodne", "randomly", "náhodne");
        row("Dialog", "sortAbeceda", "abecedarian", "abecedne");
        row("Dialog", "sortAbeceda?", "Training words are selected abecedarian",
            "Slová na tréning sa vyberajú podľa abecedy");
        row("Dialog", "Result", "Result", "Výsledok");
        row("Dialog", "label_2", "Correct:", "Správne:");
        row("Dialog", "typText", "Incorrect:", "Nesprávne:");
        row("Dialog", "label_3", "Sum:", "Spolu:");
        // This and the sum below are the values before any drill has been run.
        row("Dialog", "vyhodnot", "0%", "0%");
        row("Dialog", "summ", "0", "0");
        row("Dialog", "groupBox_3", "Language", "Smer");
        row("Dialog", "radioSk", "sk -> en", "sk -> en");
        row("Dialog", "radioEn?", "Training from English to Slovak",
            "Tréning z angličtiny do slovenčiny");
        row("Dialog", "showWord", "Press -> button", "Stlačte tlačidlo ->");
        row("Dialog", "resetButton", "Reset", "Vynulovať");
        row("Dialog", "skusajPlay", "Play", "Hrať");
        row("Dialog", "GoButton", "->", "->");
        row("Dialog", "checkButton", "Check", "Overiť");
        row("Dialog", "lineEdit?", "Write translation", "Napíšte preklad");
        row("Dialog", "groupBoxPridaj", "Category", "Kategória");
        row("Dialog", "radioSlovicka", "Dictionary", "Slovník");
        row("Dialog", "radioGramatika", "Grammer", "Gramatika");
        row("Dialog", "groupBoxSound", "Sound", "Zvuk");
        // This is the text before any word has been touched. Later situations change the same
        // label to "no sound" or "available".
        row("Dialog", "SoundLabel", "no selection", "nie je vybraté");
        row("Dialog", "delSound", "Del", "Zrušiť");
        row("Dialog", "playSound", "Play", "Hrať");
        row("Dialog", "soundButton", "Select sound", "Vybrať zvuk");
        row("Dialog", "soundButtonDownlad", "Download", "Stiahnuť");
        row("Dialog", "PlayWords", "Start play all", "Prehrať všetko");
        row("Dialog", "label", "Searching", "Hľadať");
        row("Dialog", "deleteButton", "Delete", "Zmazať");
        row("Dialog", "addButton", "Add", "Pridať");
        row("Dialog", "saveButton", "Save", "Uložiť");
        row("Dialog", "saveButton?", "Save dictionary", "Uložiť slovník");
        // the hint of the empty list, inside the table
        row("Dialog", "emptyListHint",
            "Drop a KVTML, Anki or CSV file here,\nor use trenivo-words import.",
            "Sem pustite súbor KVTML, Anki alebo CSV,\nalebo použite trenivo-words import.");
        row("DowDialog", "", "Download", "Stiahnuť");
        row("DowDialog", "proxyGroup", "Proxy settings", "Použiť proxy server");
        row("DowDialog", "label", "Proxy:", "Proxy:");
        // "label_2" exists in the main window as well, where it reads "Correct:". The search
        // starts from the chosen window, so the two do not clash.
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
        // The two windows are of different classes, so one side is cast to QWidget to give the
        // conditional a common type. Any name other than "Dialog" selects the download window.
        QWidget *top = windowName == QLatin1String("Dialog") ? static_cast<QWidget *>(window.get())
                                                             : download.get();
        QCOMPARE(textAt(top, where), slovak ? slovakText : english);
    }

    // Qt's own texts follow: the Cancel button of the download's progress dialog
    void qtTexts()
    {
        const QList<QPushButton *> buttons =
                download->progressDialog->findChildren<QPushButton *>();
        // The dialog has a single button, which is therefore found by type. Checking the count
        // first also keeps first() from being called on an empty list.
        QCOMPARE(buttons.size(), 1);
        QCOMPARE(buttons.first()->text(),
                 slovak ? QStringLiteral("Zrušiť") : QStringLiteral("Cancel"));
    }

    // what the window shows in the situations a user meets, under the locale
    // of the run: the texts the program sets while it runs, its message
    // boxes (title, text, buttons) and Qt's own dialogs
    void situations_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("slovakText");
        const auto row = [](const char *situation, const char *en, const char *sk) {
            QTest::newRow(situation) << QString::fromLatin1(situation) << QString::fromUtf8(en)
                                     << QString::fromUtf8(sk);
        };
        row("list switched", "no selection", "nie je vybraté");
        row("word without sound", "no sound", "bez zvuku");
        row("word with sound", "available", "má zvuk");
        row("play all running", "Stop play all", "Zastaviť");
        row("play all stopped", "Start play all", "Prehrať všetko");
        row("drill on an empty list", "Dictionary is empty", "Slovník je prázdny");
        // The parts are title, text and buttons, as describeBox() joins them. The line break
        // before the second bar belongs to the message, and "&" marks the shortcut letter of a
        // button.
        row("delete row", "Dictionary|Do you want to delete selected row?\n|&No,&Yes",
            "Slovník|Naozaj chcete zmazať vybraný riadok?\n|&Nie,&Áno");
        row("remove sound", "Dictionary|Do you want to delete selected sound item?\n|&No,&Yes",
            "Slovník|Naozaj chcete odobrať zvuk slova?\n|&Nie,&Áno");
        row("no word selected", "Sound selection|Select word item!|OK",
            "Výber zvuku|Vyberte slovo!|OK");
        // The title is written in lower case here and with a capital in the questions above. These
        // are two separate source texts, and both have to lead to "Slovník".
        row("list that does not parse",
            "dictionary|XML parsing error: ", "Slovník|Chyba v súbore XML: ");
        // The English title is the source text as it stands; the Slovak one replaces it entirely.
        // The labels and buttons come from Qt's own translations.
        row("sound file dialog",
            "QFileDialog::getOpenFileNames()|&Open,Cancel|Look in:|Files of type:",
            "Vybrať zvukový súbor|&Otvoriť,Zrušiť|Hľadať v:|Súbory typu:");
        row("download canceled", "Download canceled.", "Sťahovanie bolo zrušené.");
    }

    void situations()
    {
        QFETCH(QString, situation);
        QFETCH(QString, english);
        QFETCH(QString, slovakText);
        // A text in angle brackets on the left means that the situation itself could not be
        // reached, not that a translation is wrong.
        QCOMPARE(meet(situation), slovak ? slovakText : english);
    }

    // the messages met only when something fails are translated too
    void failureMessages_data()
    {
        // These messages are looked up directly, without causing the failures. The lookup returns
        // an unknown source unchanged, so a missing translation or a changed wording shows up only
        // in the Slovak run.
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("slovakText");
        // The places %1 and %2 have to appear in the translation too, or the path and the reason
        // would be lost when the message is filled in.
        QTest::newRow("save failed") << u"The list could not be saved to\n%1\n\n%2"_qs
                                     << u"Zoznam sa nepodarilo uložiť do\n%1\n\n%2"_qs;
        QTest::newRow("recovered") << u"When the program was last closed, the list could not be "
                                      "saved. The table was kept in:\n%1"_qs
                                   << u"Keď bol program naposledy zatvorený, zoznam sa nepodarilo "
                                      "uložiť. Tabuľka sa uchovala v:\n%1"_qs;
        QTest::newRow("copy failed")
                << u"Cannot copy sound file!\n%1"_qs << u"Zvukový súbor sa nedá skopírovať!\n%1"_qs;
        QTest::newRow("changed elsewhere")
                << u"Another program changed the list; its version is kept in %1"_qs
                << u"Iný program zoznam zmenil; jeho verzia je uchovaná v %1"_qs;
    }

    void failureMessages()
    {
        QFETCH(QString, source);
        QFETCH(QString, slovakText);
        // The context has to be "dictionary", as the same source text in another context is a
        // different entry. qPrintable() converts to the local encoding, which changes nothing here
        // because the source texts are plain ASCII.
        QCOMPARE(QCoreApplication::translate("dictionary", qPrintable(source)),
                 slovak ? slovakText : source);
    }

    // the question before a save would lose letters: translated, with the
    // first such row and the encoding in its text
    void saveAsUtf8Question()
    {
        QTableWidget *table = window->ui.tableWords;
        // With sorting on, QTableWidget may move a row as soon as a cell is set, and the question
        // names the row by its number.
        table->setSortingEnabled(false);
        table->setRowCount(1);
        table->setItem(0, 0, new QTableWidgetItem(QStringLiteral("Japonsko")));
        // The Japanese characters do not exist in windows-1250, the encoding chosen below, and
        // that is what makes saveWords() ask.
        table->setItem(0, 1, new QTableWidgetItem(QStringLiteral("日本")));
        window->ui.coding->setCurrentText(QStringLiteral("windows-1250"));
        window->show();
        QString title, text;
        QStringList buttons;
        // Set up before saveWords(), which does not return until the box is closed. The texts are
        // copied out because the box may be gone by the time they are compared.
        whenModalShows([&](QWidget *w) {
            auto *box = qobject_cast<QMessageBox *>(w);
            QVERIFY(box);
            title = box->windowTitle();
            text = box->text();
            for (QAbstractButton *b : box->buttons())
                buttons << b->text();
            box->reject(); // "Cancel": nothing is written
        });
        // Declining the question has to make the save report failure, so that a caller does not
        // take the list as saved.
        QVERIFY(!window->saveWords());
        QCOMPARE(title, slovak ? QStringLiteral("Slovník") : QStringLiteral("dictionary"));
        // Only the first line is compared. It names the row, both words and the encoding; whatever
        // follows the line break is left open.
        QCOMPARE(text.left(text.indexOf(u'\n')),
                 slovak ? QStringLiteral("Riadok 1 (Japonsko / 日本) obsahuje písmená, ktoré "
                                         "windows-1250 nedokáže uložiť; uložili by sa ako „?“.")
                        : QStringLiteral("Row 1 (Japonsko / 日本) holds letters that "
                                         "windows-1250 cannot hold; they would be saved as "
                                         "\"?\"."));
        // Sorted for the same reason as in describeBox(): the platform decides the order of the
        // buttons.
        buttons.sort();
        QCOMPARE(
                buttons,
                slovak ? QStringList({QStringLiteral("Uložiť ako UTF-8"), QStringLiteral("Zrušiť")})
                       : QStringList({QStringLiteral("Cancel"), QStringLiteral("Save as UTF-8")}));
        window->hide();
        // Empties the shared table, so the row that cannot be saved is gone before the window is
        // destroyed.
        table->setRowCount(0);
    }
};

// Real widgets are shown, so this main function creates a QApplication and needs a display or one
// of Qt's platform plugins that do without.
QTEST_MAIN(TstInterfaceLanguage)

#include "tst_interfacelanguage.moc"
