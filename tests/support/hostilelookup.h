// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QStringList>
#include <QThread>

#include <functional>
#include <memory>

#include "hostileserver.h"
#include "platform/httpclient.h"
#include "windowfixture.h"

class HttpWindow;
class dictionary;

// The base of the lookup's tests against hostile servers: one server for
// all cases in a thread of its own, and for each case a fresh main window
// with three rows, the second one current.
class HostileLookupTest : public QObject
{
    Q_OBJECT

public:
    HostileLookupTest();
    ~HostileLookupTest() override;

protected:
    // Opens the dialog from the main window, points it at the server, presses
    // Download and runs `during` inside the dialog's modal run. The client
    // waits `headerTimeoutMs` for a response header.
    void runDialog(const std::function<void(HttpWindow *)> &during,
                   int headerTimeoutMs = HttpClient::HeaderTimeoutMs);

    QThread serverThread;
    HostileHttp::Server *server = nullptr;
    quint16 port = 0;
    std::unique_ptr<TestSupport::WindowFixture> fixture;
    dictionary *window = nullptr;
    QStringList before;

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
};
