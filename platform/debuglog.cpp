// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/debuglog.h"

#include <QDebug>

// Builds a log line item by item in m_line and writes it once, from the destructor. The operators
// return the object itself, so a whole chain ends up in one line when the temporary dies.
LogLine::~LogLine()
{
    // noquote() stops Qt from quoting and escaping the text.
    qDebug().noquote().nospace() << m_line;
}

LogLine &LogLine::operator<<(const char *text)
{
    m_line += QString::fromUtf8(text) + QLatin1Char(' ');
    return *this;
}

LogLine &LogLine::operator<<(const QString &text)
{
    m_line += text + QLatin1Char(' ');
    return *this;
}

LogLine &LogLine::operator<<(int number)
{
    m_line += QString::number(number) + QLatin1Char(' ');
    return *this;
}

LogLine &LogLine::operator<<(const Quoted &name)
{
    m_line += QLatin1Char('"') + name.text + QLatin1Char('"') + QLatin1Char(' ');
    return *this;
}

void logPlain(const QString &text)
{
    qDebug().noquote().nospace() << text;
}
