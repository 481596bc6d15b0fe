// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>

#include <pugixml.hpp>

#include <vector>

// How the reader of well-formed lists (wellformed.h) has pugixml parse a
// large file: in pieces at the same time, spliced into one document.
namespace wordlist {

// Asks for the four cache lines a page after `at`.
inline void prefetchAhead(const void *at)
{
#if defined(__GNUC__)
    const char *ahead = static_cast<const char *>(at) + 4096;
    for (int line = 0; line < 4; ++line)
        __builtin_prefetch(ahead + 64 * line);
#else
    (void)at;
#endif
}

// A document parsed in pieces (see Pieces): the outer document, where
// one comment stands for the middle of the document element's children, and
// the middle, as the top-level nodes of the pieces parsed as fragments.
struct Spliced
{
    // The value of the comment that stands for the middle.
    const char *marker = nullptr;
    std::vector<std::vector<pugi::xml_node>> middle;
    bool found = false;
};

// Text that is an element's first child is kept as the element's value, not
// as a node of its own: a word's text costs no node.
inline constexpr unsigned parseOptions =
        pugi::parse_pi | pugi::parse_comments | pugi::parse_declaration | pugi::parse_doctype
        | pugi::parse_eol | pugi::parse_wconv_attribute | pugi::parse_embed_pcdata;

// A copy of `bytes` for pugixml to parse in place, copied in parts at the same
// time: the new pages are faulted in by all threads.
QByteArray copyOf(const QByteArray &bytes, int parts);

// pugixml parses on one thread. A document is cut just before "words" tags
// into pieces parsed at the same time: the middle ones as fragments (nodes
// without a document element), the first and the last together, with a
// comment in place of the middle, as the outer document. Each piece parses
// from where the whole document's parse would be at its start exactly when
// the cuts lie between children of the document element; where one does
// not, a fragment does not parse, or the comment does not end up as a child
// of the document element where it was put, and the whole document is
// parsed in one.
struct Pieces
{
    pugi::xml_document outer;
    QByteArray outerBytes;
    std::vector<pugi::xml_document> fragments;
    Spliced spliced;
    // Whether the fragments were parsed in the buffer.
    bool touched = false;

    void clear()
    {
        fragments.clear();
        spliced = Spliced();
        outer.reset();
        outerBytes.clear();
    }

    // Parses `buffer` (a copy of the file, changed by the parse) in up to
    // `threads` pieces; false where the cuts do not lie between children of
    // the document element or a piece does not parse.
    bool parse(QByteArray &buffer, int threads);
};

} // namespace wordlist
