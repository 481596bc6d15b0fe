// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "formfixture.h"

#include <QRegularExpression>
#include <QTest>

namespace TestSupport {

// Makes one window before a test's cases and destroys it after them.
FormTest::FormTest() = default;

FormTest::~FormTest() = default;

void FormTest::initTestCase()
{
    // Set before the window is made, because warnings given earlier would not count.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("connectSlotsByName")));
    m_window = std::make_unique<WindowFixture>();
    w = m_window->window();
}

void FormTest::cleanupTestCase()
{
    m_window.reset();
    w = nullptr;
}

} // namespace TestSupport
