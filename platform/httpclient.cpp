// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/httpclient.h"

#include "platform/exactpathreply.h"

#include <QAuthenticator>
#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <climits>

namespace {

// Runs HTTP GET requests one at a time from a queue and turns the signals of a network reply into
// header, progress and completion signals. get() queues a request, startNext() makes its reply,
// and the reply's data handlers go through emitHeaderOnce(), so the header is announced before
// body or progress. A request ends in finishCurrent(), which starts the next one, or in abort(),
// which empties the queue. m_reply is null when nothing runs; a receiver may call abort() or
// get(), so m_reply must be checked again after a signal.
int clampToInt(qint64 value)
{
    return value > INT_MAX ? INT_MAX : int(value);
}

// A response with an HTTP status of its own (404, 401, 407, 500 ...) was
// delivered in full; only a failed transfer counts as an error.
bool transferFailed(QNetworkReply *reply)
{
    const QNetworkReply::NetworkError e = reply->error();
    if (e == QNetworkReply::NoError)
        return false;
    if (!reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())
        return true;
    if (e == QNetworkReply::ProxyAuthenticationRequiredError)
        return false;
    // 404 and 500 fall into these ranges and count as delivered, while a connection lost halfway
    // through a 200 body falls outside them and counts as failed.
    return !(
            (e >= QNetworkReply::ContentAccessDenied && e <= QNetworkReply::UnknownContentError)
            || (e >= QNetworkReply::InternalServerError && e <= QNetworkReply::UnknownServerError));
}

} // namespace

HttpClient::HttpClient(QObject *parent)
    : QObject(parent),
      m_manager(new QNetworkAccessManager(this)),
      m_headerTimer(new QTimer(this))
{
    m_headerTimer->setSingleShot(true);
    m_headerTimer->setInterval(HeaderTimeoutMs);
    connect(m_headerTimer, &QTimer::timeout, this, [this] {
        if (m_reply && !m_headerSent && !m_inHeader)
            failCurrent(tr("No complete response header"));
    });
    m_manager->setProxy(m_proxy);
    connect(m_manager, &QNetworkAccessManager::authenticationRequired, this,
            &HttpClient::onAuthentication);
}

void HttpClient::setHeaderTimeout(int ms)
{
    m_headerTimer->setInterval(ms);
}

int HttpClient::headerTimeout() const
{
    return m_headerTimer->interval();
}

HttpClient::~HttpClient()
{
    if (m_reply) {
        // abort() makes the reply emit finished(), which must not run the handlers of an object
        // that is being destroyed.
        m_reply->disconnect(this);
        m_reply->abort();
    }
}

void HttpClient::setHost(const QString &hostName, quint16 port)
{
    m_host = hostName;
    m_port = port;
}

void HttpClient::setProxy(const QString &host, int port, const QString &user,
                          const QString &password)
{
    m_proxy = QNetworkProxy(QNetworkProxy::HttpProxy, host, quint16(port), user, password);
}

void HttpClient::setUser(const QString &userName, const QString &password)
{
    m_user = userName;
    m_password = password;
}

int HttpClient::get(const QString &path, QIODevice *to)
{
    Request request;
    request.id = ++m_lastId;
    request.url.setScheme(QStringLiteral("http"));
    request.url.setHost(m_host);
    if (m_port != 80)
        request.url.setPort(m_port);
    // The first question mark divides path and query: "/a/?q=b" gives "/a/" and "q=b". Left in the
    // path, it would go out as %3F.
    const qsizetype query = path.indexOf(QLatin1Char('?'));
    request.url.setPath(query < 0 ? path : path.left(query), QUrl::TolerantMode);
    if (query >= 0)
        request.url.setQuery(path.mid(query + 1), QUrl::TolerantMode);
    request.proxy = m_proxy;
    request.user = m_user;
    request.password = m_password;
    request.device = to;
    m_queue.append(request);
    if (!m_reply)
        startNext();
    return request.id;
}

void HttpClient::abort()
{
    // Requests still waiting are dropped without a requestFinished(); the running one alone gets
    // it.
    m_queue.clear();
    if (!m_reply)
        return;
    m_headerTimer->stop();
    // Kept apart because a get() made before the queued signal is delivered replaces m_current.
    const int id = m_current.id;
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    m_inHeader = false;
    m_finishWaiting = false;
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
    m_errorString = tr("Request aborted");
    m_lastBody.clear();
    // Completes later, from the event loop, like any other completion.
    QMetaObject::invokeMethod(
            this, [this, id] { emit requestFinished(id, true); }, Qt::QueuedConnection);
}

QByteArray HttpClient::readAll()
{
    QByteArray body;
    body.swap(m_lastBody);
    return body;
}

QString HttpClient::errorString() const
{
    return m_errorString;
}

void HttpClient::startNext()
{
    if (m_reply || m_queue.isEmpty())
        return;
    m_current = m_queue.takeFirst();
    m_headerSent = false;
    m_inHeader = false;
    m_finishWaiting = false;
    m_authTried = false;
    m_bodySize = 0;
    m_body.clear();

    QNetworkRequest request(m_current.url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    request.setTransferTimeout(InactivityTimeoutMs);
    if (ExactPathReply::qtWouldChangePath(m_current.url)) {
        m_reply = new ExactPathReply(request, m_current.proxy, m_current.user, m_current.password,
                                     this);
    } else {
        m_manager->setProxy(m_current.proxy);
        m_reply = m_manager->get(request);
    }
    // The reply is read on Qt's network thread; a busy window would otherwise
    // let it buffer whatever a server sends before the bounds above see it.
    m_reply->setReadBufferSize(ReadBufferBytes);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, &HttpClient::onMetaData);
    connect(m_reply, &QIODevice::readyRead, this, &HttpClient::onReadyRead);
    connect(m_reply, &QNetworkReply::downloadProgress, this, &HttpClient::onProgress);
    connect(m_reply, &QNetworkReply::finished, this, &HttpClient::onFinished);
    // The time for connecting is not counted: the wait for the header begins when the request has
    // gone out.
    connect(m_reply, &QNetworkReply::requestSent, this, [this] { m_headerTimer->start(); });
}

bool HttpClient::emitHeaderOnce()
{
    // False tells the caller to return at once, as its request has gone. True also covers a reply
    // without a status yet, such as a refused connection, so that onFinished() can go on to report
    // the error.
    if (!m_reply)
        return false;
    if (m_headerSent)
        return true;
    const QVariant code = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!code.isValid())
        return true;
    m_headerSent = true;
    m_headerTimer->stop();
    const QString reason =
            m_reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    QNetworkReply *reply = m_reply;
    m_inHeader = true;
    emit responseHeaderReceived(HttpResponseHeader(code.toInt(), reason));
    if (m_reply != reply)
        return false; // aborted, or a new request took its place
    m_inHeader = false;
    return true;
}

void HttpClient::onMetaData()
{
    if (m_inHeader || !emitHeaderOnce())
        return;
    // readyRead() signals that came while the receiver held up the header were ignored, so what
    // has gathered is taken now, before a completion that waited.
    if (m_reply->bytesAvailable() > 0)
        onReadyRead();
    // Taking the body may have failed the request and started the next; startNext() clears
    // m_finishWaiting, so the new one is not ended by mistake.
    if (m_reply && m_finishWaiting) {
        m_finishWaiting = false;
        onFinished();
    }
}

void HttpClient::onReadyRead()
{
    if (m_inHeader || !emitHeaderOnce())
        return;
    takeBody();
}

// False means failCurrent() has ended the request, and m_reply may be null or already belong to
// the next one.
bool HttpClient::takeBody()
{
    const QByteArray chunk = m_reply->readAll();
    if (chunk.isEmpty())
        return true;
    // Counted before anything is stored, so the chunk that crosses the limit is not written; a
    // body of exactly the limit passes.
    m_bodySize += chunk.size();
    if (m_current.device) {
        if (m_bodySize > MaxDeviceBody) {
            failCurrent(tr("Response too large"));
            return false;
        }
        if (m_current.device->write(chunk) != chunk.size()) {
            failCurrent(m_current.device->errorString());
            return false;
        }
    } else {
        if (m_bodySize > MaxKeptBody) {
            failCurrent(tr("Response too large"));
            return false;
        }
        m_body += chunk;
    }
    return true;
}

void HttpClient::onProgress(qint64 received, qint64 total)
{
    if (m_inHeader || !emitHeaderOnce())
        return;
    // at the end the manager reports the bytes received as the total; without
    // an announced length the total stays 0
    const bool announced = m_reply->header(QNetworkRequest::ContentLengthHeader).isValid();
    // With a Content-Length of 1000, 500 bytes give (500, 1000), without one (500, 0). A length of
    // 3 GiB is reported as INT_MAX.
    emit dataReadProgress(clampToInt(received), announced && total > 0 ? clampToInt(total) : 0);
}

void HttpClient::onFinished()
{
    if (m_inHeader) {
        m_finishWaiting = true;
        return;
    }
    if (!emitHeaderOnce() || !takeBody())
        return;
    const bool failed = transferFailed(m_reply);
    if (failed)
        m_errorString = m_reply->errorString();
    finishCurrent(failed);
}

void HttpClient::failCurrent(const QString &message)
{
    // Disconnected first, since abort() emits finished() and onFinished() would complete the
    // request a second time.
    m_reply->disconnect(this);
    m_reply->abort();
    m_errorString = message;
    finishCurrent(true);
}

void HttpClient::finishCurrent(bool error)
{
    m_headerTimer->stop();
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    reply->disconnect(this);
    reply->deleteLater();
    // after an error, whatever arrived may still be examined
    m_lastBody.swap(m_body);
    m_body.clear();
    // m_reply is already null here, so a get() from the receiver starts a request at once, the
    // oldest in the queue first; startNext() below then does nothing.
    emit requestFinished(m_current.id, error);
    startNext();
}

void HttpClient::onAuthentication(QNetworkReply *reply, QAuthenticator *authenticator)
{
    // A second call means the server refused these credentials. Leaving the authenticator
    // untouched makes Qt give up, and the 401 is delivered as a response.
    if (reply != m_reply || m_authTried || m_current.user.isEmpty())
        return;
    m_authTried = true;
    authenticator->setUser(m_current.user);
    authenticator->setPassword(m_current.password);
}
