// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A list is written back in the encoding its file names, and no save writes
// a letter as "?": one that would asks first, the close writes UTF-8.
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryFile>
#include <QTest>

#include <memory>

#include <unistd.h>

#include "app/dictionary.h"
#include "domreference.h"
#include "modalanswerer.h"
#include "tablerows.h"
#include "testsupport.h"
#include "windowfixture.h"
#include "wordlist/wordlistfile.h"

using namespace TestSupport;
using wordlist::WordRow;

namespace {

// Letters code page 1250 and ISO 8859-2 lack, in words and in a sound name.
// The Slovak words start with letters in descending order, the order a load
// gives the table.
QList<WordRow> worldRows()
{
    return {wordRow(u"zima"_qs, u"Ελλάδα"_qs),
            wordRow(u"pes"_qs, u"日本"_qs, std::nullopt, u"日本.wav"_qs),
            wordRow(u"mačka ñ"_qs, u"cat 😀"_qs), wordRow(u"dom"_qs, u"house"_qs)};
}

QList<WordRow> slovakRows()
{
    return {wordRow(u"zľava"_qs, u"left"_qs), wordRow(u"pôsobiť"_qs, u"act"_qs, u"pôsob.wav"_qs),
            wordRow(u"kôň"_qs, u"horse"_qs), wordRow(u"dážď"_qs, u"rain"_qs)};
}

// What the program writes to standard error while it lives.
class StderrCapture
{
public:
    StderrCapture()
    {
        m_file.open();
        std::fflush(stderr);
        m_saved = ::dup(STDERR_FILENO);
        ::dup2(m_file.handle(), STDERR_FILENO);
    }
    ~StderrCapture() { restore(); }
    QString text()
    {
        restore();
        m_file.seek(0);
        return QString::fromLocal8Bit(m_file.readAll());
    }

private:
    void restore()
    {
        if (m_saved < 0)
            return;
        std::fflush(stderr);
        ::dup2(m_saved, STDERR_FILENO);
        ::close(m_saved);
        m_saved = -1;
    }
    QTemporaryFile m_file;
    int m_saved = -1;
};

} // namespace

class TstListEncoding : public QObject
{
    Q_OBJECT

private slots:
    void ownEncodingSurvivesTwoCloses_data();
    void ownEncodingSurvivesTwoCloses();
    void switchShowsTheOtherListsEncoding();
    void saveAsksBeforeLosingLetters_data();
    void saveAsksBeforeLosingLetters();
    void closeWritesUtf8AndSaysSo();
};

void TstListEncoding::ownEncodingSurvivesTwoCloses_data()
{
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<QList<WordRow>>("rows");
    QTest::newRow("utf8, letters beyond code page 1250") << u"utf8"_qs << worldRows();
    QTest::newRow("iso8859-2") << u"iso8859-2"_qs << slovakRows();
    QTest::newRow("windows-1250") << u"windows-1250"_qs << slovakRows();
}

// Each start shows the list's own encoding, and each close writes the file
// it read, byte for byte; the backup holds it too.
void TstListEncoding::ownEncodingSurvivesTwoCloses()
{
    QFETCH(QString, encoding);
    QFETCH(QList<WordRow>, rows);
    ConfigDirScope scope;
    const QByteArray file = wordlist::writeWordList(rows, encoding, u"words"_qs);
    QVERIFY(writeFile(scope.path(u"words.xml"_qs), file));
    for (int start = 0; start < 2; ++start) {
        const ModalAnswerer modals;
        std::unique_ptr<dictionary> w(dictionary::instance());
        QCOMPARE(w->ui.coding->currentText(), encoding);
        QCOMPARE(wordRowsOf(w->ui.tableWords), rows);
        w.reset(); // the close saves
        QCOMPARE(modals.shown, QStringList());
        QCOMPARE(readFile(scope.path(u"words.xml"_qs)), file);
        QCOMPARE(readFile(scope.path(u"backup_words.xml"_qs)), file);
    }
}

// The box follows the list on show; an empty list is written in code page
// 1250, as a new one is.
void TstListEncoding::switchShowsTheOtherListsEncoding()
{
    WindowFixture fixture;
    dictionary *w = fixture.window();
    QVERIFY(writeFile(w->fileNameGramatika,
                      wordlist::writeWordList(worldRows(), u"utf8"_qs, u"words"_qs)));
    QVERIFY(writeFile(w->fileNameSlovicka,
                      wordlist::writeWordList(slovakRows(), u"iso8859-2"_qs, u"words"_qs)));
    w->loadWords();
    QCOMPARE(w->ui.coding->currentText(), u"iso8859-2"_qs);
    QVERIFY(fixture.showActive());
    w->ui.radioGramatika->click();
    QCOMPARE(w->ui.coding->currentText(), u"utf8"_qs);
    w->ui.radioSlovicka->click();
    QCOMPARE(w->ui.coding->currentText(), u"iso8859-2"_qs);
    QVERIFY(writeFile(w->fileNameGramatika, wordlist::writeWordList({}, u"utf8"_qs, u"words"_qs)));
    w->ui.radioGramatika->click();
    QCOMPARE(w->ui.coding->currentText(), u"windows-1250"_qs);
}

void TstListEncoding::saveAsksBeforeLosingLetters_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("utf8");
    QTest::newRow("Save, Save as UTF-8") << u"save"_qs << true;
    QTest::newRow("Save, Cancel") << u"save"_qs << false;
    QTest::newRow("Save, Escape") << u"save"_qs << false;
    QTest::newRow("switch of the list, Save as UTF-8") << u"switch"_qs << true;
    QTest::newRow("switch of the list, Cancel") << u"switch"_qs << false;
}

// A code page 1250 list that gets letters the code page lacks: the save asks,
// naming the first such row; Cancel leaves the list file and the backup as
// they were (and a switch of the list does not happen), "Save as UTF-8"
// writes every letter.
void TstListEncoding::saveAsksBeforeLosingLetters()
{
    QFETCH(QString, how);
    QFETCH(bool, utf8);
    const bool escape = QByteArray(QTest::currentDataTag()).endsWith("Escape");
    WindowFixture fixture;
    dictionary *w = fixture.window();
    const QByteArray file = wordlist::writeWordList(slovakRows(), u"windows-1250"_qs, u"words"_qs);
    QVERIFY(writeFile(w->fileNameSlovicka, file));
    w->loadWords();
    QVERIFY(fixture.showActive());
    QTableWidget *table = w->ui.tableWords;
    table->setSortingEnabled(false);
    fillWordTable(table, {{u"pes"_qs, u"dog"_qs, std::nullopt, std::nullopt},
                          {u"Japonsko"_qs, u"日本"_qs, std::nullopt, std::nullopt},
                          {u"Grécko"_qs, u"Ελλάδα"_qs, std::nullopt, std::nullopt}});
    const QList<WordRow> rows = wordRowsOf(table);

    QString title, text, defaultText, escapeText;
    ModalAnswerer boxes;
    boxes.then([&](QMessageBox *box) {
        title = box->windowTitle();
        text = box->text();
        defaultText = box->defaultButton() ? box->defaultButton()->text() : QString();
        escapeText = box->escapeButton() ? box->escapeButton()->text() : QString();
        if (utf8)
            box->defaultButton()->click();
        else if (escape)
            QTest::keyClick(box, Qt::Key_Escape);
        else
            box->escapeButton()->click();
    });
    if (how == u"save"_qs)
        QTest::mouseClick(w->ui.saveButton, Qt::LeftButton);
    else
        w->ui.radioGramatika->click();

    QCOMPARE(boxes.texts.size(), 1);
    QCOMPARE(title, u"dictionary"_qs);
    QVERIFY2(text.startsWith(u"Row 2 (Japonsko / 日本) holds letters that windows-1250 cannot "
                             u"hold"_qs),
             qPrintable(text));
    QCOMPARE(defaultText, u"Save as UTF-8"_qs);
    QCOMPARE(escapeText, u"Cancel"_qs);
    if (utf8) {
        QCOMPARE(readFile(w->fileNameSlovicka),
                 wordlist::writeWordList(rows, u"utf8"_qs, u"words"_qs));
        QCOMPARE(readFile(w->fileNameBackup), file);
    } else {
        QCOMPARE(readFile(w->fileNameSlovicka), file);
        QVERIFY(!QFile::exists(w->fileNameBackup));
        QCOMPARE(wordRowsOf(table), rows);
        QVERIFY(w->ui.radioSlovicka->isChecked());
        QVERIFY(!w->ui.radioGramatika->isChecked());
        QCOMPARE(w->ui.coding->currentText(), u"windows-1250"_qs);
    }
    if (how == u"switch"_qs) {
        QCOMPARE(w->ui.radioGramatika->isChecked(), utf8);
        QCOMPARE(table->rowCount(), utf8 ? 0 : 3);
    } else {
        QCOMPARE(w->ui.coding->currentText(), utf8 ? u"utf8"_qs : u"windows-1250"_qs);
    }
}

// The close cannot ask: a table with letters the chosen encoding lacks is
// written in UTF-8, and standard error says so.
void TstListEncoding::closeWritesUtf8AndSaysSo()
{
    ConfigDirScope scope;
    // character references bring into a code page 1250 list letters it lacks
    const QByteArray file =
            listFile("windows-1250", "<words>\n <sk>pes</sk>\n <en>dog</en>\n</words>\n"
                                     "<words>\n <sk>Japonsko</sk>\n <en>&#x65E5;&#x672C;</en>\n"
                                     "</words>\n");
    QVERIFY(writeFile(scope.path(u"words.xml"_qs), file));
    std::unique_ptr<dictionary> w(dictionary::instance());
    QCOMPARE(w->ui.coding->currentText(), u"windows-1250"_qs);
    const QList<WordRow> rows = wordRowsOf(w->ui.tableWords);
    QCOMPARE(rows.size(), 2);
    QString said;
    {
        StderrCapture capture;
        const ModalAnswerer modals;
        w.reset();
        said = capture.text();
        QCOMPARE(modals.shown, QStringList());
    }
    QCOMPARE(readFile(scope.path(u"words.xml"_qs)),
             wordlist::writeWordList(rows, u"utf8"_qs, u"words"_qs));
    QCOMPARE(readFile(scope.path(u"backup_words.xml"_qs)), file);
    QVERIFY2(said.contains(u"holds letters that windows-1250 cannot hold; the list is saved in "
                           u"UTF-8"_qs),
             qPrintable(said));
}

QTEST_MAIN(TstListEncoding)
#include "tst_listencoding.moc"
