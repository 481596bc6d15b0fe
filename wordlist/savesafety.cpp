// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "wordlist/savesafety.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include "wordlist/durability.h"
#include "wordlist/parts.h"
#include "wordlist/userdir.h"

namespace wordlist {

namespace {

struct FileIdentity
{
    dev_t device = 0;
    ino_t inode = 0;
    qint64 size = -1;
    qint64 mtimeNs = 0;
    qint64 ctimeNs = 0;

    friend bool operator==(const FileIdentity &a, const FileIdentity &b)
    {
        return a.device == b.device && a.inode == b.inode && a.size == b.size
               && a.mtimeNs == b.mtimeNs && a.ctimeNs == b.ctimeNs;
    }
};

// What tells whether a list file's contents changed; kept in memory only.
// BLAKE2b hashes a large list in well under half the time of SHA-256 here,
// which keeps the file's bytes alive for less of a load.
constexpr QCryptographicHash::Algorithm contentHash = QCryptographicHash::Blake2b_256;

QByteArray hashOf(QByteArrayView bytes)
{
    return QCryptographicHash::hash(bytes, contentHash);
}

// The hash of a file's contents, made on the thread pool: nobody needs it
// until a later save finds the file touched, and a large list's hash would
// otherwise hold up the window.
class PendingHash
{
public:
    explicit PendingHash(const QByteArray &bytes)
    {
        m_fence.beforeJobs();
        m_done = wordlist::handToPool([this, bytes] {
            return QtConcurrent::run([this, bytes] {
                m_fence.jobStarts();
                m_hash = hashOf(bytes);
                m_fence.jobEnds();
            });
        });
    }
    PendingHash(const PendingHash &) = delete;
    PendingHash &operator=(const PendingHash &) = delete;
    ~PendingHash()
    {
        m_done.waitForFinished();
        m_fence.afterJobs();
    }

    const QByteArray &result()
    {
        m_done.waitForFinished();
        m_fence.afterJobs();
        return m_hash;
    }

private:
    wordlist::JobFence m_fence;
    QByteArray m_hash;
    QFuture<void> m_done;
};

struct Remembered
{
    FileIdentity identity;
    std::shared_ptr<PendingHash> hash;
};

QMutex &rememberedMutex()
{
    static QMutex mutex;
    return mutex;
}

QHash<QString, Remembered> &remembered()
{
    static QHash<QString, Remembered> map;
    return map;
}

bool identify(const QString &path, FileIdentity *out)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    out->device = st.st_dev;
    out->inode = st.st_ino;
    out->size = st.st_size;
    out->mtimeNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    out->ctimeNs = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    return true;
}

QString timeStamp()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
}

// `base` + `suffix`, or with "-2", "-3", ... before the suffix when taken.
QString freeName(const QString &base, const QString &suffix)
{
    QString name = base + suffix;
    for (int i = 2; QFileInfo::exists(name) || QFileInfo(name).isSymLink(); ++i)
        name = base + QLatin1Char('-') + QString::number(i) + suffix;
    return name;
}

// A new file `path` holding `bytes`, its data and its name synced.
bool writeDurably(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    if (!file.commit())
        return false;
    syncDirectoryOf(path);
    return true;
}

int closingSaves = 0;

QString recoveryNotePath()
{
    return stateDirectory() + QStringLiteral("recovery-notes");
}

} // namespace

void rememberListFile(const QString &path, const QByteArray &bytes)
{
    Remembered r;
    if (!identify(path, &r.identity))
        return;
    r.hash = std::make_shared<PendingHash>(bytes);
    const QMutexLocker locker(&rememberedMutex());
    remembered().insert(path, r);
}

QString keepIfChangedElsewhere(const QString &path)
{
    Remembered known;
    {
        const QMutexLocker locker(&rememberedMutex());
        const auto it = remembered().constFind(path);
        if (it == remembered().cend())
            return QString();
        known = *it;
    }
    FileIdentity now;
    if (!identify(path, &now) || now == known.identity)
        return QString();
    // Something touched the file: its contents tell whether it changed.
    QFile file(path);
    if (!openRegularFile(file, QIODevice::ReadOnly))
        return QString();
    QCryptographicHash hash(contentHash);
    if (!hash.addData(&file))
        return QString();
    if (hash.result() == known.hash->result()) {
        const QMutexLocker locker(&rememberedMutex());
        remembered()[path].identity = now;
        return QString();
    }
    file.seek(0);
    const QString suffix = QStringLiteral(".changed-") + timeStamp();
    QString copy = freeName(path + suffix, QString());
    QSaveFile out(copy);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        // a directory that cannot be written: kept in the state directory
        if (!makeStateDirectory())
            return QString();
        copy = freeName(stateDirectory() + QFileInfo(path).fileName() + suffix, QString());
        out.setFileName(copy);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return QString();
    }
    QByteArray block;
    while (!(block = file.read(1 << 20)).isEmpty()) {
        if (out.write(block) != block.size()) {
            out.cancelWriting();
            return QString();
        }
    }
    if (file.error() != QFileDevice::NoError || !out.commit())
        return QString();
    syncDirectoryOf(copy);
    return copy;
}

QString outsideCopyPath(const QString &path)
{
    return stateDirectory() + QFileInfo(path).fileName() + QStringLiteral(".before-save");
}

bool writeInPlaceWithCopy(const QString &path, const QByteArray &bytes, QString *error)
{
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    QFile file(path);
    if (!openRegularFile(file, QIODevice::ReadWrite))
        return fail(file.errorString().isEmpty() ? QStringLiteral("The file cannot be written.")
                                                 : file.errorString());
    const QByteArray old = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return fail(file.errorString());
    const QString copy = outsideCopyPath(path);
    if (!makeStateDirectory() || !writeDurably(copy, old))
        return fail(QStringLiteral("The directory cannot be written, and no copy of the list "
                                   "could be kept in %1 before writing it in place.")
                            .arg(copy));
    // From here on the copy outside is whole until the list is again.
    if (!file.seek(0) || file.write(bytes) != bytes.size() || !file.flush()
        || !file.resize(bytes.size()) || ::fsync(file.handle()) != 0) {
        return fail(
                QStringLiteral("%1 (the list as it was is in %2)").arg(file.errorString(), copy));
    }
    return true;
}

QString writeRecoveryFile(const QString &listPath, const QByteArray &bytes)
{
    if (!makeStateDirectory())
        return QString();
    const QString path = freeName(stateDirectory() + QFileInfo(listPath).baseName()
                                          + QStringLiteral("-recovered-") + timeStamp(),
                                  QStringLiteral(".xml"));
    if (!writeDurably(path, bytes))
        return QString();
    QFile note(recoveryNotePath());
    if (note.open(QIODevice::WriteOnly | QIODevice::Append)) {
        note.write(path.toUtf8() + '\n');
        note.flush();
        ::fsync(note.handle());
    }
    return path;
}

QStringList takeRecoveryNotes()
{
    QFile note(recoveryNotePath());
    if (!openRegularFile(note, QIODevice::ReadOnly, 1 << 20))
        return {};
    QStringList paths;
    for (const QByteArray &line : note.readAll().split('\n')) {
        if (!line.isEmpty())
            paths.append(QString::fromUtf8(line));
    }
    note.close();
    QFile::remove(recoveryNotePath());
    return paths;
}

ClosingSave::ClosingSave()
{
    ++closingSaves;
}

ClosingSave::~ClosingSave()
{
    --closingSaves;
}

bool ClosingSave::active()
{
    return closingSaves > 0;
}

} // namespace wordlist
