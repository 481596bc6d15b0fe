// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "wordlist/savesafety.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>

#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <utility>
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

    unsigned mode = 0600;

    friend bool operator==(const FileIdentity &a, const FileIdentity &b)
    {
        return a.sameBut(b) && a.ctimeNs == b.ctimeNs;
    }
    // The same but for the change time, which a rename of the file sets.
    bool sameBut(const FileIdentity &b) const
    {
        return device == b.device && inode == b.inode && size == b.size && mtimeNs == b.mtimeNs;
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
    QByteArray knownHash; // without `hash`: that of a kept copy, made while copying
    bool absent = false; // there was no file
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
    out->mode = unsigned(st.st_mode) & 0777;
    out->device = st.st_dev;
    out->inode = st.st_ino;
    out->size = st.st_size;
    out->mtimeNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    out->ctimeNs = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    return true;
}

// `base` + `suffix`, or with "-2", "-3", ... before the suffix when taken.
QString freeName(const QString &base, const QString &suffix)
{
    QString name = base + suffix;
    for (int i = 2; QFileInfo::exists(name) || QFileInfo(name).isSymLink(); ++i)
        name = base + QLatin1Char('-') + QString::number(i) + suffix;
    return name;
}

// `path` holding `bytes` with the permissions `mode`, its data and its name
// synced; an existing file of that name is replaced.
bool writeDurably(const QString &path, const QByteArray &bytes, unsigned mode)
{
    return writeNewFile(
            path, mode, [&bytes](int fd) { return writeAll(fd, bytes); }, true);
}

// Copies the rest of `source` into a new file `path`, hashing what it copies.
bool copyHashed(QFile &source, const QString &path, unsigned mode, QByteArray *hash)
{
    QCryptographicHash hasher(contentHash);
    const bool ok = copyDurably(source, path, mode, false, &hasher);
    *hash = hasher.result();
    return ok;
}

QStringList &keptNow()
{
    static QStringList copies;
    return copies;
}

QString changedNotesName()
{
    return QStringLiteral("changed-notes");
}

// A kept copy, for the caller to name.
void noteKeptCopy(const QString &copy)
{
    const QMutexLocker locker(&rememberedMutex());
    keptNow().append(copy);
}

QString changedSuffix()
{
    return QStringLiteral(".changed-") + keptCopyTime();
}

int closingSaves = 0;

QString recoveryNotesName()
{
    return QStringLiteral("recovery-notes");
}

} // namespace

QString keptCopyTime()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
}

void rememberListFile(const QString &path, const QByteArray &bytes)
{
    Remembered r;
    if (!identify(path, &r.identity)) {
        if (errno != ENOENT)
            return;
        r.absent = true;
    }
    r.hash = std::make_shared<PendingHash>(bytes);
    const QMutexLocker locker(&rememberedMutex());
    remembered().insert(path, r);
}

namespace {

std::optional<Remembered> rememberedFor(const QString &path)
{
    const QMutexLocker locker(&rememberedMutex());
    const auto it = remembered().constFind(path);
    if (it == remembered().cend())
        return std::nullopt;
    return *it;
}

// The version of `path` a copy was kept of is the one the next check compares with.
void rememberKept(const QString &path, const FileIdentity &identity, const QByteArray &hash)
{
    Remembered r;
    r.identity = identity;
    r.knownHash = hash;
    const QMutexLocker locker(&rememberedMutex());
    remembered().insert(path, r);
}

QByteArray hashOfRemembered(const Remembered &known)
{
    return known.hash ? known.hash->result() : known.knownHash;
}

// Whether the open `file` holds what `known` says; leaves it at its start.
bool holdsRemembered(QFile &file, const Remembered &known)
{
    QCryptographicHash hash(contentHash);
    const bool same = hash.addData(&file) && hash.result() == hashOfRemembered(known);
    file.seek(0);
    return same;
}

} // namespace

QString keepIfChangedElsewhere(const QString &path)
{
    const std::optional<Remembered> known = rememberedFor(path);
    FileIdentity now;
    if (!known || !identify(path, &now) || (!known->absent && now == known->identity))
        return QString();
    // Something touched the file (or made it): its contents tell whether it changed.
    QFile file(path);
    if (!openRegularFile(file, QIODevice::ReadOnly))
        return QString();
    if (!known->absent && holdsRemembered(file, *known)) {
        const QMutexLocker locker(&rememberedMutex());
        remembered()[path].identity = now;
        return QString();
    }
    // never wider than the list, nor than the other program's file
    const unsigned mode = now.mode & (known->absent ? 0777 : known->identity.mode);
    const QString suffix = changedSuffix();
    QString copy = freeName(path + suffix, QString());
    QByteArray hash;
    if (!copyHashed(file, copy, mode, &hash)) {
        // a directory that cannot be written: kept in the state directory
        file.seek(0);
        if (!makeStateDirectory())
            return QString();
        copy = freeName(stateDirectory() + QFileInfo(path).fileName() + suffix, QString());
        if (!copyHashed(file, copy, mode, &hash))
            return QString();
    }
    rememberKept(path, now, hash);
    noteKeptCopy(copy);
    return copy;
}

QString keepIfReplacedElsewhere(const QString &path, const QString &swappedOut)
{
    const QByteArray swapped = QFile::encodeName(swappedOut);
    const std::optional<Remembered> known = rememberedFor(path);
    FileIdentity out;
    bool same = !known || !identify(swappedOut, &out);
    if (!same && !known->absent && out.sameBut(known->identity)) {
        QFile file(swappedOut);
        same = openRegularFile(file, QIODevice::ReadOnly) && holdsRemembered(file, *known);
    }
    if (same) {
        ::unlink(swapped.constData());
        syncDirectoryOf(path);
        return QString();
    }
    // Another program put its version in place after the check before the
    // save: it keeps its own name beside the list.
    const QString copy = freeName(path + changedSuffix(), QString());
    const unsigned mode = out.mode & (known->absent ? 0777 : known->identity.mode);
    ::chmod(swapped.constData(), mode_t(mode));
    if (::rename(swapped.constData(), QFile::encodeName(copy).constData()) != 0)
        return QString(); // it stays under the temporary name
    syncDirectoryOf(copy);
    noteKeptCopy(copy);
    return copy;
}

QStringList takeCopiesKeptNow()
{
    const QMutexLocker locker(&rememberedMutex());
    return std::exchange(keptNow(), QStringList());
}

void noteKeptCopiesForNextStart(const QStringList &copies)
{
    for (const QString &copy : copies)
        appendStateNote(changedNotesName(), copy);
}

QStringList takeKeptCopyNotes()
{
    return takeStateNote(changedNotesName());
}

QStringList keptCopiesOf(const QString &listPath)
{
    const QString pattern = QFileInfo(listPath).fileName() + QStringLiteral(".changed-*");
    QStringList copies;
    for (const QString &dir :
         {QFileInfo(listPath).absolutePath() + QLatin1Char('/'), stateDirectory()}) {
        for (const QString &name : QDir(dir).entryList({pattern}, QDir::Files, QDir::Name))
            copies.append(dir + name);
    }
    return copies;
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
    const QString copy = outsideCopyPath(path);
    if (!makeStateDirectory() || !copyDurably(file, copy, permissionsOf(path, 0600), true)) {
        if (file.error() != QFileDevice::NoError)
            return fail(file.errorString());
        return fail(QStringLiteral("The directory cannot be written, and no copy of the list "
                                   "could be kept in %1 before writing it in place.")
                            .arg(copy));
    }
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
                                          + QStringLiteral("-recovered-") + keptCopyTime(),
                                  QStringLiteral(".xml"));
    // the list's own permissions, or only the user's when there is none
    if (!writeDurably(path, bytes, permissionsOf(listPath, 0600)))
        return QString();
    appendStateNote(recoveryNotesName(), path);
    return path;
}

QStringList takeRecoveryNotes()
{
    return takeStateNote(recoveryNotesName());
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
