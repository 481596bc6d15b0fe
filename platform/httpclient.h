// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QList>
#include <QNetworkProxy>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

class QIODevice;
class QNetworkAccessManager;
class QNetworkReply;
class QAuthenticator;
class QTimer;

// The status line of a response: what the lookup looks at.
class HttpResponseHeader
{
public:
    HttpResponseHeader() = default;
    HttpResponseHeader(int statusCode, const QString &reasonPhrase)
        : m_statusCode(statusCode),
          m_reasonPhrase(reasonPhrase)
    { }
    int statusCode() const { return m_statusCode; }
    QString reasonPhrase() const { return m_reasonPhrase; }

private:
    int m_statusCode = 0;
    QString m_reasonPhrase;
};

// A small HTTP client in the manner of a request queue: requests run one after
// another in the order issued, each reports its response header, its progress
// and its completion. Redirects are delivered as they are, never followed.
class HttpClient : public QObject
{
    Q_OBJECT

public:
    // A kept body, or one streamed into a device, may not grow beyond this;
    // a larger response fails the request.
    static constexpr qint64 MaxKeptBody = 8 * 1024 * 1024;
    static constexpr qint64 MaxDeviceBody = 64 * 1024 * 1024;
    // What a reply may hold that this client has not read yet.
    static constexpr qint64 ReadBufferBytes = 1024 * 1024;
    // A request that receives nothing for this long fails.
    static constexpr int InactivityTimeoutMs = 30000;
    // A response whose header has not ended this long after the request went
    // out fails (the default; setHeaderTimeout() changes it per client). Qt
    // 6.4 gathers header lines without any limit (and they do not count as
    // activity), so a server sending them endlessly would otherwise fill the
    // memory.
    static constexpr int HeaderTimeoutMs = 10000;

    explicit HttpClient(QObject *parent = nullptr);
    ~HttpClient() override;

    void setHost(const QString &hostName, quint16 port = 80);
    // An HTTP proxy for the requests issued from now on. An empty host is no
    // way around it: the requests then fail as with a proxy that cannot be
    // reached.
    void setProxy(const QString &host, int port, const QString &user = QString(),
                  const QString &password = QString());
    void setUser(const QString &userName, const QString &password = QString());
    // How long a response header may take (HeaderTimeoutMs unless set); a
    // wait already running starts again with the new time.
    void setHeaderTimeout(int ms);
    int headerTimeout() const;

    // `path` may carry a query ("/a/?q=b"); it goes out as written, doubled
    // slashes and dot segments included, and percent escapes are kept;
    // characters that cannot stand in a request line are percent-encoded.
    // With a device the body goes into it as it arrives.
    int get(const QString &path, QIODevice *to = nullptr);
    void abort();

    QByteArray readAll();
    QString errorString() const;

signals:
    void responseHeaderReceived(const HttpResponseHeader &responseHeader);
    void dataReadProgress(int bytesRead, int totalBytes);
    void requestFinished(int id, bool error);

private:
    struct Request
    {
        int id = 0;
        QUrl url;
        QNetworkProxy proxy;
        QString user;
        QString password;
        QPointer<QIODevice> device;
    };

    void startNext();
    void onMetaData();
    void onReadyRead();
    void onProgress(qint64 received, qint64 total);
    void onFinished();
    void onAuthentication(QNetworkReply *reply, QAuthenticator *authenticator);
    bool emitHeaderOnce();
    bool takeBody();
    void finishCurrent(bool error);
    void failCurrent(const QString &message);

    QNetworkAccessManager *m_manager;
    QTimer *m_headerTimer;
    QString m_host;
    quint16 m_port = 80;
    QNetworkProxy m_proxy{QNetworkProxy::NoProxy};
    QString m_user;
    QString m_password;
    int m_lastId = 0;
    QList<Request> m_queue;

    Request m_current;
    QNetworkReply *m_reply = nullptr;
    bool m_headerSent = false;
    // While the header notification is being handled (it may open a modal
    // box), the body and the completion wait, so that an abort from the
    // handler wins over a completion that arrived meanwhile.
    bool m_inHeader = false;
    bool m_finishWaiting = false;
    bool m_authTried = false;
    qint64 m_bodySize = 0;
    QByteArray m_body;
    QByteArray m_lastBody;
    QString m_errorString;
};
