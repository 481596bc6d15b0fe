// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The state directory, where the program keeps copies of the user's lists:
// it is only the user's (0700), one that others may write or that is not the
// user's own is not used, no file in it is opened through a symbolic link,
// and every copy in it is no more readable than the list.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>

#include <cstdio>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "testsupport.h"
#include "wordlist/filesafety.h"
#include "wordlist/savesafety.h"
#include "wordlist/userdir.h"

using namespace TestSupport;

namespace {

unsigned modeOf(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 0777 : 0;
}

// What is written to standard error while it lives.
class StderrCapture
{
public:
    StderrCapture()
    {
        std::fflush(stderr);
        m_file.open();
        m_saved = ::dup(2);
        ::dup2(m_file.handle(), 2);
    }
    ~StderrCapture() { restore(); }
    QString text()
    {
        restore();
        return QString::fromLocal8Bit(readFile(m_file.fileName()));
    }

private:
    void restore()
    {
        if (m_saved < 0)
            return;
        std::fflush(stderr);
        ::dup2(m_saved, 2);
        ::close(m_saved);
        m_saved = -1;
    }
    QTemporaryFile m_file;
    int m_saved = -1;
};

// The uid of a user other than this one, made when missing (root only); 0
// when there is none.
uid_t otherUser()
{
    if (::geteuid() != 0)
        return 0;
    if (!::getpwnam("trenivo-test"))
        QProcess::execute(QStringLiteral("useradd"),
                          {QStringLiteral("--system"), QStringLiteral("--no-create-home"),
                           QStringLiteral("--shell"), QStringLiteral("/usr/sbin/nologin"),
                           QStringLiteral("trenivo-test")});
    const struct passwd *entry = ::getpwnam("trenivo-test");
    return entry ? entry->pw_uid : 0;
}

const QByteArray list = "<?xml version='1.0' encoding='utf8'?>\n<dictionary>\n</dictionary>\n";

} // namespace

class TstStateDir : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void onlyTheUsers();
    void notTrustedIsNotUsed_data();
    void notTrustedIsNotUsed();
    void linksAreNotFollowed();
    void copiesKeepTheListsPermissions_data();
    void copiesKeepTheListsPermissions();

private:
    QString defaultState() const
    {
        return wordlist::homeDirectory() + QStringLiteral("/.local/state/trenivo/");
    }
    QTemporaryDir m_tmp;
    mode_t m_umask = 022;
};

void TstStateDir::init()
{
    qunsetenv("XDG_STATE_HOME");
    QDir(defaultState()).removeRecursively();
    m_umask = ::umask(022);
}

void TstStateDir::cleanup()
{
    ::umask(m_umask);
    qunsetenv("XDG_STATE_HOME");
    QDir(defaultState()).removeRecursively();
}

// Made 0700, and an existing one that others may enter closed to them.
void TstStateDir::onlyTheUsers()
{
    QVERIFY(wordlist::makeStateDirectory());
    QCOMPARE(wordlist::stateDirectory(), defaultState());
    QCOMPARE(modeOf(defaultState()), 0700u);
    QVERIFY(QFile::setPermissions(defaultState(), QFile::ReadOwner | QFile::WriteOwner
                                                          | QFile::ExeOwner | QFile::ReadOther
                                                          | QFile::ExeOther));
    QVERIFY(wordlist::makeStateDirectory());
    QCOMPARE(modeOf(defaultState()), 0700u);
}

void TstStateDir::notTrustedIsNotUsed_data()
{
    QTest::addColumn<unsigned>("mode");
    QTest::addColumn<bool>("otherOwner");
    QTest::newRow("others may write") << 0777u << false;
    QTest::newRow("the group may write") << 0770u << false;
    QTest::newRow("another user's") << 0755u << true;
}

// An XDG_STATE_HOME that is not only the user's, with a link planted where
// the program would append its note: the program uses the default one, says
// so, and the link's target stays as it was.
void TstStateDir::notTrustedIsNotUsed()
{
    QFETCH(unsigned, mode);
    QFETCH(bool, otherOwner);
    const QString shared = m_tmp.path() + QStringLiteral("/shared-") + QString::number(mode)
                           + (otherOwner ? QStringLiteral("-other") : QString());
    QVERIFY(QDir().mkpath(shared + QStringLiteral("/trenivo")));
    const QString target = m_tmp.path() + QStringLiteral("/profile");
    QVERIFY(writeFile(target, "mine\n"));
    QVERIFY(QFile::link(target, shared + QStringLiteral("/trenivo/recovery-notes")));
    if (otherOwner) {
        const uid_t other = otherUser();
        if (other == 0)
            QSKIP("needs root, to give the directory to a second user");
        QCOMPARE(::chown(QFile::encodeName(shared).constData(), other, other), 0);
        QCOMPARE(::chown(QFile::encodeName(shared + QStringLiteral("/trenivo")).constData(), other,
                         other),
                 0);
    }
    QCOMPARE(::chmod(QFile::encodeName(shared).constData(), mode_t(mode)), 0);
    qputenv("XDG_STATE_HOME", QFile::encodeName(shared));

    StderrCapture err;
    const QString recovered = wordlist::writeRecoveryFile(QStringLiteral("words.xml"), list);
    const QString said = err.text();
    QVERIFY2(recovered.startsWith(defaultState()), qPrintable(recovered));
    QCOMPARE(wordlist::stateDirectory(), defaultState());
    QVERIFY2(said.contains(QStringLiteral("XDG_STATE_HOME %1/").arg(shared))
                     && said.contains(QStringLiteral("using %1").arg(defaultState())),
             qPrintable(said));
    QCOMPARE(readFile(target), QByteArray("mine\n"));
    QCOMPARE(QDir(shared + QStringLiteral("/trenivo")).entryList(QDir::Files | QDir::System),
             QStringList{QStringLiteral("recovery-notes")});
}

// A link in the user's own state directory, where the note of a recovery
// file goes, is not followed either: not for appending, not for reading.
void TstStateDir::linksAreNotFollowed()
{
    QVERIFY(wordlist::makeStateDirectory());
    const QString target = m_tmp.path() + QStringLiteral("/profile-own");
    QVERIFY(writeFile(target, "mine\n"));
    QVERIFY(QFile::link(target, defaultState() + QStringLiteral("recovery-notes")));
    wordlist::writeRecoveryFile(QStringLiteral("words.xml"), list);
    QCOMPARE(readFile(target), QByteArray("mine\n"));
    QVERIFY(writeFile(target, m_tmp.path().toUtf8() + "/profile-own\n"));
    QCOMPARE(wordlist::takeRecoveryNotes(), QStringList());

    // the copy of a list written in place takes the place of a link, not its target
    const QString words = m_tmp.path() + QStringLiteral("/frozen/words.xml");
    QVERIFY(writeFile(words, list));
    const QString copy = wordlist::outsideCopyPath(words);
    QVERIFY(QFile::link(target, copy));
    QVERIFY(wordlist::writeInPlaceWithCopy(words, list + "<!-- new -->\n", nullptr));
    QCOMPARE(readFile(target), m_tmp.path().toUtf8() + "/profile-own\n");
    QVERIFY(!QFileInfo(copy).isSymLink());
    QCOMPARE(readFile(copy), list);
}

void TstStateDir::copiesKeepTheListsPermissions_data()
{
    QTest::addColumn<QString>("copy");
    QTest::addColumn<unsigned>("listMode");
    QTest::newRow("before-save, 0600") << QStringLiteral("before-save") << 0600u;
    QTest::newRow("before-save, 0640") << QStringLiteral("before-save") << 0640u;
    QTest::newRow("recovered, 0600") << QStringLiteral("recovered") << 0600u;
    QTest::newRow("recovered, 0640") << QStringLiteral("recovered") << 0640u;
    QTest::newRow("backup, 0600") << QStringLiteral("backup") << 0600u;
}

// With the umask letting everyone read, each copy of a list has the list's
// permissions all the same.
void TstStateDir::copiesKeepTheListsPermissions()
{
    QFETCH(QString, copy);
    QFETCH(unsigned, listMode);
    const QString words = m_tmp.path() + QStringLiteral("/dictionary/words.xml");
    QVERIFY(writeFile(words, list));
    QCOMPARE(::chmod(QFile::encodeName(words).constData(), mode_t(listMode)), 0);
    QString path;
    if (copy == QStringLiteral("before-save")) {
        QVERIFY(wordlist::writeInPlaceWithCopy(words, list + "<!-- new -->\n", nullptr));
        path = wordlist::outsideCopyPath(words);
        QCOMPARE(readFile(path), list);
    } else if (copy == QStringLiteral("backup")) {
        path = m_tmp.path() + QStringLiteral("/dictionary/backup_words.xml");
        wordlist::replaceBackup(words, path);
        QCOMPARE(readFile(path), list);
    } else {
        path = wordlist::writeRecoveryFile(words, list);
    }
    QVERIFY(QFile::exists(path));
    QCOMPARE(modeOf(path), listMode);
    QCOMPARE(modeOf(words), listMode);
}

QTEST_GUILESS_MAIN(TstStateDir)
#include "tst_statedir.moc"
