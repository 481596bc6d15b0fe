// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// One line of the debug log in the program's item form: every item is
// followed by one space, the last one included; numbers are decimal and file
// names are quoted. The line is written when the object goes out of scope:
//
//     LogLine() << "play: " << LogLine::quoted(file);   // play: "a.wav"
//
// Qt's own debug stream drops the trailing space, so the line is built here.
class LogLine
{
public:
    struct Quoted
    {
        QString text;
    };

    LogLine() = default;
    LogLine(const LogLine &) = delete;
    LogLine &operator=(const LogLine &) = delete;
    ~LogLine();

    static Quoted quoted(const QString &text) { return {text}; }

    LogLine &operator<<(const char *text);
    LogLine &operator<<(const QString &text);
    LogLine &operator<<(int number);
    LogLine &operator<<(const Quoted &name);

private:
    QString m_line;
};

// A line written as it stands, without the item spaces.
void logPlain(const QString &text);
