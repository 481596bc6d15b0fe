// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QPointer>
#include <QSet>

class HttpWindow;

namespace TestSupport {

// The end of a download dialog's lookup, seen from its network client: the
// request the dialog made last has been answered (or aborted) and the dialog
// asked for nothing further, whether it found the word, did not find it,
// refused a download or gave up after a failure. A test waits for this, with
// a bounded time-out, and then checks the status and the messages: a lookup
// that failed early ends the wait at once instead of leaving the test to wait
// out its time-out for a status that cannot come any more.
//
// Make it before the click that starts the lookup. A dialog that has sent no
// request at all (its lookup ended before the network) has reached its end
// too. A later click that sends a new request makes reached() false again
// until that one is answered.
class LookupEnd
{
public:
    explicit LookupEnd(HttpWindow *dialog);

    LookupEnd(const LookupEnd &) = delete;
    LookupEnd &operator=(const LookupEnd &) = delete;

    bool reached() const;

private:
    QPointer<HttpWindow> m_dialog;
    QSet<int> m_answered;
    // ends the connection with this
    QObject m_receiver;
};

} // namespace TestSupport
