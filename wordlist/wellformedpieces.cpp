// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "wordlist/wellformedpieces.h"

#include <algorithm>
#include <cstring>

#include "wordlist/parts.h"

namespace wordlist {

// A copy of `bytes` for pugixml to parse in place, copied in parts at the same
// time: the new pages are faulted in by all threads.
QByteArray copyOf(const QByteArray &bytes, int parts)
{
    QByteArray buffer(bytes.size(), Qt::Uninitialized);
    char *to = buffer.data();
    const char *from = bytes.constData();
    const qsizetype size = bytes.size();
    parts = std::max(1, parts);
    runParts(parts, [&](int part) {
        const auto [first, last] = partBounds(size, part, parts);
        std::memcpy(to + first, from + first, size_t(last - first));
    });
    return buffer;
}

namespace {

// The first place at or after `from` where a "words" tag begins, or -1.
qsizetype rowStartFrom(QByteArrayView bytes, qsizetype from)
{
    for (qsizetype at = from; at >= 0 && at < bytes.size();) {
        at = bytes.indexOf(QByteArrayView("<words"), at);
        if (at < 0)
            return -1;
        const qsizetype after = at + 6;
        if (after < bytes.size()
            && (bytes[after] == '>' || bytes[after] == '/' || bytes[after] == ' '
                || bytes[after] == '\t' || bytes[after] == '\n' || bytes[after] == '\r'))
            return at;
        at = after;
    }
    return -1;
}

} // namespace

bool Pieces::parse(QByteArray &buffer, int threads)
{
    const QByteArrayView all(buffer);
    // The outer document takes about one piece's share: half from the
    // start, half from the end.
    const qsizetype share = all.size() / (2 * qsizetype(threads));
    std::vector<qsizetype> cuts;
    for (int k = 0; k < threads; ++k) {
        const qsizetype near = share + (all.size() - 2 * share) * k / (threads - 1);
        const qsizetype at = rowStartFrom(all, near);
        if (at < 0)
            break;
        if (cuts.empty() || at > cuts.back())
            cuts.push_back(at);
    }
    if (cuts.size() < 2)
        return false;
    static constexpr char marker[] = "<!--trenivo-->";
    outerBytes.reserve(cuts.front() + qsizetype(sizeof(marker)) + all.size() - cuts.back());
    outerBytes.append(all.first(cuts.front()));
    outerBytes.append(marker);
    outerBytes.append(all.sliced(cuts.back()));
    fragments = std::vector<pugi::xml_document>(cuts.size() - 1);
    spliced.middle.assign(fragments.size(), {});
    std::vector<char> parsed(fragments.size() + 1, 0);
    char *const data = buffer.data();
    touched = true;
    runParts(int(fragments.size()) + 1, [&](int piece) {
        if (piece == int(fragments.size())) {
            parsed[size_t(piece)] =
                    bool(outer.load_buffer_inplace(outerBytes.data(), size_t(outerBytes.size()),
                                                   parseOptions, pugi::encoding_utf8));
            return;
        }
        pugi::xml_document &fragment = fragments[size_t(piece)];
        const qsizetype first = cuts[size_t(piece)];
        const qsizetype last = cuts[size_t(piece) + 1];
        if (!fragment.load_buffer_inplace(data + first, size_t(last - first),
                                          parseOptions | pugi::parse_fragment, pugi::encoding_utf8))
            return;
        std::vector<pugi::xml_node> &nodes = spliced.middle[size_t(piece)];
        for (pugi::xml_node c = fragment.first_child(); c; c = c.next_sibling()) {
            prefetchAhead(c.internal_object());
            nodes.push_back(c);
        }
        parsed[size_t(piece)] = true;
    });
    if (!std::all_of(parsed.begin(), parsed.end(), [](char ok) { return ok != 0; }))
        return false;
    // pugixml keeps a comment's value in place, just after its "<!--".
    spliced.marker = outerBytes.constData() + cuts.front() + 4;
    return true;
}

} // namespace wordlist
