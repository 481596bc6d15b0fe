// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "wordlist/wellformed.h"

#include <QRegularExpression>
#include <QString>

#include <pugixml.hpp>

#include <algorithm>
#include <cstring>

#include "wordlist/encodings.h"
#include "wordlist/markuplimits.h"
#include "wordlist/parts.h"
#include "wordlist/plainxml.h"
#include "wordlist/wordlistfile.h"

namespace wordlist {

namespace {

// One row: the "words" element's two child nodes; the first a null node where
// it is text, which the element keeps as its value.
struct RowNodes
{
    pugi::xml_node first;
    pugi::xml_node second;
};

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

// A document parsed in pieces (see parseInPieces): the outer document, where
// one comment stands for the middle of the document element's children, and
// the middle, as the top-level nodes of the pieces parsed as fragments.
struct Spliced
{
    // The value of the comment that stands for the middle.
    const char *marker = nullptr;
    std::vector<std::vector<pugi::xml_node>> middle;
    bool found = false;
};

class Walk
{
public:
    Walk(Encoding encoding, int parts, Spliced *spliced = nullptr)
        : m_encoding(encoding),
          m_parts(std::max(1, parts)),
          m_spliced(spliced)
    { }

    // Checks every node below the document and collects the rows; false
    // where only the general reader decides.
    bool run(const pugi::xml_document &doc, bool declared)
    {
        int elements = 0;
        bool doctype = false;
        bool first = true;
        for (pugi::xml_node node = doc.first_child(); node; node = node.next_sibling()) {
            switch (node.type()) {
            case pugi::node_declaration:
                if (!first || !declared)
                    return false;
                break;
            case pugi::node_doctype:
                if (doctype || elements > 0 || !plainDoctype(node.value()))
                    return false;
                doctype = true;
                break;
            case pugi::node_element:
                ++elements;
                if (elements > 1 || !documentElement(node))
                    return false;
                break;
            case pugi::node_comment:
            case pugi::node_pi:
                if (!other(node))
                    return false;
                break;
            default:
                return false;
            }
            first = false;
        }
        return elements == 1;
    }

    // The rows in document order, in up to as many consecutive runs as parts
    // were asked for.
    std::vector<std::vector<RowNodes>> rows;

private:
    bool other(pugi::xml_node node)
    {
        if (node.type() == pugi::node_comment)
            return plainComment(node.value());
        if (node.type() == pugi::node_pi) {
            const char *name = node.name();
            return plainName(name) && qstricmp(name, "xml") != 0;
        }
        return false;
    }

    bool attributes(pugi::xml_node node)
    {
        size_t count = 0;
        for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute(), ++count) {
            if (!plainName(a.name()) || std::strchr(a.value(), '<') || !plainReferences(a.value()))
                return false;
        }
        // More than the general reader takes; no name twice: a few compared
        // pair by pair, many sorted, where equal names lie side by side.
        if (count > size_t(maxAttributes))
            return false;
        if (count <= 8) {
            for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
                for (pugi::xml_attribute b = node.first_attribute(); b != a; b = b.next_attribute())
                    if (!std::strcmp(a.name(), b.name()))
                        return false;
            }
            return true;
        }
        std::vector<const char *> names;
        names.reserve(count);
        for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute())
            names.push_back(a.name());
        std::sort(names.begin(), names.end(),
                  [](const char *a, const char *b) { return std::strcmp(a, b) < 0; });
        return std::adjacent_find(names.begin(), names.end(),
                                  [](const char *a, const char *b) { return !std::strcmp(a, b); })
               == names.end();
    }

    static bool hasElement(pugi::xml_node parent)
    {
        for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling()) {
            if (c.type() == pugi::node_element)
                return true;
        }
        return false;
    }

    // Whether a child node counts as one of a "words" element's nodes.
    bool counts(pugi::xml_node child)
    {
        return child.type() != pugi::node_pcdata || !whiteSpaceOnly(child.value(), m_encoding);
    }

    // One node on its own, a row added to `rows` where it is one.
    bool node(pugi::xml_node node, std::vector<RowNodes> &rows)
    {
        switch (node.type()) {
        case pugi::node_element:
            // The value: text that is the element's first child.
            if (!plainName(node.name()) || !attributes(node) || !plainReferences(node.value()))
                return false;
            if (!std::strcmp(node.name(), "words")) {
                RowNodes row;
                int count = 0;
                // A first child of text is no node of its own; as the row's
                // first node it gives an empty word.
                if (*node.value() && !whiteSpaceOnly(node.value(), m_encoding))
                    count = 1;
                for (pugi::xml_node c = node.first_child(); c && count <= 2; c = c.next_sibling()) {
                    if (!counts(c))
                        continue;
                    (count == 0 ? row.first : row.second) = c;
                    ++count;
                }
                if (count == 2)
                    rows.push_back(row);
            }
            return true;
        case pugi::node_pcdata:
            return plainReferences(node.value());
        case pugi::node_comment:
        case pugi::node_pi:
            return other(node);
        default:
            return false;
        }
    }

    // A child of the document element and everything inside it; false also
    // for elements deeper than a list file may nest them, which the general
    // reader refuses.
    bool subtree(pugi::xml_node root, std::vector<RowNodes> &rows)
    {
        // Depth first, in document order, without recursion.
        pugi::xml_node at = root;
        int depth = 2;
        while (at) {
            prefetchAhead(at.internal_object());
            if (!node(at, rows))
                return false;
            if (at.first_child() && at.type() == pugi::node_element) {
                if (++depth > maxNestingDepth && hasElement(at))
                    return false;
                at = at.first_child();
                continue;
            }
            while (at != root && !at.next_sibling()) {
                at = at.parent();
                --depth;
            }
            if (at == root)
                break;
            at = at.next_sibling();
        }
        return true;
    }

    // The document element, the nodes inside it checked in consecutive runs
    // of its children at the same time.
    bool documentElement(pugi::xml_node root)
    {
        std::vector<pugi::xml_node> children;
        // One link after the other, each a wait for memory unless asked for
        // ahead. pugixml lays its nodes out in document order, so the next
        // children lie a little further on: the memory a page ahead is asked
        // for at each step (where the guess is wrong, a fetch is wasted).
        for (pugi::xml_node c = root.first_child(); c; c = c.next_sibling()) {
            prefetchAhead(c.internal_object());
            if (m_spliced && c.type() == pugi::node_comment && c.value() == m_spliced->marker
                && !m_spliced->found) {
                m_spliced->found = true;
                for (const std::vector<pugi::xml_node> &piece : m_spliced->middle)
                    children.insert(children.end(), piece.begin(), piece.end());
                continue;
            }
            children.push_back(c);
        }
        if (m_spliced && !m_spliced->found)
            return false;
        const int parts = int(std::clamp<size_t>(children.size(), 1, size_t(m_parts)));
        rows.assign(size_t(parts), {});
        if (!node(root, rows[0]))
            return false;
        std::vector<char> plain(size_t(parts), 0);
        const size_t n = children.size();
        runParts(parts, [&](int part) {
            std::vector<RowNodes> &own = rows[size_t(part)];
            own.reserve(own.size() + n / size_t(parts) + 1);
            bool ok = true;
            const auto [first, last] = partBounds(n, part, parts);
            for (size_t i = first; ok && i < last; ++i)
                ok = subtree(children[i], own);
            plain[size_t(part)] = ok;
        });
        return std::all_of(plain.begin(), plain.end(), [](char ok) { return ok != 0; });
    }

    Encoding m_encoding;
    int m_parts;
    Spliced *m_spliced;
};

// All text inside an element, in document order, white space only left out.
QString elementText(pugi::xml_node element, Encoding encoding)
{
    QString text;
    // The text of a text node, or an element's value: the text that is its
    // first child.
    const auto add = [&text, encoding](pugi::xml_node node) {
        const char *value = node.value();
        if (*value && !whiteSpaceOnly(value, encoding))
            text += textOf(value, encoding);
    };
    add(element);
    pugi::xml_node node = element.first_child();
    while (node) {
        if (node.type() == pugi::node_pcdata || node.type() == pugi::node_element)
            add(node);
        if (node.type() == pugi::node_element && node.first_child()) {
            node = node.first_child();
            continue;
        }
        while (node != element && !node.next_sibling())
            node = node.parent();
        if (node == element)
            break;
        node = node.next_sibling();
    }
    return text;
}

void fillCell(WordRow &row, pugi::xml_node child, int column, Encoding encoding)
{
    std::optional<QString> &word = row.cells[size_t(column)];
    if (child.type() != pugi::node_element) {
        word = QString();
        return;
    }
    word = elementText(child, encoding);
    if (const pugi::xml_attribute sound = child.attribute("soundFile"))
        row.cells[size_t(WordRow::soundColumnOf(column))] = textOf(sound.value(), encoding);
}

} // namespace

namespace {

// Text that is an element's first child is kept as the element's value, not
// as a node of its own: a word's text costs no node.
constexpr unsigned parseOptions = pugi::parse_pi | pugi::parse_comments | pugi::parse_declaration
                                  | pugi::parse_doctype | pugi::parse_eol
                                  | pugi::parse_wconv_attribute | pugi::parse_embed_pcdata;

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

    bool parse(QByteArray &buffer, int threads)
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
                                              parseOptions | pugi::parse_fragment,
                                              pugi::encoding_utf8))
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
};

// The checks on up to `threads` threads, then the texts of the rows decoded
// in `runs` runs of the same size: at the same time on the calling thread
// and the pool when `runDone` is empty, else on the pool with `runDone` called
// in order on the calling thread as each run ends.
bool scan(const QByteArray &bytes, int threads, int runs,
          const std::function<void(int run, WordRow &&row)> &onRow,
          const std::function<bool(int run)> &runDone)
{
    threads = std::max(1, threads);
    runs = std::max(1, runs);
    const std::optional<Encoding> encoding = plainEncoding(bytes);
    if (!encoding || !plainBytes(bytes, *encoding, threads))
        return false;
    // pugixml parses a copy in place: copied in parts at the same time, the
    // new pages faulted in by all threads.
    QByteArray buffer = copyOf(bytes, threads);
    const bool declared = bytes.startsWith("<?xml");
    Pieces pieces;
    Walk walk(*encoding, threads, &pieces.spliced);
    bool walked = false;
    if (threads > 1) {
        if (pieces.parse(buffer, threads))
            walked = walk.run(pieces.outer, declared);
        if (!pieces.spliced.found && pieces.touched) {
            // A cut lay elsewhere than between two of the document element's
            // children; the fragments' parse changed the copy.
            buffer = copyOf(bytes, threads);
        }
    }
    pugi::xml_document whole;
    const pugi::xml_document *doc = &pieces.outer;
    if (!pieces.spliced.found) {
        pieces.clear();
        walk = Walk(*encoding, threads);
        if (!whole.load_buffer_inplace(buffer.data(), size_t(buffer.size()), parseOptions,
                                       pugi::encoding_utf8))
            return false;
        walked = walk.run(whole, declared);
        doc = &whole;
    }
    if (!walked || !plainOutside(bytes, doc->document_element().name()))
        return false;
    // The rows, wherever in the document they lie, are cut into runs of the
    // same size.
    std::vector<size_t> checkedStarts{0};
    for (const std::vector<RowNodes> &checked : walk.rows)
        checkedStarts.push_back(checkedStarts.back() + checked.size());
    const size_t n = checkedStarts.back();
    const auto decodeRun = [&](int run) {
        const size_t first = n * size_t(run) / size_t(runs);
        const size_t last = n * size_t(run + 1) / size_t(runs);
        size_t checked = size_t(std::upper_bound(checkedStarts.begin(), checkedStarts.end(), first)
                                - checkedStarts.begin() - 1);
        for (size_t i = first; i < last; ++i) {
            while (i >= checkedStarts[checked + 1])
                ++checked;
            const RowNodes &nodes = walk.rows[checked][i - checkedStarts[checked]];
            WordRow row;
            fillCell(row, nodes.first, WordRow::Slovak, *encoding);
            fillCell(row, nodes.second, WordRow::English, *encoding);
            onRow(run, std::move(row));
        }
    };
    if (runDone)
        runInOrder(runs, threads > 1 ? threads : 0, decodeRun, runDone);
    else
        runParts(runs, decodeRun);
    return true;
}

} // namespace

bool scanWellFormed(const QByteArray &bytes, int parts,
                    const std::function<void(int part, WordRow &&row)> &onRow)
{
    return scan(bytes, parts, parts, onRow, {});
}

bool scanWellFormedInOrder(const QByteArray &bytes, int threads, int runs,
                           const std::function<void(int run, WordRow &&row)> &onRow,
                           const std::function<bool(int run)> &runDone)
{
    return scan(bytes, threads, runs, onRow, runDone);
}

std::optional<QList<WordRow>> readWellFormed(const QByteArray &bytes)
{
    QList<WordRow> rows;
    if (!scanWellFormed(bytes, 1, [&rows](int, WordRow &&row) { rows.append(std::move(row)); }))
        return std::nullopt;
    return rows;
}

} // namespace wordlist
