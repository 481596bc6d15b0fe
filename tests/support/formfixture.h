// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>

#include <memory>

#include "windowfixture.h"

class dictionary;

namespace TestSupport {

// The base of the tests of the main window's form: one window for all the
// cases of a test, made in a fresh per-user directory; a warning that the
// form connected a slot by its name to nothing fails the test.
class FormTest : public QObject
{
    Q_OBJECT

public:
    FormTest();
    ~FormTest() override;

protected:
    dictionary *w = nullptr;

private slots:
    void initTestCase();
    void cleanupTestCase();

private:
    std::unique_ptr<WindowFixture> m_window;
};

} // namespace TestSupport
