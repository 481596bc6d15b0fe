// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "app/dictionary.h"
#include "lookup/httpwindow.h"
#include "lookup/lookupconfig.h"
#include "lookupend.h"
#include "miniserver.h"
#include "modalanswerer.h"
#include "testsupport.h"
#include "windowfixture.h"

using namespace TestSupport;

// The lookup through a real proxy that asks for a login: tinyproxy on
// 127.0.0.1, which hands requests for the configured hosts on to the tests'
// own server as if that were a further proxy.
class TstLookupProxy : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the tests and leaves the proxy and the origin server running for all of
    // them; init() then renews the window and the canned answers for each row.
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void rightCredentialsReachThePages();
    void wrongCredentialsFailWithMessage_data();
    void wrongCredentialsFailWithMessage();

private:
    // The caller owns the dialog, which is filled in but neither shown nor started.
    std::unique_ptr<HttpWindow> openDialog(const QString &user, const QString &password);

    // Holds the proxy's configuration and log. It is declared before the process, so it is
    // destroyed after it and the files outlast the proxy.
    QTemporaryDir proxyDir;
    QProcess proxy;
    // Set anew on each start attempt and read by openDialog(), so it names the port of the last
    // proxy started.
    quint16 proxyPort = 0;
    MiniServer origin;
    std::unique_ptr<WindowFixture> fixture;
    // Borrowed from the fixture, which owns the window; valid only between init() and cleanup().
    dictionary *window = nullptr;
};

void TstLookupProxy::initTestCase()
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("tinyproxy"));
    QVERIFY2(!program.isEmpty(), "tinyproxy is needed (scripts/install-deps test installs it)");
    QVERIFY(origin.start());

    // A port found free can be taken before the proxy binds it, so up to five attempts are made,
    // each with a new port and a rewritten configuration.
    for (int attempt = 0; attempt < 5 && proxy.state() != QProcess::Running; ++attempt) {
        proxyPort = freePortBelow(9999);
        QVERIFY(proxyPort != 0);
        const QByteArray originAddress = "127.0.0.1:" + QByteArray::number(origin.serverPort());
        // BasicAuth names the login that the tests have to match, and the two upstream lines send
        // both lookup hosts to the origin server, so no request needs the real sites.
        const QByteArray config = "Port " + QByteArray::number(proxyPort)
                                  + "\n"
                                    "Listen 127.0.0.1\n"
                                    "Timeout 30\n"
                                    "LogFile \""
                                  + proxyDir.filePath(QStringLiteral("tinyproxy.log")).toUtf8()
                                  + "\"\n"
                                    "LogLevel Info\n"
                                    "MaxClients 20\n"
                                    "Allow 127.0.0.1\n"
                                    "BasicAuth alice s3cret\n"
                                    "upstream http "
                                  + originAddress
                                  + " \"" TRENIVO_TRANSLATION_HOST "\"\n"
                                    "upstream http "
                                  + originAddress + " \"" TRENIVO_PRONUNCIATION_HOST "\"\n";
        const QString configPath = proxyDir.filePath(QStringLiteral("tinyproxy.conf"));
        QVERIFY(writeFile(configPath, config));
        // in the foreground, so that the process we start is the proxy itself
        proxy.start(program, {QStringLiteral("-d"), QStringLiteral("-c"), configPath});
        QVERIFY(proxy.waitForStarted(5000));
        // A started process is not yet a listening one, so the port is probed up to 50 times. With
        // 100 ms per connection try and 100 ms of rest, that is about 10 seconds at most; it ends
        // early if the proxy exits.
        bool listening = false;
        for (int i = 0; i < 50 && !listening && proxy.state() == QProcess::Running; ++i) {
            QTcpSocket probe;
            probe.connectToHost(QHostAddress::LocalHost, proxyPort);
            listening = probe.waitForConnected(100);
            if (!listening)
                QTest::qWait(100);
        }
        // A proxy that runs but does not answer is stopped here, because the outer loop tries
        // again only when the state is no longer Running.
        if (!listening && proxy.state() == QProcess::Running) {
            proxy.terminate();
            proxy.waitForFinished(5000);
        }
    }
    // Reached after success or after the last attempt; on failure the proxy's own error output
    // becomes the message.
    QVERIFY2(proxy.state() == QProcess::Running, proxy.readAllStandardError().constData());
}

void TstLookupProxy::cleanupTestCase()
{
    if (proxy.state() == QProcess::Running) {
        proxy.terminate(); // SIGTERM to the pid we started
        // Gives the proxy five seconds to end by itself before it is killed.
        if (!proxy.waitForFinished(5000))
            proxy.kill();
    }
}

void TstLookupProxy::init()
{
    fixture = std::make_unique<WindowFixture>();
    window = fixture->window();
    // One row with "?" as the translation and "house" as the word, made current; the tests later
    // check whether the "?" was replaced.
    QTableWidget *t = window->ui.tableWords;
    t->setRowCount(1);
    t->setItem(0, 0, new QTableWidgetItem(u"?"_qs));
    t->setItem(0, 1, new QTableWidgetItem(u"house"_qs));
    t->setCurrentCell(0, 1);
    // The origin server lives through all tests, so its request log is emptied to let each row
    // count from zero.
    origin.clearReceived();
    origin.setResponse("/preklad/anglicko-slovensky/?q=house",
                       MiniServer::page(readFile(QStringLiteral(
                               TRENIVO_TESTDATA_DIR "/lookup/translation-house.html"))));
    origin.setResponse("//topic/house", MiniServer::page(readFile(QStringLiteral(
                                                TRENIVO_TESTDATA_DIR "/lookup/topic-house.html"))));
    // The path is the one in the address found on the topic page. The body is no playable sound;
    // only its bytes are compared.
    origin.setResponse("/media/english/us_pron_wav/h/hou/house/house_1_us_1.wav",
                       MiniServer::page("RIFF0000WAVE", "audio/x-wav"));
}

void TstLookupProxy::cleanup()
{
    // The borrowed pointer is cleared before its owner goes, and the downloaded file is removed so
    // that the next row cannot find an old copy.
    window = nullptr;
    fixture.reset();
    QFile::remove(QStringLiteral("house_1_us_1.wav"));
}

std::unique_ptr<HttpWindow> TstLookupProxy::openDialog(const QString &user, const QString &password)
{
    auto w = std::make_unique<HttpWindow>();
    w->setWord(u"house"_qs);
    w->ui.proxyGroup->setChecked(true);
    w->ui.proxyName->setText(QStringLiteral("127.0.0.1"));
    w->ui.proxyPort->setValue(proxyPort);
    w->ui.proxyUserName->setText(user);
    w->ui.proxyPassword->setText(password);
    return w;
}

void TstLookupProxy::rightCredentialsReachThePages()
{
    const ModalAnswerer boxes;
    // A reference, not a copy, so message boxes that appear later show up in it.
    const QStringList &messages = boxes.texts;

    auto dialog = openDialog(u"alice"_qs, u"s3cret"_qs);
    // Set up before the click, so that the end of the lookup cannot be missed.
    const LookupEnd end(dialog.get());
    dialog->ui.downloadButton->click();
    QTRY_VERIFY_WITH_TIMEOUT(end.reached(), 15000);
    QCOMPARE(dialog->ui.statusLabel->text(), u"Download wav file finished."_qs);
    QCOMPARE(messages, QStringList());
    // The three translations of the page, joined with commas, have taken the place of the "?".
    QCOMPARE(window->ui.tableWords->item(0, 0)->text(), u"dom,bývať,snemovňa"_qs);
    QCOMPARE(readFile(window->soundDir + u"house_1_us_1.wav"_qs), QByteArray("RIFF0000WAVE"));
    // One request each for the translation page, the topic page and the WAV file.
    QCOMPARE(origin.received().size(), 3);
    // what the proxy passed on names the configured host
    QCOMPARE(origin.received().at(0).headers.value("host"), QByteArray(TRENIVO_TRANSLATION_HOST));
}

void TstLookupProxy::wrongCredentialsFailWithMessage_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::newRow("wrong password") << u"alice"_qs << u"wrong"_qs;
    // With both fields empty the proxy still asks for a login, so this has to end like a wrong
    // password.
    QTest::newRow("no login") << QString() << QString();
}

void TstLookupProxy::wrongCredentialsFailWithMessage()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    const ModalAnswerer boxes;
    const QStringList &messages = boxes.texts;

    auto dialog = openDialog(user, password);
    const LookupEnd end(dialog.get());
    dialog->ui.downloadButton->click();
    QTRY_VERIFY_WITH_TIMEOUT(end.reached(), 15000);
    // Exactly one box, although a lookup consists of several requests: the first failure must not
    // be followed by others.
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages.at(0).startsWith(u"Download failed: "_qs), qPrintable(messages.at(0)));
    QVERIFY(messages.at(0).endsWith(QLatin1Char('.')));
    QTRY_VERIFY_WITH_TIMEOUT(dialog->requestAborted, 5000);
    // Lets the event loop run a little longer, so that a late second message would be counted by
    // the repeated check.
    QTest::qWait(200);
    QCOMPARE(messages.size(), 1);
    // The proxy refused the request itself, so nothing reached the origin server and the "?" in
    // the table stays.
    QVERIFY(origin.received().isEmpty());
    QCOMPARE(window->ui.tableWords->item(0, 0)->text(), u"?"_qs);
    QCOMPARE(dialog->ui.statusLabel->text(), u"Using proxy 127.0.0.1"_qs);

    // the dialog is still usable: Quit closes it
    dialog->show();
    // The dialog was never shown until the line above; without that, the check for being hidden
    // would pass even if Quit did nothing.
    dialog->ui.quitButton->click();
    QVERIFY(!dialog->isVisible());
}

QTEST_MAIN(TstLookupProxy)
#include "tst_lookupproxy.moc"
