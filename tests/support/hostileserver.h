// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QFile>
#include <QHash>
#include <QMetaType>
#include <QMutex>
#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>
#include <sys/socket.h>

#include "miniserver.h"
#include "testsupport.h"

// An HTTP server and proxy on 127.0.0.1 that misbehaves as it is told, path
// by path, for the lookup's tests against hostile servers.
namespace HostileHttp {

using TestSupport::freePortBelow;
using TestSupport::readFile;

const QByteArray TranslationPath = "/preklad/anglicko-slovensky/?q=house";
const QByteArray SearchPath = "//topic/house";
const QByteArray WavPath = "/sounds/house.wav";
const QString WavName = QStringLiteral("house.wav");

inline QByteArray translationPage()
{
    return readFile(QStringLiteral(TRENIVO_TESTDATA_DIR "/lookup/translation-house.html"));
}

// The search page pointing at the WAV file (any host: the proxy gets it).
inline QByteArray topicPage()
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
class Server : public QObject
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

inline qint64 residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

} // namespace HostileHttp

Q_DECLARE_METATYPE(HostileHttp::Kind)
