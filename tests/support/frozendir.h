// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QFile>
#include <QProcess>
#include <QString>

#include <unistd.h>

namespace TestSupport {

// Makes the directory `dir` one that no file can be created in while the
// files in it can still be written: immutable for root, who may write
// anywhere, read-only for everyone else. Undone by the destructor.
class FrozenDirectory
{
public:
    explicit FrozenDirectory(const QString &dir)
        : m_dir(dir)
    {
        if (::geteuid() == 0)
            m_ok = QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), dir}) == 0;
        else
            m_ok = QFile::setPermissions(dir, QFile::ReadOwner | QFile::ExeOwner);
    }
    ~FrozenDirectory()
    {
        if (::geteuid() == 0)
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), m_dir});
        QFile::setPermissions(m_dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    FrozenDirectory(const FrozenDirectory &) = delete;
    FrozenDirectory &operator=(const FrozenDirectory &) = delete;
    bool ok() const { return m_ok; }

private:
    QString m_dir;
    bool m_ok = false;
};

} // namespace TestSupport
