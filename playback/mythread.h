// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QThread>

// The play-all worker: each run plays one file and then rests.
class MyThread : public QThread
{
public:
    ~MyThread() override;

    QString playFile;

protected:
    void run() override;
};
