// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bench/listgen.h"

#include <QRandomGenerator>

namespace bench {

namespace {

// Makes input for the benchmarks: rows of invented words, XML text for such rows, and XML
// documents inflated in one chosen way. Rows grow from the syllable tables through word() and
// phrase(), and sound names are derived from the finished phrase. writeForeignList() passes the
// cells through appendElement() and escaped(). The only changing state is the random generator,
// local to generateRows() and handed down by reference, so the order of draws decides the result.
const char *const slovakSyllables[] = {
        "ča", "ko", "vá", "ľu", "ťa", "dž", "mä", "ro", "ne", "sk", "ý",  "ži", "šť",
        "ná", "po", "do", "ri", "ja", "ôl", "ňa", "tí", "la", "ze", "mi", "bo", "ho",
        "va", "ch", "dú", "če", "ké", "rá", "ľa", "pi", "se", "zá", "kr", "st", "vy",
        "ob", "ú",  "ďa", "ĺž", "ŕ",  "sa", "te", "né", "ka", "lo", "mo",
};
const char *const englishSyllables[] = {
        "ho",   "use",   "ca",  "tle", "wa",  "ter", "bri", "dge", "mo",  "un",
        "tain", "ri",    "ver", "ap",  "ple", "win", "dow", "gar", "den", "sto",
        "ne",   "light", "ing", "er",  "pen", "cil", "ta",  "ble", "cha", "ir",
        "book", "sh",    "elf", "for", "est", "ro",  "ad",
};

QString word(QRandomGenerator &rng, const char *const *syllables, int n, int minSyl, int maxSyl)
{
    QString w;
    // Both limits are included: bounded() leaves out its upper end, hence the + 1.
    const int count = rng.bounded(minSyl, maxSyl + 1);
    for (int i = 0; i < count; ++i)
        w += QString::fromUtf8(syllables[rng.bounded(n)]);
    return w;
}

QString phrase(QRandomGenerator &rng, const char *const *syllables, int n)
{
    QString p = word(rng, syllables, n, 1, 4);
    // One cell in eight holds two or three words.
    if (rng.bounded(8) == 0) {
        // Gives 1 or 2, as 3 is left out; with the first word that makes two or three.
        const int more = rng.bounded(1, 3);
        for (int i = 0; i < more; ++i)
            p += QLatin1Char(' ') + word(rng, syllables, n, 1, 3);
    }
    // p[0] exists because word() was asked for at least one syllable.
    if (rng.bounded(4) == 0)
        p[0] = p[0].toUpper();
    return p;
}

// Lower case, with underscores for spaces: "Ko ne" becomes "ko_ne.wav".
QString soundName(const QString &text)
{
    QString name = text.toLower();
    name.replace(QLatin1Char(' '), QLatin1Char('_'));
    return name + QStringLiteral(".wav");
}

// Double quotes must stay escaped inside an attribute, which they would end; element text gets
// them back. An entity spelled out in the text already has its ampersand escaped by then, so the
// replacement does not match it.
QString escaped(const QString &text, bool attribute)
{
    QString out = text.toHtmlEscaped();
    if (!attribute)
        out.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    return out;
}

// A missing text still gives an empty element, while a missing sound leaves out the whole
// attribute.
void appendElement(QByteArray &out, const char *tag, const std::optional<QString> &text,
                   const std::optional<QString> &sound)
{
    out += "    <";
    out += tag;
    if (sound)
        out += " soundFile=\"" + escaped(*sound, true).toUtf8() + '"';
    out += '>' + escaped(text.value_or(QString()), false).toUtf8() + "</" + tag + ">\n";
}

} // namespace

QByteArray writeForeignList(const QList<wordlist::WordRow> &rows)
{
    using wordlist::WordRow;
    QByteArray out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE dictionary>\n"
                     "<dictionary>\n";
    for (const WordRow &row : rows) {
        out += "  <words>\n";
        appendElement(out, "sk", row.cells[WordRow::Slovak], row.cells[WordRow::SlovakSound]);
        appendElement(out, "en", row.cells[WordRow::English], row.cells[WordRow::EnglishSound]);
        out += "  </words>\n";
    }
    out += "</dictionary>\n";
    return out;
}

QList<wordlist::WordRow> generateRows(int count, quint32 seed)
{
    using wordlist::WordRow;
    QRandomGenerator rng(seed);
    const int nSk = int(std::size(slovakSyllables));
    const int nEn = int(std::size(englishSyllables));
    QList<WordRow> rows;
    rows.reserve(count);
    for (int r = 0; r < count; ++r) {
        WordRow row;
        // Adding or reordering draws shifts the later ones and so gives a different list for the
        // same seed.
        const QString sk = phrase(rng, slovakSyllables, nSk);
        const QString en = phrase(rng, englishSyllables, nEn);
        row.cells[WordRow::Slovak] = sk;
        row.cells[WordRow::English] = en;
        if (rng.bounded(2))
            row.cells[WordRow::SlovakSound] = soundName(sk);
        if (rng.bounded(2))
            row.cells[WordRow::EnglishSound] = soundName(en);
        rows.append(std::move(row));
    }
    return rows;
}

// Any kind other than "nesting" and "namespaces" gets the plain attributes.
QByteArray hostileList(const QString &kind, int count)
{
    QByteArray inside;
    if (kind == u"nesting") {
        inside = QByteArray("<words><sk>").repeated(count) + QByteArray(100 * 1024, 'x')
                 + QByteArray("</sk></words>").repeated(count);
    } else {
        QByteArray attributes;
        for (int i = 0; i < count; ++i) {
            // The number keeps names distinct, since XML forbids repeating an attribute on an
            // element. For i = 2 this adds a2='1', or xmlns:p2='urn:2' with p2:a='1'. The URIs
            // must differ too, or the prefixed attributes would all count as one name.
            const QByteArray n = QByteArray::number(i);
            attributes += kind == u"namespaces"
                                  ? " xmlns:p" + n + "='urn:" + n + "' p" + n + ":a='1'"
                                  : " a" + n + "='1'";
        }
        inside = "<words" + attributes + "><sk>a</sk><en>b</en></words>";
    }
    return "<?xml version='1.0'?>\n<dictionary>" + inside + "</dictionary>\n";
}

} // namespace bench
