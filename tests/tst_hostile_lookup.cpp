// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The lookup against servers that misbehave, on 127.0.0.1 and reached through
// the dialog's proxy fields: resets, endless and huge bodies, headers that
// never end, pages that nearly match, a redirect loop, a proxy that refuses
// the login. The dialog stays usable (Cancel and Quit work at once), memory
// stays bounded, and the main window's table changes only by a stage that
// succeeded.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QMutex>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <memory>
#include <sys/socket.h>

#include "app/dictionary.h"
#include "lookup/httpwindow.h"
#include "lookupend.h"
#include "miniserver.h"
#include "modalanswerer.h"
#include "tablerows.h"
#include "testsupport.h"
#include "windowfixture.h"

using namespace TestSupport;

namespace {

const QByteArray TranslationPath = "/preklad/anglicko-slovensky/?q=house";
const QByteArray SearchPath = "//topic/house";
const QByteArray WavPath = "/sounds/house.wav";
const QString WavName = QStringLiteral("house.wav");

QByteArray translationPage()
{
    return readFile(QStringLiteral(TRENIVO_TESTDATA_DIR "/lookup/translation-house.html"));
}

// The search page pointing at the WAV file (any host: the proxy gets it).
QByteArray topicPage()
{
    return "<html><body><a href=\"http://sounds.example/sounds/house.wav\">play</a></body></html>";
}

enum class Kind {
    Page, // 200 with `body`
    ResetMidBody, // a length of 1 MB announced, 64 KB sent, then a reset
    EndlessBody, // no length, bytes until the client goes (at most 2 GB)
    HugeBody, // 400 MB announced and sent, unless the client goes first
    EndlessHeaders, // header lines as fast as they are taken (at most 2 GB)
    SlowHeaders, // one header line every 50 ms, never the end
    SlowBody, // no length, 100 bytes every 50 ms, never the end
    RedirectLoop, // 302 back to the same address
    RefuseProxyLogin, // 407 always, asking for a login again
};

struct Behaviour
{
    Kind kind = Kind::Page;
    QByteArray body;
};

// Runs in a thread of its own, so that what it sends does not wait for the
// event loop of the program under test.
class HostileServer : public QObject
{
    Q_OBJECT

public:
    void setBehaviour(const QByteArray &path, Behaviour b)
    {
        QMutexLocker lock(&mutex);
        behaviours.insert(path, b);
    }
    void clearRequests()
    {
        QMutexLocker lock(&mutex);
        paths.clear();
    }
    QList<QByteArray> requests() const
    {
        QMutexLocker lock(&mutex);
        return paths;
    }
    std::atomic<qint64> sent{0};
    std::atomic<int> open{0};

public slots:
    quint16 start()
    {
        server = new QTcpServer(this);
        const quint16 port = freePortBelow(9999);
        if (!server->listen(QHostAddress::LocalHost, port))
            return 0;
        connect(server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = server->nextPendingConnection())
                accept(s);
        });
        return port;
    }
    void stop()
    {
        delete server;
        server = nullptr;
    }

private:
    void accept(QTcpSocket *s)
    {
        ++open;
        auto buffer = std::make_shared<QByteArray>();
        connect(s, &QTcpSocket::disconnected, this, [this, s] {
            --open;
            s->deleteLater();
        });
        connect(s, &QTcpSocket::readyRead, this, [this, s, buffer] {
            *buffer += s->readAll();
            const qsizetype end = buffer->indexOf("\r\n\r\n");
            if (end < 0)
                return;
            QByteArray target = buffer->left(buffer->indexOf("\r\n")).split(' ').value(1);
            buffer->remove(0, end + 4);
            if (target.startsWith("http://"))
                target = target.mid(target.indexOf('/', 7));
            Behaviour b;
            {
                QMutexLocker lock(&mutex);
                paths.append(target);
                b = behaviours.value(target, Behaviour{Kind::Page, "<p>nothing here</p>"});
            }
            respond(s, target, b);
        });
    }

    void write(QTcpSocket *s, const QByteArray &bytes)
    {
        s->write(bytes);
        sent += bytes.size();
    }

    // Keeps `next` coming while the client reads, up to `cap` bytes.
    void stream(QTcpSocket *s, std::function<QByteArray()> next, qint64 cap)
    {
        auto total = std::make_shared<qint64>(0);
        auto pump = [this, s, next, cap, total] {
            while (s->state() == QAbstractSocket::ConnectedState && s->bytesToWrite() < 512 * 1024
                   && *total < cap) {
                const QByteArray block = next();
                *total += block.size();
                write(s, block);
            }
            if (*total >= cap)
                s->disconnectFromHost();
        };
        connect(s, &QTcpSocket::bytesWritten, s, pump);
        pump();
    }

    void respond(QTcpSocket *s, const QByteArray &target, const Behaviour &b)
    {
        const QByteArray block(64 * 1024, 'a');
        switch (b.kind) {
        case Kind::Page:
            write(s, "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: "
                             + QByteArray::number(b.body.size()) + "\r\n\r\n" + b.body);
            break;
        case Kind::ResetMidBody: {
            write(s, "HTTP/1.1 200 OK\r\nContent-Length: 1048576\r\n\r\n" + block);
            s->flush();
            // SO_LINGER with a zero time: closing sends a reset, not a FIN
            struct linger l = {1, 0};
            setsockopt(int(s->socketDescriptor()), SOL_SOCKET, SO_LINGER, &l, sizeof l);
            QTimer::singleShot(50, s, [s] { s->abort(); });
            break;
        }
        case Kind::EndlessBody:
            write(s, "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\n\r\n");
            stream(
                    s, [block] { return block; }, qint64(2) << 30);
            break;
        case Kind::HugeBody: {
            const qint64 size = 400ll * 1024 * 1024;
            write(s, "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(size) + "\r\n\r\n");
            stream(
                    s, [block] { return block; }, size);
            break;
        }
        case Kind::EndlessHeaders: {
            write(s, "HTTP/1.1 200 OK\r\n");
            auto n = std::make_shared<int>(0);
            stream(
                    s,
                    [n] {
                        return "X-Filler-" + QByteArray::number(++*n) + ": " + QByteArray(1000, 'h')
                               + "\r\n";
                    },
                    qint64(2) << 30);
            break;
        }
        case Kind::SlowHeaders: {
            write(s, "HTTP/1.1 200 OK\r\n");
            auto *timer = new QTimer(s);
            connect(timer, &QTimer::timeout, s,
                    [this, s] { write(s, "X-Slow: still coming\r\n"); });
            timer->start(50);
            break;
        }
        case Kind::SlowBody: {
            write(s, "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\n\r\n");
            auto *timer = new QTimer(s);
            connect(timer, &QTimer::timeout, s, [this, s] { write(s, QByteArray(100, 'b')); });
            timer->start(50);
            break;
        }
        case Kind::RedirectLoop:
            write(s, "HTTP/1.1 302 Found\r\nLocation: http://sounds.example" + target
                             + "\r\nContent-Length: 0\r\n\r\n");
            break;
        case Kind::RefuseProxyLogin:
            write(s, "HTTP/1.1 407 Proxy Authentication Required\r\n"
                     "Proxy-Authenticate: Basic realm=\"hostile\"\r\nContent-Length: 0\r\n\r\n");
            break;
        }
    }

    QTcpServer *server = nullptr;
    mutable QMutex mutex;
    QHash<QByteArray, Behaviour> behaviours;
    QList<QByteArray> paths;
};

qint64 residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

} // namespace

Q_DECLARE_METATYPE(Kind)

class TstHostileLookup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void stages_data();
    void stages();
    void quitOrCancelWhileTheServerStalls_data();
    void quitOrCancelWhileTheServerStalls();

private:
    // Opens the dialog from the main window, points it at the server, presses
    // Download and runs `during` inside the dialog's modal run. The client
    // waits `headerTimeoutMs` for a response header.
    void runDialog(const std::function<void(HttpWindow *)> &during,
                   int headerTimeoutMs = HttpClient::HeaderTimeoutMs);

    QThread serverThread;
    HostileServer *server = nullptr;
    quint16 port = 0;
    std::unique_ptr<WindowFixture> fixture;
    dictionary *window = nullptr;
    QStringList before;
};

void TstHostileLookup::initTestCase()
{
    server = new HostileServer;
    server->moveToThread(&serverThread);
    serverThread.start();
    QMetaObject::invokeMethod(server, &HostileServer::start, Qt::BlockingQueuedConnection, &port);
    QVERIFY(port != 0);
}

void TstHostileLookup::cleanupTestCase()
{
    QMetaObject::invokeMethod(server, &HostileServer::stop, Qt::BlockingQueuedConnection);
    serverThread.quit();
    serverThread.wait();
    delete server;
}

void TstHostileLookup::init()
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
    before = tableDump(t);
    server->clearRequests();
}

void TstHostileLookup::cleanup()
{
    window = nullptr;
    fixture.reset();
    QFile::remove(WavName);
    // every connection of the case is gone with its dialog
    QTRY_COMPARE_WITH_TIMEOUT(server->open.load(), 0, 10000);
}

void TstHostileLookup::runDialog(const std::function<void(HttpWindow *)> &during,
                                 int headerTimeoutMs)
{
    bool ran = false;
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
        if (dialog->isVisible())
            dialog->ui.quitButton->click();
    });
    window->ui.soundButtonDownlad->click();
    QVERIFY(ran);
}

// Each row: what the server does for the three requests, the status line the
// lookup ends with, the messages it showed, and whether the translation and
// the sound reached the table.
void TstHostileLookup::stages_data()
{
    QTest::addColumn<Kind>("translation");
    QTest::addColumn<Kind>("search");
    QTest::addColumn<Kind>("wav");
    QTest::addColumn<QByteArray>("searchPage"); // for a search of Kind::Page
    QTest::addColumn<QString>("status");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("translated");
    QTest::addColumn<bool>("stored");

    const QString notFound = QStringLiteral("word not found");
    const QString tooLarge = QStringLiteral("Download failed: Response too large.");
    QTest::newRow("reset in the translation")
            << Kind::ResetMidBody << Kind::Page << Kind::Page << QByteArray() << notFound
            << QStringList{QStringLiteral("Download failed: Connection closed.")} << false << false;
    QTest::newRow("reset in the wav")
            << Kind::Page << Kind::Page << Kind::ResetMidBody << topicPage()
            << QStringLiteral("Downlading wav file...")
            << QStringList{QStringLiteral("Download failed: Connection closed.")} << true << false;
    QTest::newRow("endless translation page")
            << Kind::EndlessBody << Kind::Page << Kind::Page << QByteArray() << notFound
            << QStringList{tooLarge} << false << false;
    QTest::newRow("endless wav") << Kind::Page << Kind::Page << Kind::EndlessBody << topicPage()
                                 << QStringLiteral("Downlading wav file...")
                                 << QStringList{tooLarge} << true << false;
    QTest::newRow("400 MB search page")
            << Kind::Page << Kind::HugeBody << Kind::Page << QByteArray() << notFound
            << QStringList{tooLarge} << true << false;
    QTest::newRow("400 MB wav") << Kind::Page << Kind::Page << Kind::HugeBody << topicPage()
                                << QStringLiteral("Downlading wav file...") << QStringList{tooLarge}
                                << true << false;
    QTest::newRow("redirect loop in the search")
            << Kind::Page << Kind::RedirectLoop << Kind::Page << QByteArray()
            << QStringLiteral("Finding wav file...")
            << QStringList{QStringLiteral("Download failed: Found.")} << true << false;
    QTest::newRow("redirect loop for the wav")
            << Kind::Page << Kind::Page << Kind::RedirectLoop << topicPage()
            << QStringLiteral("Downlading wav file...")
            << QStringList{QStringLiteral("Download failed: Found.")} << true << false;
    QTest::newRow("proxy refuses the login")
            << Kind::RefuseProxyLogin << Kind::RefuseProxyLogin << Kind::Page << QByteArray()
            << QStringLiteral("Using proxy 127.0.0.1")
            << QStringList{QStringLiteral("Download failed: Proxy Authentication Required.")}
            << false << false;
    QTest::newRow("headers never end in the translation")
            << Kind::EndlessHeaders << Kind::Page << Kind::Page << QByteArray() << notFound
            << QStringList{QStringLiteral("Download failed: No complete response header.")} << false
            << false;
    // near misses of the patterns
    QTest::newRow("wav address without its path")
            << Kind::Page << Kind::Page << Kind::Page
            << QByteArray("<a href=\"http://.wav\">x</a> http://") << notFound << QStringList()
            << true << false;
    QTest::newRow("suggestion list never closed")
            << Kind::Page << Kind::Page << Kind::Page
            << QByteArray("Did You Mean? <ul class=\"topic-list\">\n <li><a "
                          "href=\"/housing\">housing</a></li>\n")
            << notFound << QStringList() << true << false;
    QTest::newRow("suggestion link leaving the site")
            << Kind::Page << Kind::Page << Kind::Page
            << QByteArray("Did You Mean? <ul class=\"topic-list\">\n <li><a "
                          "href=\"//evil/x\">x</a></li>\n </ul>\n")
            << QStringLiteral("word not found") << QStringList() << true << false;
    QTest::newRow("NUL byte before the wav address")
            << Kind::Page << Kind::Page << Kind::Page
            << QByteArray("<p>\0</p> http://sounds.example/sounds/house.wav", 48) << notFound
            << QStringList() << true << false;
}

void TstHostileLookup::stages()
{
    QFETCH(Kind, translation);
    QFETCH(Kind, search);
    QFETCH(Kind, wav);
    QFETCH(QByteArray, searchPage);
    QFETCH(QString, status);
    QFETCH(QStringList, messages);
    QFETCH(bool, translated);
    QFETCH(bool, stored);

    server->setBehaviour(TranslationPath, {translation, translationPage()});
    server->setBehaviour(SearchPath, {search, searchPage});
    server->setBehaviour(WavPath, {wav, "RIFF\x24\0\0\0WAVEfmt "});
    const qint64 sentBefore = server->sent;
    const qint64 rssBefore = residentKb();

    ModalAnswerer boxes;
    QString finalStatus;
    runDialog(
            [&](HttpWindow *dialog) {
                // the lookup is over when its last request was answered and
                // nothing further was asked for, whatever the status says
                const LookupEnd end(dialog);
                QTRY_VERIFY2_WITH_TIMEOUT(
                        end.reached(),
                        qPrintable(dialog->ui.statusLabel->text() + u" / "_qs
                                   + boxes.texts.join(u" / ") + u" / "_qs
                                   + QString::fromLatin1(server->requests().join(' '))),
                        60000);
                // nothing more is on its way
                QTest::qWait(200);
                finalStatus = dialog->ui.statusLabel->text();
            },
            300);

    QCOMPARE(finalStatus, status);
    QCOMPARE(boxes.texts, messages);
    QStringList expected = before;
    if (translated)
        expected[1] = u"dom,bývať,snemovňa|house|<none>|<none>"_qs;
    QCOMPARE(tableDump(window->ui.tableWords), expected);
    QCOMPARE(QFile::exists(window->soundDir + WavName), stored);
    // no partial download is left in the working directory
    QVERIFY(!QFile::exists(WavName));
    // a redirect is never followed, a refused login not tried again and again
    const QList<QByteArray> requests = server->requests();
    QVERIFY2(requests.size() <= 8, requests.join(' ').constData());
    // the client kept no more than its bounds of what the server sent
    const qint64 grownMb = (residentKb() - rssBefore) / 1024;
    QVERIFY2(grownMb < 300, qPrintable(QStringLiteral("grew by %1 MB, server sent %2 MB")
                                               .arg(grownMb)
                                               .arg((server->sent - sentBefore) >> 20)));
}

// A server that keeps the request open without ever completing it: the
// dialog's Quit ends the dialog, and the progress dialog's Cancel stops the
// request; in both cases at once and with the connection closed.
void TstHostileLookup::quitOrCancelWhileTheServerStalls_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<bool>("quit");
    QTest::newRow("headers never end, Quit") << Kind::SlowHeaders << true;
    QTest::newRow("headers never end, Cancel") << Kind::SlowHeaders << false;
    QTest::newRow("fast endless headers, Quit") << Kind::EndlessHeaders << true;
    QTest::newRow("body never ends, Quit") << Kind::SlowBody << true;
    QTest::newRow("body never ends, Cancel") << Kind::SlowBody << false;
}

void TstHostileLookup::quitOrCancelWhileTheServerStalls()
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

QTEST_MAIN(TstHostileLookup)
#include "tst_hostile_lookup.moc"
