// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "hostilelookup.h"

#include <QDir>
#include <QFile>
#include <QTableWidget>
#include <QTest>

#include "app/dictionary.h"
#include "lookup/httpwindow.h"
#include "modalanswerer.h"
#include "tablerows.h"
#include "testsupport.h"

using namespace HostileHttp;
using namespace TestSupport;

// Plays lookups through the main window's download dialog against a server in a second thread.
// initTestCase starts that server once, init gives each case its own window and rows, and
// runDialog sends one lookup through the server as proxy. cleanup then waits until the server has
// no open connection, so that cases do not overlap.
HostileLookupTest::HostileLookupTest() = default;

HostileLookupTest::~HostileLookupTest() = default;

void HostileLookupTest::initTestCase()
{
    server = new Server;
    server->moveToThread(&serverThread);
    serverThread.start();
    // start must run in the server's thread, where its sockets then live. The blocking call fills
    // `port` before the check and needs the thread to be running already.
    QMetaObject::invokeMethod(server, &Server::start, Qt::BlockingQueuedConnection, &port);
    QVERIFY(port != 0);
}

void HostileLookupTest::cleanupTestCase()
{
    // The listener is deleted in its own thread, and before quit: a blocking call to a stopped
    // event loop would not return.
    QMetaObject::invokeMethod(server, &Server::stop, Qt::BlockingQueuedConnection);
    serverThread.quit();
    serverThread.wait();
    delete server;
}

void HostileLookupTest::init()
{
    fixture = std::make_unique<WindowFixture>();
    QDir().mkpath(fixture->scope().path(QStringLiteral("sound")));
    window = fixture->window();
    QTableWidget *t = window->ui.tableWords;
    t->setRowCount(3);
    const QStringList sk{u"pes"_qs, u"?"_qs, u"strom"_qs};
    const QStringList en{u"dog"_qs, u"house"_qs, u"tree"_qs};
    for (int r = 0; r < 3; ++r) {
        t->setItem(r, 0, new QTableWidgetItem(sk.at(r)));
        t->setItem(r, 1, new QTableWidgetItem(en.at(r)));
    }
    t->setCurrentCell(1, 1);
    // Taken after the rows are filled, so a case can tell whether a lookup changed the table.
    before = tableDump(t);
    server->clearRequests();
}

void HostileLookupTest::cleanup()
{
    window = nullptr;
    fixture.reset();
    QFile::remove(WavName);
    // every connection of the case is gone with its dialog
    QTRY_COMPARE_WITH_TIMEOUT(server->open.load(), 0, 10000);
}

void HostileLookupTest::runDialog(const std::function<void(HttpWindow *)> &during,
                                  int headerTimeoutMs)
{
    // Stays false when no dialog shows or a check inside the handler fails, since such a check
    // leaves only the handler.
    bool ran = false;
    // Has to be set up before the click below, which opens the modal dialog.
    whenModalShows([&](QWidget *w) {
        auto *dialog = qobject_cast<HttpWindow *>(w);
        QVERIFY(dialog);
        dialog->ui.proxyGroup->setChecked(true);
        dialog->ui.proxyName->setText(QStringLiteral("127.0.0.1"));
        dialog->ui.proxyPort->setValue(port);
        dialog->ui.proxyUserName->setText(QStringLiteral("user"));
        dialog->ui.proxyPassword->setText(QStringLiteral("secret"));
        dialog->webClient->setHeaderTimeout(headerTimeoutMs);
        dialog->ui.downloadButton->click();
        during(dialog);
        ran = true;
        // `during` may have ended the dialog already; otherwise it is closed here so that the
        // modal run ends.
        if (dialog->isVisible())
            dialog->ui.quitButton->click();
    });
    window->ui.soundButtonDownlad->click();
    QVERIFY(ran);
}
