// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QString>

class QTcpSocket;
class QTimer;

// Qt's network stack tidies the path of every request it sends: doubled
// slashes are folded and dot segments resolved, so "//topic/house" goes out
// as "/topic/house" and "/a/./b/../c.wav" as "/a//c.wav". Some servers tell
// these paths apart. A GET whose path Qt would change goes through this reply
// instead, which writes the request itself on a socket of its own, directly
// or through an HTTP proxy, and reads the response as Qt's reply would
// deliver it: status, reason phrase, Content-Length, the body (also chunked or
// up to the end of the connection), progress, errors with Qt's texts.
//
// Characters that cannot stand in a request line are still percent-encoded,
// as Qt does (space as %20, a quote as %22, non-ASCII letters as their UTF-8
// bytes); existing escapes are kept.
class ExactPathReply : public QNetworkReply
{
    Q_OBJECT

public:
    // True when Qt would send the path of `url` other than it is written.
    static bool qtWouldChangePath(const QUrl &url);
    // The request target of `url` as it goes out: origin form, or absolute
    // form for a proxy.
    static QByteArray requestTarget(const QUrl &url, bool throughProxy);

    // Starts the GET at once. `user` and `password` authenticate at the
    // server, the proxy's own at the proxy (both with Basic, when not empty).
    ExactPathReply(const QNetworkRequest &request, const QNetworkProxy &proxy, const QString &user,
                   const QString &password, QObject *parent = nullptr);
    ~ExactPathReply() override;

    void abort() override;
    qint64 bytesAvailable() const override;
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *data, qint64 maxSize) override;

private:
    bool throughProxy() const;
    void onConnected();
    void onReadyRead();
    void onSocketError();
    void onDisconnected();
    bool parseHeader();
    void parseBody();
    void deliver(const QByteArray &bytes);
    // Stops the time-out and lets go of the socket; false when the reply had
    // already ended.
    bool end();
    void fail(NetworkError code, const QString &message);
    void complete();

    enum class Stage { Connecting, Header, Body, Done };
    enum class BodyKind { Length, Chunked, UntilClose };

    QTcpSocket *m_socket;
    QTimer *m_idle;
    QNetworkProxy m_proxy;
    QString m_user;
    QString m_password;
    Stage m_stage = Stage::Connecting;
    BodyKind m_bodyKind = BodyKind::UntilClose;
    QByteArray m_in; // received, not yet parsed
    QByteArray m_out; // parsed body, not yet read
    qint64 m_length = -1;
    qint64 m_received = 0;
    qint64 m_chunkLeft = -1; // -1: a chunk-size line comes next
    bool m_trailer = false;
};
