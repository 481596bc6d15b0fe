// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include "audiocapture.h"
#include "testsupport.h"
#include "wordlist/wordlistfile.h"

// Runs the built trenivo-words in a home directory of the test's own, as a
// user would run it.
struct WordsResult
{
    int status = -1;
    QString out;
    QString err;
};

// The environment the command runs in: this one, with `home` as HOME.
inline QProcessEnvironment homeEnvironment(const QString &home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    return env;
}

inline WordsResult runWords(const QString &home, const QStringList &arguments,
                            int timeoutMs = 60000)
{
    QProcess process;
    process.setProcessEnvironment(homeEnvironment(home));
    process.setWorkingDirectory(home);
    process.start(QStringLiteral(TRENIVO_WORDS_EXE), arguments);
    WordsResult result;
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        result.err = QStringLiteral("timed out");
        return result;
    }
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    result.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return result;
}

// A home directory with the per-user directory and its sound directory.
class WordsHome
{
public:
    WordsHome() { QDir().mkpath(soundDir()); }
    QString path() const { return m_dir.path(); }
    QString dir() const { return m_dir.path() + QStringLiteral("/dictionary/"); }
    QString soundDir() const { return dir() + QStringLiteral("sound/"); }
    QString listFile(const QString &name = QStringLiteral("words.xml")) const
    {
        return dir() + name;
    }
    QString file(const QString &name) const { return m_dir.filePath(name); }

    WordsResult run(const QStringList &arguments, int timeoutMs = 60000) const
    {
        return runWords(path(), arguments, timeoutMs);
    }

    // The rows of the list file; none when it is not there or cannot be read.
    QList<wordlist::WordRow> rows(const QString &name = QStringLiteral("words.xml")) const
    {
        const wordlist::ReadResult result =
                wordlist::readWordList(TestSupport::readFile(listFile(name)));
        return result.ok ? result.rows : QList<wordlist::WordRow>{};
    }

    bool writeList(const QList<wordlist::WordRow> &rows,
                   const QString &encoding = QStringLiteral("windows-1250"),
                   const QString &name = QStringLiteral("words.xml")) const
    {
        return TestSupport::writeFile(
                listFile(name), wordlist::writeWordList(rows, encoding, QStringLiteral("words")));
    }

private:
    QTemporaryDir m_dir;
};

inline wordlist::WordRow wordRow(const QString &sk, const QString &en,
                                 std::optional<QString> skSound = std::nullopt,
                                 std::optional<QString> enSound = std::nullopt)
{
    wordlist::WordRow row;
    row.cells = {sk, en, std::move(skSound), std::move(enSound)};
    return row;
}

inline QString describe(const QList<wordlist::WordRow> &rows)
{
    QStringList lines;
    for (const wordlist::WordRow &row : rows) {
        QStringList cells;
        for (const auto &c : row.cells)
            cells << (c ? QLatin1Char('"') + *c + QLatin1Char('"') : QStringLiteral("-"));
        lines << cells.join(QStringLiteral(" | "));
    }
    return lines.join(QLatin1Char('\n'));
}

// A small WAV file that plays and whose bytes tell it apart from the others:
// its samples are the bytes of `name`.
inline QByteArray soundBytes(const QString &name)
{
    const QByteArray samples = name.toUtf8();
    return TestSupport::wavHeader(8, 1, 8000, quint32(samples.size())) + samples;
}

// The report of `check --json`, which must end with `expectedStatus`.
inline QJsonObject checkReport(const WordsHome &home, int expectedStatus)
{
    const WordsResult r = home.run({QStringLiteral("check"), QStringLiteral("--json")});
    if (r.status != expectedStatus)
        qWarning().noquote() << r.out << r.err;
    [&] { QCOMPARE(r.status, expectedStatus); }();
    return QJsonDocument::fromJson(r.out.toUtf8()).object();
}

// Compares two lists of rows and shows both when they differ.
#define COMPARE_ROWS(actual, expected) \
    do { \
        const QList<wordlist::WordRow> a_ = (actual); \
        const QList<wordlist::WordRow> e_ = (expected); \
        if (a_ != e_) \
            QFAIL(qPrintable(QStringLiteral("rows differ\nactual:\n%1\nexpected:\n%2") \
                                     .arg(describe(a_), describe(e_)))); \
    } while (false)
