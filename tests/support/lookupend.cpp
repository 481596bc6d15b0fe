// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "lookupend.h"

#include "lookup/httpwindow.h"

namespace TestSupport {

LookupEnd::LookupEnd(HttpWindow *dialog)
    : m_dialog(dialog)
{
    // Connected after the dialog's own handler, so this runs once the dialog
    // has taken the answer in and sent whatever request follows from it.
    QObject::connect(dialog->webClient, &HttpClient::requestFinished, &m_receiver,
                     [this](int id, bool) { m_answered.insert(id); });
}

bool LookupEnd::reached() const
{
    // a dialog that is gone asks for nothing more
    if (!m_dialog)
        return true;
    // nothing asked for, nothing on its way
    if (m_dialog->pendingRequestId == 0)
        return true;
    return m_answered.contains(m_dialog->pendingRequestId);
}

} // namespace TestSupport
