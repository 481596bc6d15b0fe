// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Bytes of a page -> what the lookup cuts out of it. The input's first line
// is the word looked up (as the dialog holds it), the rest is the page; the
// same page goes through the translation, WAV address and suggestion
// functions.
#include <QByteArray>
#include <QUrl>

#include <cstdint>
#include <cstdlib>

#include "lookup/pages.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype newline = input.indexOf('\n');
    const QString word = QString::fromUtf8(newline < 0 ? QByteArray()
                                                       : input.left(qMin<qsizetype>(newline, 64)));
    const QByteArray page = newline < 0 ? input : input.mid(newline + 1);

    const Pages::Translations t = Pages::findTranslations(page, word);
    if (!t.tableFound && !t.texts.isEmpty())
        std::abort();
    for (const QString &text : t.texts) {
        if (text != text.trimmed())
            std::abort();
    }

    const QString wav = Pages::findWavAddress(page);
    if (!wav.isEmpty()) {
        if (!wav.startsWith(u"http://"))
            std::abort();
        (void)Pages::fileNameOf(QUrl(wav));
    }
    // The suggestion is the link's path after its first slash: letters, digits,
    // marks, "_", "-", "." and further slashes, never a quote or a space that
    // would end the attribute.
    const QString suggested = Pages::findSuggestedWord(page);
    if (suggested.contains(u'"') || suggested.contains(u' '))
        std::abort();
    return 0;
}
