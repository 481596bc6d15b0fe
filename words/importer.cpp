// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "words/importer.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "audio/sounddecoder.h"
#include "wordlist/soundfile.h"
#include "wordlist/soundname.h"
#include "words/ankinotes.h"
#include "words/ankitext.h"
#include "words/answertexts.h"
#include "words/apkg.h"
#include "words/csvimport.h"
#include "words/delimited.h"
#include "words/importsupport.h"
#include "words/kvtml.h"
#include "words/liststore.h"
#include "words/soundsources.h"

using wordlist::WordRow;

namespace words {

namespace {

// The rows of one file, or its error.
SourceFile readSource(const QString &file, const QString &kind, const ImportOptions &options,
                      std::vector<std::unique_ptr<QTemporaryDir>> &unpacked)
{
    QString mediaDir = options.mediaDir;
    // Only Anki text without a given sound directory gets this default: a folder beside the file,
    // named by mediaFolderName and taken only if it exists. A directory set in the options wins,
    // and the other formats keep whatever the options say, even if empty.
    if (mediaDir.isEmpty() && kind == u"anki") {
        const QFileInfo info(file);
        const QString beside = info.absolutePath() + u'/' + mediaFolderName(info);
        if (QFileInfo(beside).isDir())
            mediaDir = beside;
    }
    SourceFile source;
    // Sounds are read only from where the file's own belong.
    QStringList soundDirs{QFileInfo(file).absolutePath(), mediaDir};
    if (kind == u"csv" || kind == u"tsv") {
        CsvOptions csv;
        // A separator given in the options wins for both kinds. Without one, tsv is fixed to a
        // tab, while csv passes the null on so that the reader finds the separator itself.
        csv.separator =
                options.separator.isNull() && kind == u"tsv" ? QChar(u'\t') : options.separator;
        csv.encoding = inputEncodingFor(options.inputEncoding).value_or(InputEncoding::Utf8);
        csv.columns = options.columns;
        csv.mediaDir = mediaDir;
        source = readCsvFile(file, csv);
    } else if (kind == u"kvtml") {
        source = readKvtmlFile(file, options.columns, options.lesson);
    } else if (kind == u"anki") {
        source = readAnkiTextFile(file, options.columns, mediaDir);
    } else {
        // This branch takes "apkg" and any other kind not named above. The temporary directory
        // goes into the caller's vector because QTemporaryDir deletes its folder when destroyed,
        // and the rows' sound paths point into it until placeSound has copied them.
        unpacked.push_back(std::make_unique<QTemporaryDir>());
        source = readApkgFile(file, {options.columns, options.deck, options.notetype},
                              unpacked.back()->path());
        // This replaces the directories set above: a package's sounds may come only from its own
        // unpacked folder, not from beside the package or from the media directory.
        soundDirs = QStringList{unpacked.back()->path()};
    }
    // Filtering here, after the branches meet, holds every format to the same rule about where
    // sounds may lie.
    keepReadableSounds(source, soundDirs);
    return source;
}

// The history of a file's rows, by their texts as the list will hold them.
void takeHistory(const SourceFile &source, ImportResult &result)
{
    // A review or grade names its row by index into source.rows, so this works only while the rows
    // still hold their texts. The texts get the same answerableText treatment as the rows in
    // readSources, or the two would not match in keepHistoryOfRows.
    const auto texts = [&source](qsizetype row) {
        const SourceRow &r = source.rows[row];
        return std::pair{answerableText(r.slovak), answerableText(r.english)};
    };
    for (const SourceReview &review : source.reviews) {
        auto [sk, en] = texts(review.row);
        result.reviews << ImportedReview{std::move(sk), std::move(en), review};
    }
    for (const SourceGrade &grade : source.grades) {
        auto [sk, en] = texts(grade.row);
        result.grades << ImportedGrade{std::move(sk), std::move(en), grade};
    }
}

// Keeps the history of the rows the list holds.
void keepHistoryOfRows(ImportResult &result)
{
    if (result.reviews.isEmpty() && result.grades.isEmpty())
        return;
    // The pair of both texts identifies a row, as in acceptRows. Since result.rows holds the
    // earlier rows as well as the new ones, the history of a row skipped as a duplicate is kept,
    // while that of an empty or unwritable row normally finds no match and goes.
    QSet<std::pair<QString, QString>> held;
    held.reserve(result.rows.size());
    for (const WordRow &row : std::as_const(result.rows))
        held.insert({cellText(row, WordRow::Slovak), cellText(row, WordRow::English)});
    result.reviews.removeIf([&held](const ImportedReview &r) {
        return !held.contains({r.slovak, r.english});
    });
    result.grades.removeIf([&held](const ImportedGrade &g) {
        return !held.contains({g.slovak, g.english});
    });
}

// Every file's rows, or false with the result's outcome and error set.
bool readSources(const QStringList &files, const ImportOptions &options, ImportResult &result,
                 QList<SourceRow> &incoming, std::vector<std::unique_ptr<QTemporaryDir>> &unpacked)
{
    // The first file that fails ends the loop, and the caller then returns without looking at the
    // rows gathered so far. On success the rows stand in the order of the files, which decides
    // which of two equal rows is the one that comes in.
    for (const QString &file : files) {
        const QString kind = options.format.isEmpty() ? formatFor(file) : options.format;
        if (kind.isEmpty()) {
            result.outcome = ImportResult::UnknownFormat;
            result.error = QStringLiteral("%1: cannot tell the format from the name; give --format")
                                   .arg(file);
            return false;
        }
        if (!QFileInfo(file).isFile()) {
            result.outcome = ImportResult::Missing;
            result.error = QStringLiteral("%1: no such file").arg(file);
            return false;
        }
        SourceFile source = readSource(file, kind, options, unpacked);
        // Warnings and counts are taken over before the error is looked at, so a file that fails
        // still leaves its remarks in the result.
        result.problems += source.warnings;
        result.cloze += source.cloze;
        result.badRows += source.badRows;
        result.badReviews += source.badReviews;
        result.otherGrades += source.otherGrades;
        if (!source.error.isEmpty()) {
            result.outcome = ImportResult::Unreadable;
            result.error = source.error;
            return false;
        }
        // A word with white space at an end could never be answered.
        incoming.reserve(incoming.size() + source.rows.size());
        // This must come before the loop below, which moves the texts out of source.rows;
        // afterwards the row indexes would lead to emptied strings.
        takeHistory(source, result);
        for (SourceRow &row : source.rows) {
            row.slovak = answerableText(row.slovak);
            row.english = answerableText(row.english);
            incoming << std::move(row);
        }
    }
    return true;
}

// An empty text counts as blank too, since all_of is true for an empty range.
bool isBlank(const QString &text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isSpace(); });
}

// Gives codes such as "U+0001, U+001F": at least four hexadecimal digits, padded with zeros. The
// loop goes over UTF-16 units, so a character outside the basic plane would show as its two
// surrogates.
QString characterCodes(const QString &characters)
{
    QStringList codes;
    for (const QChar c : characters)
        codes << QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
    return codes.join(QStringLiteral(", "));
}

// The characters of a row's words and sound names that the list's encoding
// cannot hold, each once.
QString unencodableOf(const SourceRow &row, wordlist::Encoding encoding)
{
    QString found;
    const auto add = [&](const QString &text) {
        const QString missing = unencodable(text, encoding);
        for (const QChar c : missing) {
            if (!found.contains(c))
                found += c;
        }
    };
    add(row.slovak);
    add(row.english);
    // The list file holds the sound's name and not its source path, so only the name has to fit
    // the encoding. Pointers spare copying the two strings.
    for (const QString *sound : {&row.slovakSound, &row.englishSound}) {
        if (!sound->isEmpty())
            add(wordlist::soundNameFor(*sound));
    }
    return found;
}

// The rows that come in: not empty, not there yet, writable; false with the
// result's outcome and error set when the list's encoding cannot hold them
// or when rows were left out and none is good.
bool acceptRows(QList<SourceRow> &&incoming, const ImportOptions &options, ImportResult &result,
                QList<SourceRow> &accepted)
{
    // An encoding name that is not recognised is treated as UTF-8.
    const wordlist::Encoding encoding =
            wordlist::encodingForName(options.encodingName).value_or(wordlist::Encoding::Utf8);
    QSet<std::pair<QString, QString>> known; // the Slovak and English texts
    // Starts with the texts of the list's rows and grows with each writable incoming row, so one
    // lookup finds both rows the list has and rows the files bring twice.
    known.reserve(result.rows.size() + incoming.size());
    for (const WordRow &row : result.rows)
        known.insert({cellText(row, WordRow::Slovak), cellText(row, WordRow::English)});
    accepted.reserve(incoming.size());
    QStringList encodingProblems;
    for (SourceRow &row : incoming) {
        // Only a row with both sides blank is dropped as empty; one with a single blank side goes
        // on to the other checks.
        if (isBlank(row.slovak) && isBlank(row.english)) {
            ++result.empty;
            continue;
        }
        // Checked before the duplicates, so an unwritable row never enters `known` and each repeat
        // of it is counted and reported as unwritable again.
        const QString bad = notXmlCharacters(row.slovak) + notXmlCharacters(row.english);
        if (!bad.isEmpty()) {
            result.problems << QStringLiteral("%1: left out, it holds characters a list file "
                                              "cannot hold (%2)")
                                       .arg(row.origin, characterCodes(bad));
            ++result.unwritable;
            continue;
        }
        // An unchanged size after the insert means the pair was there already. With pes/dog in the
        // list and files bringing pes/dog, then kôň/horse twice, the first and third rows count as
        // duplicates and one row is accepted.
        const qsizetype before = known.size();
        known.insert({row.slovak, row.english});
        if (known.size() == before) {
            ++result.duplicates;
            continue;
        }
        // A row that does not fit the encoding is still put into `accepted`; the loop goes on so
        // that the error can name every such row at once. The whole import is refused below, so
        // none of them reaches the list.
        const QString missing = unencodableOf(row, encoding);
        if (!missing.isEmpty())
            encodingProblems << QStringLiteral("  %1 (%2 / %3): %4")
                                        .arg(row.origin, quoted(row.slovak), quoted(row.english),
                                             missing);
        accepted << std::move(row);
    }
    // Finding nothing new is not a failure by itself: three duplicates alone end as Done with no
    // row added, but three duplicates and one unreadable row end here. Rows with encoding problems
    // are in `accepted`, so this return cannot hide them.
    if (accepted.isEmpty() && result.badRows + result.unwritable > 0) {
        result.outcome = ImportResult::NothingGood;
        result.error = QStringLiteral("no row could be read");
        return false;
    }
    if (encodingProblems.isEmpty())
        return true;
    result.outcome = ImportResult::Unencodable;
    result.error = QStringLiteral("the list is written in %1, which cannot hold characters of "
                                  "these rows:")
                           .arg(options.encodingName);
    for (const QString &line : encodingProblems)
        result.error += u'\n' + line;
    return false;
}

// Copies one sound into the sound directory and names it in `cell`; a sound
// that cannot come leaves the cell empty and says why.
void placeSound(const SourceRow &row, const QString &source, const QString &soundDir,
                ImportResult &result, std::optional<QString> &cell)
{
    // A row without a sound leaves the cell unset and adds no remark.
    if (source.isEmpty())
        return;
    const QString name = wordlist::soundNameFor(source);
    if (!QFileInfo(source).isFile()) {
        result.problems << QStringLiteral("%1: the sound %2 is not there; the row comes without it")
                                   .arg(row.origin, source);
        return;
    }
    if (!isBareSoundName(name) || name.isEmpty()) {
        result.problems << QStringLiteral("%1: the sound name %2 cannot be used; the row comes "
                                          "without it")
                                   .arg(row.origin, quoted(name));
        return;
    }
    // Only a sound the player can decode comes in.
    if (const QString problem = audio::playProblem(source); !problem.isEmpty()) {
        result.problems << QStringLiteral("%1: the sound %2 does not play (it %3); the row "
                                          "comes without it")
                                   .arg(row.origin, quoted(name), problem);
        return;
    }
    // The directory is made only once a sound has passed the checks above, so an import without
    // usable sounds does not create it.
    QDir().mkpath(soundDir);
    // The name is joined on directly, which is why soundDir has to end in "/".
    const QString target = soundDir + name;
    // A file already in the directory is never overwritten, since other rows may name it. When two
    // new rows share one sound, the first copies it and the second finds the same contents, so
    // soundsCopied goes up by one and both cells get the name.
    if (QFileInfo::exists(target)) {
        if (!sameContents(source, target))
            result.problems << QStringLiteral("%1: a different %2 is already in the sound "
                                              "directory; it stays, and the row names it")
                                       .arg(row.origin, name);
    } else if (wordlist::copyIntoSoundDir(source, soundDir)) {
        ++result.soundsCopied;
    } else {
        result.problems << QStringLiteral("%1: cannot copy the sound %2; the row comes without it")
                                   .arg(row.origin, source);
        return;
    }
    cell = name;
}

} // namespace

// With duplicates at 3 and cloze at 2 this gives "; skipped 3 already in the list, 2 cloze notes".
// The leading "; " lets it follow directly on another text.
QString ImportResult::skippedText() const
{
    QStringList skipped;
    if (duplicates)
        skipped << QStringLiteral("%1 already in the list").arg(duplicates);
    if (empty)
        skipped << QStringLiteral("%1 empty").arg(empty);
    if (unwritable)
        skipped << QStringLiteral("%1 with characters a list cannot hold").arg(unwritable);
    if (badRows)
        skipped << QStringLiteral("%1 that cannot be read").arg(badRows);
    if (cloze)
        skipped << QStringLiteral("%1 cloze notes").arg(cloze);
    return skipped.isEmpty() ? QString()
                             : QStringLiteral("; skipped ") + skipped.join(QStringLiteral(", "));
}

ImportResult importRows(const QStringList &files, const ImportOptions &options,
                        const QList<WordRow> &current)
{
    // The result starts with the current rows, and both early returns come before anything is
    // appended or copied, so a failure hands the list back unchanged.
    ImportResult result;
    result.rows = current;
    // Every file is read before anything is written.
    std::vector<std::unique_ptr<QTemporaryDir>> unpacked;
    QList<SourceRow> incoming;
    if (!readSources(files, options, result, incoming, unpacked))
        return result;
    QList<SourceRow> accepted;
    if (!acceptRows(std::move(incoming), options, result, accepted))
        return result;
    // The sounds go in first: a list that is saved names only files that are there.
    for (const SourceRow &row : accepted) {
        // The sound cells stay unset unless placeSound fills them; a sound that cannot come costs
        // the row its sound, not its place in the list.
        WordRow r;
        r.cells[WordRow::Slovak] = row.slovak;
        r.cells[WordRow::English] = row.english;
        placeSound(row, row.slovakSound, options.soundDir, result, r.cells[WordRow::SlovakSound]);
        placeSound(row, row.englishSound, options.soundDir, result, r.cells[WordRow::EnglishSound]);
        result.rows << r;
    }
    result.added = int(accepted.size());
    // Has to run after the new rows are appended, or their own reviews and grades would be dropped
    // as belonging to no row.
    keepHistoryOfRows(result);
    return result;
}

} // namespace words
