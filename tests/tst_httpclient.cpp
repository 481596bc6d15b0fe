// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QBuffer>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include "miniserver.h"
#include "platform/httpclient.h"

using namespace TestSupport;

// The client on its own, against the tests' own server on 127.0.0.1.
class TstHttpClient : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void responses_data();
    void responses();
    void bodyStreamsIntoDevice();
    void requestsRunInIssueOrder();
    void progressWithoutLength();
    void abortCompletesCurrentAndDropsQueued();
    void proxyGetsAbsoluteTarget();
    void pathGoesOutAsGiven_data();
    void pathGoesOutAsGiven();
    void bodiesOfAPathSentAsGiven_data();
    void bodiesOfAPathSentAsGiven();
    void proxyStaysUntilSetAgain();
    void proxyWithoutHostFailsNeverDirect();
    void serverAuthentication();
    void oversizedBodyFails();
    void refusedConnectionIsAnError();
    void headerTimeoutIsPerClient();

private:
    // Both are owned by this object without a QObject parent: init() makes them and cleanup()
    // deletes them, so neither outlives one test run.
    MiniServer *server = nullptr;
    HttpClient *client = nullptr;
    // Response headers in order of arrival, filled by the connection made in init(). Tests in
    // which no response may arrive check that it stays empty.
    QList<HttpResponseHeader> headers;
};

// Qt Test calls this before every test function and again for every data row, so received
// requests, proxy, user and time-out settings do not leak from one run into the next.
void TstHttpClient::init()
{
    server = new MiniServer;
    QVERIFY(server->start());
    client = new HttpClient;
    // The port is known only once the server has started, so start() has to come first. Tests that
    // go through a proxy replace this host afterwards.
    client->setHost(QStringLiteral("127.0.0.1"), server->serverPort());
    headers.clear();
    // The connection ends when cleanup() deletes the client, so the next init() can connect a new
    // one without headers being appended twice.
    connect(client, &HttpClient::responseHeaderReceived, this,
            [this](const HttpResponseHeader &h) { headers.append(h); });
}

// The client goes first, so that closing the server's connections cannot reach it as one more
// error.
void TstHttpClient::cleanup()
{
    delete client;
    delete server;
}

// Each row pairs what the server is told to send with what the client must report. Statuses other
// than 200 are included because they are still complete responses.
void TstHttpClient::responses_data()
{
    QTest::addColumn<MiniServer::Response>("response");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QByteArray>("body");

    QTest::newRow("page") << MiniServer::page("<p>hello</p>") << 200 << u"OK"_qs
                          << QByteArray("<p>hello</p>");
    QTest::newRow("not found") << MiniServer::status(404, "Not Found") << 404 << u"Not Found"_qs
                               << QByteArray("<html><body>Not Found</body></html>");
    MiniServer::Response redirect = MiniServer::status(302, "Found");
    // The address named here is one that responses() really serves, so a client that followed it
    // would get a different page and leave a second path in the server's list.
    redirect.headers.append(qMakePair(QByteArray("Location"), QByteArray("/elsewhere")));
    QTest::newRow("redirect not followed")
            << redirect << 302 << u"Found"_qs << QByteArray("<html><body>Found</body></html>");
    MiniServer::Response open = MiniServer::page("no length here");
    // With neither a length nor chunked coding, HTTP/1.1 lets the body run until the connection
    // closes, so the client has to take that close as a normal end.
    open.announceLength = false;
    QTest::newRow("no length") << open << 200 << u"OK"_qs << QByteArray("no length here");
    MiniServer::Response slow = MiniServer::page(QByteArray(3000, 'x'));
    // 3000 bytes in pieces of 500 make six pieces, 20 ms apart. A client that finished on the
    // first piece would hand back 500 bytes and fail the row.
    slow.chunkSize = 500;
    slow.chunkIntervalMs = 20;
    QTest::newRow("slow") << slow << 200 << u"OK"_qs << QByteArray(3000, 'x');
}

void TstHttpClient::responses()
{
    QFETCH(MiniServer::Response, response);
    QFETCH(int, code);
    QFETCH(QString, reason);
    QFETCH(QByteArray, body);
    server->setResponse("/a/?q=x%20y", response);
    server->setResponse("/elsewhere", MiniServer::page("moved"));

    // The spy has to exist before get(). Its wait() counts only signals that arrive while it
    // waits, so these tests also rely on requestFinished coming from the event loop and not from
    // inside get().
    QSignalSpy finished(client, &HttpClient::requestFinished);
    const int id = client->get(QStringLiteral("/a/?q=x%20y"));
    QVERIFY(finished.wait(5000));
    QCOMPARE(finished.at(0).at(0).toInt(), id);
    // The second argument is the error flag. It stays false for the 404 and 302 rows too: an HTTP
    // status is a result for the caller to judge, not a failed request.
    QCOMPARE(finished.at(0).at(1).toBool(), false);
    QCOMPARE(headers.size(), 1);
    QCOMPARE(headers.at(0).statusCode(), code);
    QCOMPARE(headers.at(0).reasonPhrase(), reason);
    QCOMPARE(client->readAll(), body);
    // Exactly one path shows that the redirect was not followed and that nothing was sent twice.
    QCOMPARE(server->receivedPaths(), QStringList{u"/a/?q=x%20y"_qs});
    // The escapes arrive as written: %20 is neither decoded to a space nor encoded again to %2520.
    QCOMPARE(server->received().at(0).requestLine, QByteArray("GET /a/?q=x%20y HTTP/1.1"));
}

// The device passed to get() receives the body in place of the client's own buffer, so readAll()
// has nothing left to return.
void TstHttpClient::bodyStreamsIntoDevice()
{
    server->setResponse("/f.wav", MiniServer::page("RIFF....WAVE", "audio/x-wav"));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QSignalSpy finished(client, &HttpClient::requestFinished);
    client->get(QStringLiteral("/f.wav"), &buffer);
    QVERIFY(finished.wait(5000));
    QCOMPARE(finished.at(0).at(1).toBool(), false);
    QCOMPARE(buffer.data(), QByteArray("RIFF....WAVE"));
    QVERIFY(client->readAll().isEmpty());
}

// Three requests are issued at once, and the slowest comes first. Were they sent side by side, the
// second and third would reach the server during the 200 ms the first is held back.
void TstHttpClient::requestsRunInIssueOrder()
{
    MiniServer::Response slow = MiniServer::page("first");
    slow.delayMs = 200;
    server->setResponse("/1", slow);
    server->setResponse("/2", MiniServer::page("second"));
    server->setResponse("/3", MiniServer::page("third"));
    QList<QByteArray> bodies;
    QList<int> ids;
    connect(client, &HttpClient::requestFinished, this, [&](int id, bool) {
        ids.append(id);
        // The body is read inside the handler, while it still belongs to the request that has just
        // finished and the next one has not delivered its own.
        bodies.append(client->readAll());
        // the next request may only reach the server after this one completed
        QCOMPARE(server->received().size(), ids.size());
    });
    const int a = client->get(QStringLiteral("/1"));
    const int b = client->get(QStringLiteral("/2"));
    const int c = client->get(QStringLiteral("/3"));
    QVERIFY(a < b && b < c);
    // Three completions are expected, and QSignalSpy::wait() would return after the first, so the
    // list is polled until it holds three ids.
    QTRY_COMPARE_WITH_TIMEOUT(ids.size(), 3, 5000);
    QCOMPARE(ids, (QList<int>{a, b, c}));
    QCOMPARE(bodies, (QList<QByteArray>{"first", "second", "third"}));
    QCOMPARE(server->receivedPaths(), (QStringList{u"/1"_qs, u"/2"_qs, u"/3"_qs}));
}

// Without a Content-Length the total is unknown and must be reported as 0 in every progress
// signal, while the count of bytes read still grows to the full 2000, sent here as two pieces of
// 1000.
void TstHttpClient::progressWithoutLength()
{
    MiniServer::Response open = MiniServer::page(QByteArray(2000, 'y'));
    open.announceLength = false;
    open.chunkSize = 1000;
    open.chunkIntervalMs = 30;
    server->setResponse("/open", open);
    QSignalSpy progress(client, &HttpClient::dataReadProgress);
    QSignalSpy finished(client, &HttpClient::requestFinished);
    client->get(QStringLiteral("/open"));
    QVERIFY(finished.wait(5000));
    QVERIFY(!progress.isEmpty());
    for (const auto &args : progress)
        QCOMPARE(args.at(1).toInt(), 0);
    QCOMPARE(progress.last().at(0).toInt(), 2000);
}

// Aborting ends the running request with an error and discards the waiting one silently: "/next"
// gets no requestFinished and is not sent.
void TstHttpClient::abortCompletesCurrentAndDropsQueued()
{
    MiniServer::Response never;
    never.hold = true;
    server->setResponse("/hold", never);
    server->setResponse("/next", MiniServer::page("next"));
    QSignalSpy finished(client, &HttpClient::requestFinished);
    const int held = client->get(QStringLiteral("/hold"));
    client->get(QStringLiteral("/next"));
    // Waiting for the server to have the request makes sure that abort() meets one already in
    // flight, not one still being connected.
    QTRY_COMPARE_WITH_TIMEOUT(server->received().size(), 1, 5000);
    client->abort();
    // This wait also fixes that the completion is signalled after abort() has returned, because a
    // signal sent from inside it would not be counted.
    QVERIFY(finished.wait(5000));
    QCOMPARE(finished.at(0).at(0).toInt(), held);
    QCOMPARE(finished.at(0).at(1).toBool(), true);
    QVERIFY(!client->errorString().isEmpty());
    // 300 ms of silence is the evidence that the dropped request neither completes nor starts
    // late.
    QVERIFY(!finished.wait(300));
    QCOMPARE(finished.size(), 1);
    QCOMPARE(server->receivedPaths(), QStringList{u"/hold"_qs});

    // the client is usable again afterwards
    const int again = client->get(QStringLiteral("/next"));
    QVERIFY(finished.wait(5000));
    // Index 1 is the second completion overall. The spy still holds the aborted request at index
    // 0, so the id from the dropped "/next" would show up here.
    QCOMPARE(finished.at(1).at(0).toInt(), again);
    QCOMPARE(client->readAll(), QByteArray("next"));
}

void TstHttpClient::proxyGetsAbsoluteTarget()
{
    server->setResponse("/preklad/?q=dom", MiniServer::page("through the proxy"));
    // Names under .test are reserved and do not resolve publicly, so the page can arrive only if
    // the client connects to the proxy and leaves the site's name to it.
    client->setHost(QStringLiteral("site.example.test"), 80);
    client->setProxy(QStringLiteral("127.0.0.1"), server->serverPort());
    QSignalSpy finished(client, &HttpClient::requestFinished);
    client->get(QStringLiteral("/preklad/?q=dom"));
    QVERIFY(finished.wait(5000));
    QCOMPARE(client->readAll(), QByteArray("through the proxy"));
    const MiniServer::Received r = server->received().at(0);
    // A proxy needs the whole address in the request line. Port 80 is the default for http and is
    // left out; proxyStaysUntilSetAgain() shows 8080 being kept.
    QCOMPARE(r.target, QByteArray("http://site.example.test/preklad/?q=dom"));
    // The Host header names the site, not the proxy's own address.
    QCOMPARE(r.headers.value("host"), QByteArray("site.example.test"));
}

// Six paths, each sent directly and through the proxy, make twelve rows. They hold what a URL
// class would normally tidy away: doubled slashes and dot segments.
void TstHttpClient::pathGoesOutAsGiven_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("throughProxy");
    QTest::addColumn<QByteArray>("target");

    for (bool proxy : {false, true}) {
        const QByteArray site = proxy ? "http://site.example.test" : "";
        const char *way = proxy ? "proxy" : "direct";
        QTest::addRow("%s: two slashes", way)
                << u"//topic/house"_qs << proxy << site + "//topic/house";
        QTest::addRow("%s: dot segments", way)
                << u"/a/./b/../c.wav"_qs << proxy << site + "/a/./b/../c.wav";
        QTest::addRow("%s: leading dot dot", way) << u"/../x/.."_qs << proxy << site + "/../x/..";
        QTest::addRow("%s: word with a space", way)
                << u"//topic/ice%20cream"_qs << proxy << site + "//topic/ice%20cream";
        // Dots after the question mark belong to the query and have to survive as well.
        QTest::addRow("%s: query kept", way)
                << u"//a/./?q=b/../c"_qs << proxy << site + "//a/./?q=b/../c";
        // what cannot stand in a request line is percent-encoded
        QTest::addRow("%s: quote, angle bracket, letter with an accent", way)
                << u"//topic/\"<\u00e1"_qs << proxy << site + "//topic/%22%3C%C3%A1";
    }
}

// The path is sent byte for byte: the pronunciation search starts with two
// slashes and a WAV address is requested as it stands.
void TstHttpClient::pathGoesOutAsGiven()
{
    QFETCH(QString, path);
    QFETCH(bool, throughProxy);
    QFETCH(QByteArray, target);
    if (throughProxy) {
        client->setHost(QStringLiteral("site.example.test"), 80);
        client->setProxy(QStringLiteral("127.0.0.1"), server->serverPort());
    }
    // Responses are registered by path alone, so the 24 characters of the site's address are cut
    // from a proxied target, which leaves "//topic/house" in the example above.
    server->setResponse(throughProxy ? target.mid(int(qstrlen("http://site.example.test")))
                                     : target,
                        MiniServer::page("here"));
    QSignalSpy finished(client, &HttpClient::requestFinished);
    client->get(path);
    QVERIFY(finished.wait(5000));
    QCOMPARE(server->received().size(), 1);
    // The whole request line is compared, since a check of the decoded path alone could miss a
    // change in slashes or escapes.
    QCOMPARE(server->received().at(0).requestLine, "GET " + target + " HTTP/1.1");
    QCOMPARE(finished.at(0).at(1).toBool(), false);
    QCOMPARE(client->readAll(), QByteArray("here"));
}

// A request whose path Qt would tidy is written by the client itself; its
// response arrives as any other does.
void TstHttpClient::bodiesOfAPathSentAsGiven_data()
{
    QTest::addColumn<MiniServer::Response>("response");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("total"); // the last progress report's total

    // A Content-Length of 5 is known from the header and becomes the reported total. The rows
    // without a length expect 0.
    QTest::newRow("with length") << MiniServer::page("hello") << QByteArray("hello") << 5;
    MiniServer::Response open = MiniServer::page("up to the end");
    open.announceLength = false;
    QTest::newRow("to the end of the connection") << open << QByteArray("up to the end") << 0;
    // Two chunks and the end mark: 5 bytes "hello", 7 bytes ", world", then size 0. The ";x=y"
    // after the second size is a chunk extension, which has to be skipped and must not end up in
    // the body.
    MiniServer::Response chunked = MiniServer::page("5\r\nhello\r\n7;x=y\r\n, world\r\n0\r\n\r\n");
    chunked.announceLength = false;
    chunked.headers.append(qMakePair(QByteArray("Transfer-Encoding"), QByteArray("chunked")));
    // Pieces of 3 bytes cut through size lines and line ends, so the decoder has to keep its state
    // from one read to the next.
    chunked.chunkSize = 3;
    chunked.chunkIntervalMs = 5;
    QTest::newRow("chunked, in small pieces") << chunked << QByteArray("hello, world") << 0;
    QTest::newRow("not found") << MiniServer::status(404, "Not Found")
                               << QByteArray("<html><body>Not Found</body></html>") << 35;
}

void TstHttpClient::bodiesOfAPathSentAsGiven()
{
    QFETCH(MiniServer::Response, response);
    QFETCH(QByteArray, body);
    QFETCH(int, total);
    // The leading double slash is what sends the request down the client's own path. With a plain
    // path these rows would test the same code as responses().
    server->setResponse("//topic/house", response);
    QSignalSpy finished(client, &HttpClient::requestFinished);
    QSignalSpy progress(client, &HttpClient::dataReadProgress);
    client->get(QStringLiteral("//topic/house"));
    QVERIFY(finished.wait(5000));
    QCOMPARE(server->received().at(0).requestLine, QByteArray("GET //topic/house HTTP/1.1"));
    // On failure the client's own error text is printed, which tells a decoding error from a lost
    // connection.
    QVERIFY2(!finished.at(0).at(1).toBool(), qPrintable(client->errorString()));
    QCOMPARE(headers.size(), 1);
    QCOMPARE(headers.at(0).statusCode(), response.status);
    QCOMPARE(client->readAll(), body);
    QVERIFY(!progress.isEmpty());
    QCOMPARE(progress.last().at(1).toInt(), total);
}

void TstHttpClient::proxyStaysUntilSetAgain()
{
    server->setResponse("/x", MiniServer::page("x"));
    client->setHost(QStringLiteral("site.example.test"), 80);
    client->setProxy(QStringLiteral("127.0.0.1"), server->serverPort());
    QSignalSpy finished(client, &HttpClient::requestFinished);
    client->get(QStringLiteral("/x"));
    QVERIFY(finished.wait(5000));
    // Only the host changes here. The second request must still go to the proxy set before, now
    // naming the new host with its port.
    client->setHost(QStringLiteral("other.example.test"), 8080);
    client->get(QStringLiteral("/x"));
    QVERIFY(finished.wait(5000));
    QCOMPARE(server->received().at(1).target, QByteArray("http://other.example.test:8080/x"));
}

// A proxy asked for without a host name fails the request as a connection
// that cannot be made does; nothing goes out without the proxy.
void TstHttpClient::proxyWithoutHostFailsNeverDirect()
{
    server->setResponse("/x", MiniServer::page("direct"));
    // The host is still the test server from init(), which would answer "/x" with "direct". A
    // client that ignored the incomplete proxy would therefore succeed, and the checks below would
    // catch it.
    client->setProxy(QString(), server->serverPort(), u"user"_qs, u"secret"_qs);
    QSignalSpy finished(client, &HttpClient::requestFinished);
    const int id = client->get(QStringLiteral("/x"));
    QVERIFY(finished.wait(5000));
    QCOMPARE(finished.at(0).at(0).toInt(), id);
    QCOMPARE(finished.at(0).at(1).toBool(), true);
    QVERIFY(!client->errorString().isEmpty());
    QVERIFY(headers.isEmpty());
    // A direct connection might be opened late, so the server is given another 100 ms before its
    // list is checked.
    QTest::qWait(100);
    QCOMPARE(server->received().size(), 0);
}

void TstHttpClient::serverAuthentication()
{
    MiniServer::Response guarded = MiniServer::page("secret page");
    guarded.requireBasicAuth = "ann:pw";
    server->setResponse("/guarded", guarded);
    QSignalSpy finished(client, &HttpClient::requestFinished);

    client->get(QStringLiteral("/guarded"));
    QVERIFY(finished.wait(5000));
    // Without a user the 401 is delivered like any other response. last() is used so that the test
    // does not depend on how many headers a login exchange produces.
    QCOMPARE(headers.last().statusCode(), 401);

    // The user applies to requests issued after this call, on the same client and without setting
    // the host again.
    client->setUser(QStringLiteral("ann"), QStringLiteral("pw"));
    client->get(QStringLiteral("/guarded"));
    QVERIFY(finished.wait(5000));
    QCOMPARE(finished.last().at(1).toBool(), false);
    QCOMPARE(headers.last().statusCode(), 200);
    QCOMPARE(client->readAll(), QByteArray("secret page"));
}

void TstHttpClient::oversizedBodyFails()
{
    // One byte over the limit is the smallest body that has to fail. No device is given to get(),
    // so the client would have to keep all of it in memory.
    server->setResponse("/huge", MiniServer::page(QByteArray(HttpClient::MaxKeptBody + 1, 'z')));
    QSignalSpy finished(client, &HttpClient::requestFinished);
    client->get(QStringLiteral("/huge"));
    QVERIFY(finished.wait(10000));
    QCOMPARE(finished.at(0).at(1).toBool(), true);
    QCOMPARE(client->errorString(), u"Response too large"_qs);
}

void TstHttpClient::refusedConnectionIsAnError()
{
    // The port is read while the server still listens. After close() nothing accepts connections
    // there, so connecting is refused at once instead of timing out.
    const quint16 port = server->serverPort();
    server->close();
    client->setHost(QStringLiteral("127.0.0.1"), port);
    QSignalSpy finished(client, &HttpClient::requestFinished);
    client->get(QStringLiteral("/"));
    QVERIFY(finished.wait(5000));
    QCOMPARE(finished.at(0).at(1).toBool(), true);
    // No header may be reported, since no response was ever received.
    QVERIFY(headers.isEmpty());
    QVERIFY(!client->errorString().isEmpty());
}

// The header time-out belongs to each client: one set to 300 ms gives up on a
// server that never answers, while one left at the default still waits.
void TstHttpClient::headerTimeoutIsPerClient()
{
    MiniServer::Response never;
    never.hold = true;
    server->setResponse("/hold", never);
    HttpClient patient;
    patient.setHost(QStringLiteral("127.0.0.1"), server->serverPort());
    QCOMPARE(patient.headerTimeout(), HttpClient::HeaderTimeoutMs);
    client->setHeaderTimeout(300);
    QCOMPARE(client->headerTimeout(), 300);

    QSignalSpy finished(client, &HttpClient::requestFinished);
    QSignalSpy patientFinished(&patient, &HttpClient::requestFinished);
    QElapsedTimer clock;
    clock.start();
    // The patient client starts first, so by the time the other gives up it has already waited at
    // least as long.
    patient.get(QStringLiteral("/hold"));
    client->get(QStringLiteral("/hold"));
    QVERIFY(finished.wait(5000));
    // 5 % of 300 ms is 15 ms, so the timer may fire after 285 ms; 250 leaves some room below that
    // and still rules out an immediate failure.
    QVERIFY(clock.elapsed() >= 250); // Qt's coarse timers may fire up to 5 % early
    QCOMPARE(finished.at(0).at(1).toBool(), true);
    QCOMPARE(client->errorString(), u"No complete response header"_qs);
    QVERIFY(headers.isEmpty());
    // The request is still open here and ends with the local client when the function returns.
    QCOMPARE(patientFinished.count(), 0);
}

// No widgets are used, so a QCoreApplication is enough and the test runs without a display.
QTEST_GUILESS_MAIN(TstHttpClient)
#include "tst_httpclient.moc"
