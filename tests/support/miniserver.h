// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QTcpServer>

class QTcpSocket;

namespace TestSupport {

// A small HTTP/1.1 server on 127.0.0.1 for the lookup tests. It answers both
// origin-form ("GET /a HTTP/1.1") and proxy-form ("GET http://h/a HTTP/1.1")
// requests, so it can stand in for a site and for a plain proxy in front of
// it. Responses are looked up by path (with query), whatever the host.
class MiniServer : public QTcpServer
{
    Q_OBJECT

public:
    struct Response
    {
        int status = 200;
        QByteArray reason = "OK";
        QByteArray body;
        QList<QPair<QByteArray, QByteArray>> headers;
        bool announceLength = true; // without: the body ends when the connection closes
        int delayMs = 0; // before anything is sent
        int chunkSize = 0; // > 0: the body trickles out in pieces ...
        int chunkIntervalMs = 0; // ... this far apart
        bool hold = false; // never answer
        bool dropConnection = false; // close without answering
        QByteArray requireBasicAuth; // "user:password"; otherwise 401
    };

    struct Received
    {
        QByteArray requestLine;
        QByteArray target;
        QByteArray path;
        QHash<QByteArray, QByteArray> headers; // names lower-cased
    };

    explicit MiniServer(QObject *parent = nullptr);
    ~MiniServer() override;

    // Listens on 127.0.0.1 at a free port no higher than `highestPort`
    // (a form field may not take a larger one); 0 means any port.
    bool start(quint16 highestPort = 0);

    void setResponse(const QByteArray &path, const Response &response);
    static Response page(const QByteArray &body, const QByteArray &contentType = "text/html");
    static Response status(int code, const QByteArray &reason);

    QList<Received> received() const { return m_received; }
    QStringList receivedPaths() const;
    void clearReceived() { m_received.clear(); }

private:
    void onNewConnection();
    void onReadyRead(QTcpSocket *socket);
    void answer(QTcpSocket *socket, const Received &request);
    void send(QTcpSocket *socket, const Response &response);

    QHash<QByteArray, Response> m_responses;
    QHash<QTcpSocket *, QByteArray> m_buffers;
    QList<Received> m_received;
};

// Picks a free TCP port on 127.0.0.1 no higher than `highestPort`.
quint16 freePortBelow(quint16 highestPort);

} // namespace TestSupport
