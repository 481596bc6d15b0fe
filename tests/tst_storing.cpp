// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "app/dictionary.h"
#include "modalanswerer.h"
#include "testsupport.h"
#include "windowfixture.h"

using namespace TestSupport;

// The main window's side of the lookup: a downloaded file handed over by name.
class TstStoring : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void storesIntoSoundCell();
    void replacesSameName();
    void refusedWhenNotSelected();
    void emptyNameDoesNothing();
    void namesStayInsideSoundDir_data();
    void namesStayInsideSoundDir();
    void downloadButtonWithoutItem();
    void translationGoesToColumnZero();

private:
    QString warningText(const std::function<void()> &act);
    // Made anew for each test and data row, so no table contents or sound files pass from one to
    // the next.
    std::unique_ptr<WindowFixture> fixture;
    // Borrowed from the fixture and valid only as long as it lives.
    dictionary *window = nullptr;
};

void TstStoring::init()
{
    fixture = std::make_unique<WindowFixture>();
    window = fixture->window();
    QTableWidget *t = window->ui.tableWords;
    t->setRowCount(3);
    for (int r = 0; r < 3; ++r) {
        t->setItem(r, 0, new QTableWidgetItem(u"sk%1"_qs.arg(r)));
        t->setItem(r, 1, new QTableWidgetItem(u"en%1"_qs.arg(r)));
    }
    // The middle row is used so that a write to the wrong row would show in a neighbour. Column 3,
    // the sound cell, has no item yet, so an item there later proves that a name was stored.
    t->setCurrentCell(1, 1);
    // Storing goes by the selection, so the tests depend on setCurrentCell() having selected the
    // item too.
    QVERIFY(t->currentItem()->isSelected());
}

void TstStoring::cleanup()
{
    window = nullptr;
    fixture.reset();
    // The tests put their downloads in the current directory. One that was refused stays there and
    // would be found by the next test.
    for (const QString &f : QDir::current().entryList(QDir::Files))
        QFile::remove(f);
}

// Runs the action and returns the text of the last message box it raised. An empty result means
// that no box appeared, which is how the tests check for success.
QString TstStoring::warningText(const std::function<void()> &act)
{
    // an answerer of this call only, so that a box expected by no one is never
    // answered by a later call's helper
    const ModalAnswerer boxes;
    act();
    return boxes.texts.isEmpty() ? QString() : boxes.texts.last();
}

void TstStoring::storesIntoSoundCell()
{
    QVERIFY(writeFile(u"word.wav"_qs, "new sound"));
    QCOMPARE(warningText([&] { window->saveDodwnloadedFile(u"word.wav"_qs); }), QString());
    // The name goes into column 3 of the selected item's row, although the selected item is in
    // column 1.
    QCOMPARE(window->ui.tableWords->item(1, 3)->text(), u"word.wav"_qs);
    QCOMPARE(readFile(window->soundDir + u"word.wav"_qs), QByteArray("new sound"));
    // The file is moved and not copied, so nothing is left in the current directory.
    QVERIFY(!QFile::exists(u"word.wav"_qs));
    QCOMPARE(window->ui.SoundLabel->text(), u"available"_qs);
}

void TstStoring::replacesSameName()
{
    // QFile's rename and copy do not overwrite an existing file, so a second download of the same
    // word needs the old sound out of the way.
    QVERIFY(writeFile(window->soundDir + u"word.wav"_qs, "old sound"));
    QVERIFY(writeFile(u"word.wav"_qs, "new sound"));
    window->saveDodwnloadedFile(u"word.wav"_qs);
    QCOMPARE(readFile(window->soundDir + u"word.wav"_qs), QByteArray("new sound"));
}

void TstStoring::refusedWhenNotSelected()
{
    QVERIFY(writeFile(u"word.wav"_qs, "new sound"));
    // This leaves the current cell where it was, so the refusal shows that a current but
    // unselected item is not enough.
    window->ui.tableWords->clearSelection();
    QCOMPARE(warningText([&] { window->saveDodwnloadedFile(u"word.wav"_qs); }),
             u"Select word item!"_qs);
    // A refusal leaves the download in place and the table unchanged.
    QVERIFY(QFile::exists(u"word.wav"_qs));
    QVERIFY(!window->ui.tableWords->item(1, 3));
}

void TstStoring::emptyNameDoesNothing()
{
    QCOMPARE(warningText([&] { window->saveDodwnloadedFile(QString()); }), QString());
    QVERIFY(!window->ui.tableWords->item(1, 3));
}

void TstStoring::namesStayInsideSoundDir_data()
{
    QTest::addColumn<QString>("handed");
    QTest::addColumn<QString>("stored"); // empty: refused
    // refused before anything is written into the table (the name is no file
    // of the sound directory), or only when the move fails
    QTest::addColumn<bool>("refusedFirst");
    // Only the last part of a path counts: sub/x.wav is taken from sub but stored as x.wav.
    QTest::newRow("subdirectory") << u"sub/x.wav"_qs << u"x.wav"_qs << false;
    QTest::newRow("parent") << u"../x.wav"_qs << u"x.wav"_qs << false;
    QTest::newRow("dot") << u"."_qs << QString() << true;
    QTest::newRow("dot dot") << u".."_qs << QString() << true;
    // a backslash is an ordinary character of a file name here
    QTest::newRow("backslash") << u"a\\x.wav"_qs << u"a\\x.wav"_qs << false;
    // The name itself is acceptable and only the move fails, so the row makes no claim about the
    // sound cell.
    QTest::newRow("missing file") << u"gone.wav"_qs << QString() << false;
}

void TstStoring::namesStayInsideSoundDir()
{
    QFETCH(QString, handed);
    QFETCH(QString, stored);
    QFETCH(bool, refusedFirst);
    // The dot names cannot be files and gone.wav has to be missing, so those rows write an
    // unrelated file instead.
    QVERIFY(writeFile(handed.endsWith(u".wav"_qs) && handed != u"gone.wav"_qs ? handed
                                                                              : u"unused"_qs,
                      "sound"));
    const QStringList before =
            QDir(fixture->scope().dir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    const QString text = warningText([&] { window->saveDodwnloadedFile(handed); });
    if (stored.isEmpty()) {
        // The message shows the name as it was handed over, not the part left after the
        // directories are cut off.
        QCOMPARE(text, u"Cannot copy sound file!\n%1"_qs.arg(handed));
        QCOMPARE(QDir(window->soundDir).entryList(QDir::Files), QStringList());
        if (refusedFirst)
            QVERIFY(!window->ui.tableWords->item(1, 3));
    } else {
        QCOMPARE(text, QString());
        QCOMPARE(window->ui.tableWords->item(1, 3)->text(), stored);
        QCOMPARE(QDir(window->soundDir).entryList(QDir::Files), QStringList{stored});
    }
    // nothing appears beside the sound directory
    QStringList after =
            QDir(fixture->scope().dir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    // The window's own list and its backup are left out of both listings, so only a stray entry
    // can make them differ.
    after.removeAll(u"words.xml"_qs);
    after.removeAll(u"backup_words.xml"_qs);
    QStringList expected = before;
    expected.removeAll(u"words.xml"_qs);
    expected.removeAll(u"backup_words.xml"_qs);
    QCOMPARE(after, expected);
    // cleanup() removes only plain files of the current directory, so the parent's file and the
    // subdirectory are removed here.
    QFile::remove(u"../x.wav"_qs);
    QDir(u"sub"_qs).removeRecursively();
}

void TstStoring::downloadButtonWithoutItem()
{
    window->ui.tableWords->setCurrentCell(1, 0);
    // takeItem() hands the item to the caller, hence the delete. The cell stays current but now
    // has no item, which the button must answer with the same warning as a missing selection.
    delete window->ui.tableWords->takeItem(1, 0);
    QCOMPARE(warningText([&] { window->ui.soundButtonDownlad->click(); }), u"Select word item!"_qs);
}

void TstStoring::translationGoesToColumnZero()
{
    // The text holds a comma and letters outside ASCII, and it must arrive whole in column 0 of
    // the selected row, with the word in column 1 and the other rows untouched.
    window->setDownloadedTranslation(u"dom,bývať"_qs);
    QCOMPARE(window->ui.tableWords->item(1, 0)->text(), u"dom,bývať"_qs);
    QCOMPARE(window->ui.tableWords->item(0, 0)->text(), u"sk0"_qs);
    QCOMPARE(window->ui.tableWords->item(1, 1)->text(), u"en1"_qs);
}

QTEST_MAIN(TstStoring)
#include "tst_storing.moc"
