// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/exactpathreply.h"

#include <QTcpSocket>
#include <QTimer>

#include <cstring>

namespace {

// A status line and header lines together may not grow beyond this.
constexpr qsizetype maxHeaderBytes = 1024 * 1024;

// Takes the path as it is written, so "/a/../b" stays "/a/../b". An empty path becomes "/",
// because a request line needs a target, and a query follows after "?".
QByteArray pathAndQuery(const QUrl &url)
{
    QByteArray target = url.path(QUrl::FullyEncoded).toLatin1();
    if (target.isEmpty())
        target = "/";
    if (url.hasQuery())
        target += '?' + url.query(QUrl::FullyEncoded).toLatin1();
    return target;
}

// "host:port" as the Host header and a proxy's request target name it.
QByteArray authority(const QUrl &url)
{
    return url.adjusted(QUrl::RemoveUserInfo).authority(QUrl::FullyEncoded).toLatin1();
}

// Value of a Basic credentials header: the UTF-8 bytes of "user:password" in Base64, so "a" and
// "b" give "Basic YTpi".
QByteArray basic(const QString &user, const QString &password)
{
    return "Basic " + (user + QLatin1Char(':') + password).toUtf8().toBase64();
}

} // namespace

// Compares the path and query in Qt's normalized form with the form sent here. "/a/../b" is tidied
// to "/b", so the answer is true. An empty path counts as unchanged, although pathAndQuery() turns
// it into "/".
bool ExactPathReply::qtWouldChangePath(const QUrl &url)
{
    const QByteArray tidied =
            url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment
                          | QUrl::FullyEncoded | QUrl::NormalizePathSegments);
    return !url.path().isEmpty() && tidied != pathAndQuery(url);
}

// A proxy needs the absolute form with scheme and host, since the connection itself does not tell
// it which server is meant. A server reached directly gets only path and query.
QByteArray ExactPathReply::requestTarget(const QUrl &url, bool throughProxy)
{
    if (!throughProxy)
        return pathAndQuery(url);
    return "http://" + authority(url) + pathAndQuery(url);
}

// Prepares the reply and queues the connection. From there onConnected() writes the request, and
// onReadyRead() collects bytes in m_in for parseHeader() and then parseBody(), which moves the
// content to m_out for the reader. Each outcome passes through complete() or fail(), and m_stage
// records how far the exchange has come.
ExactPathReply::ExactPathReply(const QNetworkRequest &request, const QNetworkProxy &proxy,
                               const QString &user, const QString &password, QObject *parent)
    : QNetworkReply(parent),
      m_socket(new QTcpSocket(this)),
      m_idle(new QTimer(this)),
      m_proxy(proxy),
      m_user(user),
      m_password(password)
{
    setRequest(request);
    setUrl(request.url());
    setOperation(QNetworkAccessManager::GetOperation);
    // Unbuffered, because received content already waits in m_out and readData() hands it out from
    // there.
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);

    // The socket talks HTTP to whichever end it reaches; Qt's own proxy
    // handling is not wanted on it.
    m_socket->setProxy(QNetworkProxy::NoProxy);
    connect(m_socket, &QTcpSocket::connected, this, &ExactPathReply::onConnected);
    connect(m_socket, &QTcpSocket::readyRead, this, &ExactPathReply::onReadyRead);
    connect(m_socket, &QTcpSocket::disconnected, this, &ExactPathReply::onDisconnected);
    connect(m_socket, &QAbstractSocket::errorOccurred, this, &ExactPathReply::onSocketError);

    // as the transfer time-out of Qt's own replies: nothing received for this long
    m_idle->setSingleShot(true);
    // In milliseconds; a request without a positive time-out gets 30 seconds.
    m_idle->setInterval(request.transferTimeout() > 0 ? request.transferTimeout() : 30000);
    connect(m_idle, &QTimer::timeout, this,
            [this] { fail(OperationCanceledError, tr("Operation canceled")); });
    // Started before connecting, so the limit covers the connection attempt as well.
    m_idle->start();

    // With a proxy the socket connects to the proxy, and the real host appears only in the request
    // text.
    const QString host = throughProxy() ? m_proxy.hostName() : url().host();
    const quint16 port = throughProxy() ? m_proxy.port() : quint16(url().port(80));
    // Called from the event loop, so that the caller can connect first.
    QMetaObject::invokeMethod(
            this,
            [this, host, port] {
                // abort() may have ended the reply before the event loop got here; no connection
                // may be opened then.
                if (m_stage != Stage::Connecting)
                    return;
                if (host.isEmpty())
                    fail(HostNotFoundError, tr("Host %1 not found").arg(url().host()));
                else
                    m_socket->connectToHost(host, port);
            },
            Qt::QueuedConnection);
}

ExactPathReply::~ExactPathReply()
{
    // The slots must be cut off first, or abort() could call into an object that is being
    // destroyed.
    m_socket->disconnect(this);
    m_socket->abort();
}

void ExactPathReply::abort()
{
    if (m_stage == Stage::Done)
        return;
    fail(OperationCanceledError, tr("Operation canceled"));
}

qint64 ExactPathReply::bytesAvailable() const
{
    return m_out.size() + QNetworkReply::bytesAvailable();
}

qint64 ExactPathReply::readData(char *data, qint64 maxSize)
{
    // An empty buffer means "nothing yet" (0) while the transfer runs and "end of data" (-1) once
    // it is done. Bytes still in m_out stay readable after the end, as the stage is looked at only
    // when the buffer is empty.
    if (m_out.isEmpty())
        return m_stage == Stage::Done ? -1 : 0;
    const qint64 n = qMin<qint64>(maxSize, m_out.size());
    std::memcpy(data, m_out.constData(), size_t(n));
    m_out.remove(0, qsizetype(n));
    return n;
}

bool ExactPathReply::throughProxy() const
{
    // Only the HTTP proxy type counts; with any other type the socket goes straight to the host.
    return m_proxy.type() == QNetworkProxy::HttpProxy;
}

void ExactPathReply::onConnected()
{
    QByteArray head = "GET " + requestTarget(url(), throughProxy()) + " HTTP/1.1\r\n";
    head += "Host: " + authority(url()) + "\r\n";
    if (!m_user.isEmpty())
        head += "Authorization: " + basic(m_user, m_password) + "\r\n";
    if (throughProxy() && !m_proxy.user().isEmpty())
        head += "Proxy-Authorization: " + basic(m_proxy.user(), m_proxy.password()) + "\r\n";
    // One request per connection: the server closes it after the answer, which is what ends a body
    // sent without a length.
    head += "Connection: close\r\n\r\n";
    m_socket->write(head);
    m_stage = Stage::Header;
    emit requestSent();
}

void ExactPathReply::onReadyRead()
{
    if (m_stage == Stage::Done)
        return;
    // Restarted with each block, so the limit applies to silence and not to the length of the
    // whole transfer.
    m_idle->start();
    m_in += m_socket->readAll();
    // The read that completes the header may already hold the start of the body, so parsing goes
    // straight on.
    if (m_stage == Stage::Header && !parseHeader())
        return;
    if (m_stage == Stage::Body)
        parseBody();
}

// Returns true only when the header is complete and a body is to be read. False means that more
// bytes are needed or that the reply has already ended. The loop steps over interim responses,
// each with its own blank line.
bool ExactPathReply::parseHeader()
{
    for (;;) {
        const qsizetype end = m_in.indexOf("\r\n\r\n");
        if (end < 0) {
            if (m_in.size() > maxHeaderBytes)
                fail(ProtocolFailure, tr("Invalid response header"));
            return false;
        }
        // Splitting at "\n" leaves a "\r" on the lines, which trimmed() removes.
        const QList<QByteArray> lines = m_in.left(end).split('\n');
        m_in.remove(0, end + 4);
        const QByteArray status = lines.first().trimmed();
        // "HTTP/1.1 200 OK"
        const qsizetype sp1 = status.indexOf(' ');
        const qsizetype sp2 = status.indexOf(' ', sp1 + 1);
        bool ok = false;
        // In "HTTP/1.1 200 OK" the spaces are at 8 and 12, so 3 characters from position 9 give
        // "200". Without a reason phrase sp2 is -1 and the rest of the line is taken.
        const int code = status.mid(sp1 + 1, sp2 < 0 ? -1 : sp2 - sp1 - 1).toInt(&ok);
        if (!status.startsWith("HTTP/") || sp1 < 0 || !ok || code < 100 || code > 999) {
            fail(ProtocolFailure, tr("Invalid response header"));
            return false;
        }
        if (code < 200)
            continue; // an interim response; the real one follows
        setAttribute(QNetworkRequest::HttpStatusCodeAttribute, code);
        setAttribute(QNetworkRequest::HttpReasonPhraseAttribute,
                     sp2 < 0 ? QString() : QString::fromLatin1(status.mid(sp2 + 1)));
        bool chunked = false;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines.at(i).trimmed();
            const qsizetype colon = line.indexOf(':');
            // Lines without a colon or with nothing before it are skipped and do not fail the
            // response.
            if (colon <= 0)
                continue;
            const QByteArray name = line.left(colon).trimmed();
            const QByteArray value = line.mid(colon + 1).trimmed();
            setRawHeader(name, value);
            if (name.compare("Content-Length", Qt::CaseInsensitive) == 0) {
                const qint64 length = value.toLongLong(&ok);
                if (ok && length >= 0) {
                    m_length = length;
                    setHeader(QNetworkRequest::ContentLengthHeader, length);
                }
            } else if (name.compare("Transfer-Encoding", Qt::CaseInsensitive) == 0
                       && value.toLower().contains("chunked")) {
                chunked = true;
            }
        }
        // Chunked coding wins over a Content-Length; -1 then reports the total as unknown in
        // downloadProgress().
        if (chunked) {
            m_bodyKind = BodyKind::Chunked;
            m_length = -1;
        } else if (m_length >= 0) {
            m_bodyKind = BodyKind::Length;
        } else {
            m_bodyKind = BodyKind::UntilClose;
        }
        // Set before the signal, because a handler may call abort(). The check after it would
        // otherwise not notice that the reply has ended.
        m_stage = Stage::Body;
        emit metaDataChanged();
        if (m_stage != Stage::Body)
            return false; // aborted from the handler
        if (m_bodyKind == BodyKind::Length && m_length == 0) {
            complete();
            return false;
        }
        return true;
    }
}

// Uses up as much of m_in as it can and leaves an incomplete piece there for the next call.
void ExactPathReply::parseBody()
{
    switch (m_bodyKind) {
    case BodyKind::UntilClose:
        deliver(m_in);
        m_in.clear();
        return;
    case BodyKind::Length: {
        // Takes no more than is missing: with a length of 10, 8 bytes received and 5 waiting, 2
        // are delivered and the other 3 stay unused.
        const QByteArray part = m_in.left(qsizetype(m_length - m_received));
        m_in.remove(0, part.size());
        deliver(part);
        // A readyRead() handler may have aborted the reply, so the stage is checked again.
        if (m_stage == Stage::Body && m_received == m_length)
            complete();
        return;
    }
    case BodyKind::Chunked:
        while (m_stage == Stage::Body) {
            // m_chunkLeft is negative while a size line is due, positive while chunk data are
            // missing, and 0 while only the closing line break is. "5", "hello", "0" and an empty
            // line, each ended by a line break, deliver "hello" and complete the reply.
            if (m_chunkLeft < 0) {
                const qsizetype eol = m_in.indexOf("\r\n");
                if (eol < 0)
                    return;
                const QByteArray line = m_in.left(eol);
                m_in.remove(0, eol + 2);
                // After the chunk of size 0, trailer lines are dropped until an empty one ends the
                // body.
                if (m_trailer) {
                    if (line.isEmpty())
                        complete();
                    continue;
                }
                bool ok = false;
                // Extensions after a semicolon are ignored, and the size is hexadecimal: "1a;x=y"
                // means 26 bytes.
                const qsizetype semicolon = line.indexOf(';');
                const QByteArray digits = semicolon < 0 ? line : line.left(semicolon);
                const qint64 size = digits.trimmed().toLongLong(&ok, 16);
                if (!ok || size < 0) {
                    fail(ProtocolFailure, tr("Invalid chunked body"));
                    return;
                }
                if (size == 0) {
                    m_trailer = true;
                    continue;
                }
                m_chunkLeft = size;
            }
            if (m_chunkLeft > 0) {
                const QByteArray part = m_in.left(qsizetype(m_chunkLeft));
                m_in.remove(0, part.size());
                m_chunkLeft -= part.size();
                deliver(part);
                if (m_chunkLeft > 0)
                    return;
            }
            // the chunk's closing line break
            if (m_in.size() < 2)
                return;
            m_in.remove(0, 2);
            m_chunkLeft = -1;
        }
    }
}

void ExactPathReply::deliver(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return;
    m_received += bytes.size();
    m_out += bytes;
    emit readyRead();
    // A handler of readyRead() may have ended the reply; no progress is reported after that.
    if (m_stage == Stage::Body)
        emit downloadProgress(m_received, m_length);
}

void ExactPathReply::onDisconnected()
{
    if (m_stage == Stage::Done)
        return;
    // Bytes that came in just before the close may still be in the socket and can complete the
    // header or the body.
    m_in += m_socket->readAll();
    if (m_stage == Stage::Header)
        parseHeader();
    if (m_stage == Stage::Body)
        parseBody();
    if (m_stage != Stage::Body)
        return;
    // Only a body without a stated length may end with the connection; a counted or chunked one
    // has been cut short here.
    if (m_bodyKind == BodyKind::UntilClose)
        complete();
    else
        fail(RemoteHostClosedError, tr("Connection closed"));
}

void ExactPathReply::onSocketError()
{
    if (m_stage == Stage::Done)
        return;
    const QAbstractSocket::SocketError e = m_socket->error();
    // A close by the server is not an error in itself; onDisconnected() decides whether the body
    // was complete.
    if (e == QAbstractSocket::RemoteHostClosedError) {
        onDisconnected();
        return;
    }
    // Qt's own texts; through a proxy it names the host asked for, too.
    switch (e) {
    case QAbstractSocket::ConnectionRefusedError:
        fail(ConnectionRefusedError, tr("Connection refused"));
        break;
    case QAbstractSocket::HostNotFoundError:
        fail(HostNotFoundError, tr("Host %1 not found").arg(url().host()));
        break;
    case QAbstractSocket::SocketTimeoutError:
        fail(TimeoutError, tr("Socket operation timed out"));
        break;
    default:
        fail(UnknownNetworkError, m_socket->errorString());
    }
}

// Returns true to the first caller only, so finished() is emitted once however many events report
// the end.
bool ExactPathReply::end()
{
    if (m_stage == Stage::Done)
        return false;
    m_stage = Stage::Done;
    m_idle->stop();
    // Disconnected before the abort, so that the socket's own signals do not come back into the
    // slots.
    m_socket->disconnect(this);
    m_socket->abort();
    return true;
}

void ExactPathReply::fail(NetworkError code, const QString &message)
{
    if (!end())
        return;
    // Error and finished state are set before the signals, so that handlers already see the final
    // result.
    setError(code, message);
    setFinished(true);
    emit errorOccurred(code);
    emit finished();
}

void ExactPathReply::complete()
{
    // Content not yet read stays in m_out and can still be fetched after finished().
    if (!end())
        return;
    setFinished(true);
    emit finished();
}
