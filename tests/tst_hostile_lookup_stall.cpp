// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The lookup against a server that keeps the request open without ever
// completing it: Quit and Cancel work at once, and memory stays bounded.

#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "app/dictionary.h"
#include "hostilelookup.h"
#include "lookup/httpwindow.h"
#include "modalanswerer.h"
#include "tablerows.h"
#include "testsupport.h"

using namespace HostileHttp;
using namespace TestSupport;

class TstHostileLookupStall : public HostileLookupTest
{
    Q_OBJECT

private slots:
    void quitOrCancelWhileTheServerStalls_data();
    void quitOrCancelWhileTheServerStalls();
};

// A server that keeps the request open without ever completing it: the
// dialog's Quit ends the dialog, and the progress dialog's Cancel stops the
// request; in both cases at once and with the connection closed.
void TstHostileLookupStall::quitOrCancelWhileTheServerStalls_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<bool>("quit");
    QTest::newRow("headers never end, Quit") << Kind::SlowHeaders << true;
    QTest::newRow("headers never end, Cancel") << Kind::SlowHeaders << false;
    QTest::newRow("fast endless headers, Quit") << Kind::EndlessHeaders << true;
    QTest::newRow("body never ends, Quit") << Kind::SlowBody << true;
    QTest::newRow("body never ends, Cancel") << Kind::SlowBody << false;
}

void TstHostileLookupStall::quitOrCancelWhileTheServerStalls()
{
    QFETCH(Kind, kind);
    QFETCH(bool, quit);
    server->setBehaviour(TranslationPath, {kind, {}});
    server->setBehaviour(SearchPath, {kind, {}});
    const qint64 rssBefore = residentKb();

    ModalAnswerer boxes;
    bool closedByQuit = false;
    runDialog([&](HttpWindow *dialog) {
        // the server is busy with the request
        QTRY_VERIFY_WITH_TIMEOUT(server->open.load() > 0, 5000);
        QTest::qWait(300);
        if (quit) {
            dialog->ui.quitButton->click();
            QTRY_VERIFY_WITH_TIMEOUT(!dialog->isVisible(), 2000);
            closedByQuit = true;
        } else {
            emit dialog->progressDialog->canceled();
            QCOMPARE(dialog->ui.statusLabel->text(), u"Download canceled."_qs);
            QVERIFY(dialog->ui.downloadButton->isEnabled());
            QTRY_COMPARE_WITH_TIMEOUT(server->open.load(), 0, 5000);
        }
    });
    QCOMPARE(closedByQuit, quit);
    QCOMPARE(tableDump(window->ui.tableWords), before);
    const qint64 grownMb = (residentKb() - rssBefore) / 1024;
    QVERIFY2(grownMb < 300, qPrintable(QStringLiteral("grew by %1 MB").arg(grownMb)));
}

QTEST_MAIN(TstHostileLookupStall)
#include "tst_hostile_lookup_stall.moc"
