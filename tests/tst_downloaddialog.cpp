// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "app/dictionary.h"
#include "lookup/httpwindow.h"
#include "lookup/lookupconfig.h"
#include "testsupport.h"

using namespace TestSupport;

// Checks the download dialog directly through its public widgets and fields, with no download
// started. One group of tests builds a fresh HttpWindow and compares its form and starting state
// with fixed values, while others call its methods and read the result back from the dialog. The
// last test also needs a shown main window, because quitting the dialog has an effect on that
// window's word table.
class TstDownloadDialog : public QObject
{
    Q_OBJECT

private slots:
    void form_data();
    void form();
    void startsFresh();
    void setWord_data();
    void setWord();
    void progress();
    void quitScrollsToCurrentCellAndCloses();
};

// Geometry is relative to the parent widget, so the rows whose parent is proxyGroup give positions
// inside the box: proxyPort at x 168 there lies at x 174 in the dialog, as the box itself starts
// at 6.
void TstDownloadDialog::form_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("parentName");
    QTest::addColumn<QRect>("geometry");
    const QString box = u"proxyGroup"_qs;
    const QString top = u"DowDialog"_qs;
    QTest::newRow("proxyGroup") << box << u"QGroupBox"_qs << top << QRect(6, 30, 225, 81);
    QTest::newRow("proxyPort") << u"proxyPort"_qs << u"QSpinBox"_qs << box
                               << QRect(168, 20, 51, 22);
    QTest::newRow("proxyPassword")
            << u"proxyPassword"_qs << u"QLineEdit"_qs << box << QRect(168, 48, 51, 22);
    QTest::newRow("proxyUserName")
            << u"proxyUserName"_qs << u"QLineEdit"_qs << box << QRect(40, 50, 65, 22);
    QTest::newRow("proxyName") << u"proxyName"_qs << u"QLineEdit"_qs << box
                               << QRect(40, 20, 113, 22);
    QTest::newRow("statusLabel") << u"statusLabel"_qs << u"QLabel"_qs << top
                                 << QRect(4, 3, 229, 25);
    QTest::newRow("quitButton") << u"quitButton"_qs << u"QPushButton"_qs << top
                                << QRect(88, 116, 62, 25);
    QTest::newRow("downloadButton")
            << u"downloadButton"_qs << u"QPushButton"_qs << top << QRect(168, 116, 62, 25);
}

void TstDownloadDialog::form()
{
    QFETCH(QString, name);
    QFETCH(QString, className);
    QFETCH(QString, parentName);
    QFETCH(QRect, geometry);
    HttpWindow w;
    auto *widget = w.findChild<QWidget *>(name);
    QVERIFY(widget);
    // The class name must match exactly, so a subclass put in place of the plain Qt widget fails
    // here even though findChild accepts it.
    QCOMPARE(QString::fromLatin1(widget->metaObject()->className()), className);
    QCOMPARE(widget->parentWidget()->objectName(), parentName);
    QCOMPARE(widget->geometry(), geometry);
}

void TstDownloadDialog::startsFresh()
{
    HttpWindow w;
    QCOMPARE(w.objectName(), u"DowDialog"_qs);
    QCOMPARE(w.windowTitle(), u"Download"_qs);
    QCOMPARE(w.maximumSize(), QSize(235, 150));
    QVERIFY(!w.ui.proxyGroup->isChecked());
    // Follows from the unchecked group: a checkable QGroupBox disables its children while it is
    // unchecked.
    QVERIFY(!w.ui.proxyName->isEnabled());
    QCOMPARE(w.ui.proxyName->text(), QStringLiteral(TRENIVO_DEFAULT_PROXY_HOST));
    QCOMPARE(w.ui.proxyPort->value(), 3128);
    QCOMPARE(w.ui.proxyPort->maximum(), 9999);
    QCOMPARE(w.ui.proxyPassword->echoMode(), QLineEdit::Password);
    QCOMPARE(w.ui.proxyGroup->title(), u"Proxy settings"_qs);
    QVERIFY(w.translationPending);
    QVERIFY(!w.wavUrlKnown);
    QVERIFY(!w.requestAborted);
    QVERIFY(!w.outputFile);
    QVERIFY(w.word.isEmpty());
    QCOMPARE(w.url, QUrl(QStringLiteral("http://" TRENIVO_PRONUNCIATION_HOST "/")));
    // Both helpers are children of the window, which therefore deletes them along with itself.
    QVERIFY(w.progressDialog->parent() == &w);
    QVERIFY(w.webClient->parent() == &w);
    // the progress dialog waits for a transfer before it shows
    QTest::qWait(50);
    QVERIFY(!w.progressDialog->isVisible());
}

// Only the space is replaced, wherever it stands: a leading one is not trimmed but becomes %20,
// and letter case and a tab pass through unchanged.
void TstDownloadDialog::setWord_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("word");
    QTest::newRow("two words") << u"ice cream"_qs << u"ice%20cream"_qs;
    QTest::newRow("leading space") << u" house"_qs << u"%20house"_qs;
    QTest::newRow("no space") << u"House"_qs << u"House"_qs;
    QTest::newRow("tab untouched") << u"a\tb"_qs << u"a\tb"_qs;
}

void TstDownloadDialog::setWord()
{
    QFETCH(QString, text);
    QFETCH(QString, word);
    HttpWindow w;
    w.setWord(text);
    QCOMPARE(w.word, word);
}

void TstDownloadDialog::progress()
{
    HttpWindow w;
    w.updateDataReadProgress(10, 40);
    QCOMPARE(w.progressDialog->maximum(), 40);
    QCOMPARE(w.progressDialog->value(), 10);
    // A total of 0 must replace the earlier 40, while the value still follows the bytes read.
    w.updateDataReadProgress(25, 0); // no length announced
    QCOMPARE(w.progressDialog->maximum(), 0);
    QCOMPARE(w.progressDialog->value(), 25);

    w.cancelDownload();
    QCOMPARE(w.ui.statusLabel->text(), u"Download canceled."_qs);
    QVERIFY(w.ui.downloadButton->isEnabled());
    // Progress that arrives after the cancel is ignored: had it been applied, the maximum would
    // now be 90 instead of the 0 left by the call before.
    w.updateDataReadProgress(30, 90);
    QCOMPARE(w.progressDialog->maximum(), 0);
}

void TstDownloadDialog::quitScrollsToCurrentCellAndCloses()
{
    ConfigDirScope scope;
    dictionary *window = dictionary::instance();
    window->show();
    QTableWidget *t = window->ui.tableWords;
    // Enough rows that the table must scroll to show row 250; if it were visible from the top, the
    // final check could not tell whether anything scrolled.
    t->setRowCount(300);
    for (int r = 0; r < 300; ++r)
        t->setItem(r, 1, new QTableWidgetItem(QString::number(r)));
    QVERIFY(QTest::qWaitForWindowExposed(window));
    t->setCurrentCell(250, 1);
    // Selecting a cell may itself scroll the table, so it is put back to the top; any later offset
    // then comes from quitting the dialog.
    t->scrollToTop();
    // The scroll bar's range is updated when the table is laid out, which may need some turns of
    // the event loop, hence the retry.
    QTRY_VERIFY(t->verticalScrollBar()->maximum() > 0);
    QCOMPARE(t->verticalScrollBar()->value(), 0);

    HttpWindow w;
    // Queued before exec(), which blocks until the dialog closes; the click runs inside the
    // dialog's own event loop.
    QTimer::singleShot(0, &w, [&] { w.ui.quitButton->click(); });
    QCOMPARE(w.exec(), int(QDialog::Rejected));
    QVERIFY(t->verticalScrollBar()->value() > 0);
    // Deleted while scope still exists, since the window's destructor saves the list.
    delete window;
}

QTEST_MAIN(TstDownloadDialog)
#include "tst_downloaddialog.moc"
