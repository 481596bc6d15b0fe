// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "miniserver.h"

#include <QPointer>
#include <QRandomGenerator>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <memory>

namespace TestSupport {

// Answers HTTP requests with responses prepared by path, and records what was asked. Each socket's
// bytes gather in a buffer until onReadyRead finds a whole request head; answer then picks the
// response and holds, drops, delays or sends it. The tables have no lock, so the methods belong in
// the server's own thread. A response has to be set before its request arrives, or the client gets
// a 404.
MiniServer::MiniServer(QObject *parent)
    : QTcpServer(parent)
{
    connect(this, &QTcpServer::newConnection, this, &MiniServer::onNewConnection);
}

MiniServer::~MiniServer() = default;

bool MiniServer::start(quint16 highestPort)
{
    if (highestPort == 0)
        return listen(QHostAddress::LocalHost, 0);
    for (int attempt = 0; attempt < 200; ++attempt) {
        // The upper bound of bounded is exclusive, hence the + 1: 9999 draws from 2000 to 9999.
        // `highestPort` must therefore be at least 2000, unless it is 0.
        const auto port = quint16(QRandomGenerator::global()->bounded(2000, int(highestPort) + 1));
        if (listen(QHostAddress::LocalHost, port))
            return true;
    }
    return false;
}

// Tries up to 200 random ports by listening on them and returns 0 if none was free. The port is
// not reserved afterwards, so the caller must still check its own listen.
quint16 freePortBelow(quint16 highestPort)
{
    QTcpServer probe;
    for (int attempt = 0; attempt < 200; ++attempt) {
        const auto port = quint16(QRandomGenerator::global()->bounded(2000, int(highestPort) + 1));
        if (probe.listen(QHostAddress::LocalHost, port)) {
            probe.close();
            return port;
        }
    }
    return 0;
}

void MiniServer::setResponse(const QByteArray &path, const Response &response)
{
    // A second response for the same path replaces the first. The path includes any query, as in
    // "/a?q=1".
    m_responses.insert(path, response);
}

MiniServer::Response MiniServer::page(const QByteArray &body, const QByteArray &contentType)
{
    Response r;
    r.body = body;
    r.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray(contentType)));
    return r;
}

MiniServer::Response MiniServer::status(int code, const QByteArray &reason)
{
    Response r;
    r.status = code;
    r.reason = reason;
    r.body = "<html><body>" + reason + "</body></html>";
    r.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("text/html")));
    return r;
}

QStringList MiniServer::receivedPaths() const
{
    QStringList paths;
    for (const Received &r : m_received)
        paths.append(QString::fromLatin1(r.path));
    return paths;
}

void MiniServer::onNewConnection()
{
    // One signal can stand for several waiting connections, so all of them are taken.
    while (QTcpSocket *socket = nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            // The buffer goes with its socket, so no entry stays under a dead pointer. deleteLater
            // is used because the socket is still emitting this signal.
            m_buffers.remove(socket);
            socket->deleteLater();
        });
    }
}

void MiniServer::onReadyRead(QTcpSocket *socket)
{
    QByteArray &buffer = m_buffers[socket];
    buffer += socket->readAll();
    // A read may hold part of a request or several at once: the loop answers each complete head
    // and leaves the rest in the buffer for the next read.
    for (;;) {
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QByteArray head = buffer.left(end);
        buffer.remove(0, end + 4); // GET requests carry no body
        const QList<QByteArray> lines = head.split('\n');
        Received request;
        request.requestLine = lines.value(0).trimmed();
        const QList<QByteArray> parts = request.requestLine.split(' ');
        request.target = parts.value(1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            // Splitting at the line feed leaves a carriage return at the end, which trimmed
            // removes.
            const QByteArray line = lines.at(i).trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon > 0)
                request.headers.insert(line.left(colon).trimmed().toLower(),
                                       line.mid(colon + 1).trimmed());
        }
        if (request.target.startsWith("http://")) {
            const QUrl url = QUrl::fromEncoded(request.target);
            request.path = url.path(QUrl::FullyEncoded).toLatin1();
            if (url.hasQuery())
                request.path += '?' + url.query(QUrl::FullyEncoded).toLatin1();
        } else {
            request.path = request.target;
        }
        // Recorded before answering, so requests that are held, dropped or refused are listed too.
        m_received.append(request);
        answer(socket, request);
    }
}

void MiniServer::answer(QTcpSocket *socket, const Received &request)
{
    Response response = m_responses.value(request.path, status(404, "Not Found"));
    if (!response.requireBasicAuth.isEmpty()
        && request.headers.value("authorization")
                   != "Basic " + response.requireBasicAuth.toBase64()) {
        // This replaces the whole response, so a hold, drop or delay set for the path does not
        // apply to the 401.
        response = status(401, "Unauthorized");
        response.headers.append(
                qMakePair(QByteArray("WWW-Authenticate"), QByteArray("Basic realm=\"test\"")));
    }
    // The connection stays open without an answer, until the client gives up or the server goes.
    if (response.hold)
        return;
    if (response.dropConnection) {
        socket->disconnectFromHost();
        return;
    }
    if (response.delayMs > 0) {
        // The client may leave during the delay; the guard is then null and nothing is sent.
        QPointer<QTcpSocket> guard(socket);
        QTimer::singleShot(response.delayMs, this, [this, guard, response] {
            if (guard)
                send(guard, response);
        });
        return;
    }
    send(socket, response);
}

void MiniServer::send(QTcpSocket *socket, const Response &response)
{
    QByteArray head =
            "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + response.reason + "\r\n";
    for (const auto &h : response.headers)
        head += h.first + ": " + h.second + "\r\n";
    if (response.announceLength)
        head += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    else
        head += "Connection: close\r\n";
    head += "\r\n";
    socket->write(head);

    // Without a Content-Length the client knows the end of the body only by the close, so this
    // must run after the last byte is written.
    auto finish = [response](QTcpSocket *s) {
        if (!response.announceLength) {
            s->flush();
            s->disconnectFromHost();
        }
    };
    if (response.chunkSize <= 0) {
        socket->write(response.body);
        finish(socket);
        return;
    }
    // Trickle the body out; the timer dies with the socket.
    auto *timer = new QTimer(socket);
    // Shared, so that the position lasts from one tick to the next.
    auto offset = std::make_shared<qsizetype>(0);
    connect(timer, &QTimer::timeout, socket, [socket, timer, offset, response, finish] {
        // With 10 bytes and a chunk size of 4, the ticks write 4, 4 and 2 bytes; the offset is
        // then 12 and the timer stops. An empty body ends at the first tick.
        socket->write(response.body.mid(*offset, response.chunkSize));
        *offset += response.chunkSize;
        if (*offset >= response.body.size()) {
            timer->stop();
            finish(socket);
        }
    });
    timer->start(response.chunkIntervalMs);
}

} // namespace TestSupport
