// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "words/importcore.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "wordlist/soundfile.h"
#include "wordlist/soundname.h"
#include "words/ankinotes.h"
#include "words/ankitext.h"
#include "words/apkg.h"
#include "words/commandsupport.h"
#include "words/csvimport.h"
#include "words/delimited.h"
#include "words/kvtml.h"

using wordlist::WordRow;

namespace words {

// Turns the named files into rows, sorts out the rows the list should not get, and copies the
// sounds of those that remain. importRows runs the steps: readAll collects the rows of all files
// through readImportFile, acceptedRows drops empty, unwritable and duplicate ones, and placeSound
// fills the sound cells. The order matters: no sound is copied until every file has been read and
// the list's encoding can hold each accepted row. Counts and messages gather in the outcome's
// summary on the way, and summaryLine puts the counts into one sentence.
SourceFile readImportFile(const QString &path, const ImportOptions &options,
                          const QString &unpackDir)
{
    const QString kind = options.format.isEmpty() ? formatFor(path) : options.format;
    QString mediaDir = options.mediaDir;
    // Exported Anki text names its sounds without a folder, so the folder that export puts beside
    // the file is looked for here; an exported CSV file names the folder in its cells and needs no
    // such search.
    if (mediaDir.isEmpty() && kind == u"anki") {
        const QFileInfo info(path);
        const QString beside = info.absolutePath() + u'/' + mediaFolderName(info);
        if (QFileInfo(beside).isDir())
            mediaDir = beside;
    }
    if (kind == u"csv" || kind == u"tsv") {
        CsvOptions csv;
        // A separator that was given wins even for TSV. For CSV without one the null character
        // goes on to readCsvFile.
        csv.separator =
                options.separator.isNull() && kind == u"tsv" ? QChar(u'\t') : options.separator;
        csv.encoding = inputEncodingFor(options.inputEncoding).value_or(InputEncoding::Utf8);
        csv.columns = options.columns;
        csv.mediaDir = mediaDir;
        return readCsvFile(path, csv);
    }
    if (kind == u"kvtml")
        return readKvtmlFile(path, options.columns, options.lesson);
    if (kind == u"anki")
        return readAnkiTextFile(path, options.columns, mediaDir);
    // Whatever is left counts as an Anki package, an empty kind included, so a caller has to rule
    // that out first, as readAll does.
    return readApkgFile(path, {options.columns, options.deck, options.notetype}, unpackDir);
}

namespace {

// The rows of all files, or the failure of the first that cannot be read.
bool readAll(const QStringList &files, const ImportOptions &options,
             std::vector<std::unique_ptr<QTemporaryDir>> &unpacked, QList<SourceRow> &incoming,
             ImportOutcome &outcome)
{
    for (const QString &file : files) {
        if ((options.format.isEmpty() ? formatFor(file) : options.format).isEmpty()) {
            outcome.failure = ImportFailure::UnknownFormat;
            outcome.error =
                    QStringLiteral("%1: cannot tell the format from the name; give --format")
                            .arg(file);
            return false;
        }
        if (!QFileInfo(file).isFile()) {
            outcome.failure = ImportFailure::Unreadable;
            outcome.error = QStringLiteral("%1: no such file").arg(file);
            return false;
        }
        // Each file gets a folder of its own, so equal names in two packages cannot collide. The
        // vector belongs to importRows because QTemporaryDir deletes its folder when destroyed,
        // and sounds may be copied from there later.
        unpacked.push_back(std::make_unique<QTemporaryDir>());
        SourceFile source = readImportFile(file, options, unpacked.back()->path());
        // Added before the error is looked at, so the warnings of a file that fails reach the
        // summary too.
        outcome.summary.problems += source.warnings;
        outcome.summary.cloze += source.cloze;
        outcome.summary.badRows += source.badRows;
        if (!source.error.isEmpty()) {
            outcome.failure = ImportFailure::Unreadable;
            outcome.error = source.error;
            return false;
        }
        incoming += source.rows;
    }
    return true;
}

// Gives the code of each UTF-16 unit in at least four digits: a bell character becomes U+0007.
// Such characters may be invisible, so a message shows them by number.
QString characterCodes(const QString &characters)
{
    QStringList codes;
    for (const QChar c : characters)
        codes << QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
    return codes.join(QStringLiteral(", "));
}

// True for an empty text as well, since all_of finds nothing that fails.
bool isBlank(const QString &text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isSpace(); });
}

// The characters of a row's words and sound names that the list's encoding
// cannot hold, each once.
QString unencodableOf(const SourceRow &row, wordlist::Encoding encoding)
{
    QString found;
    const auto add = [&](const QString &text) {
        for (const QChar c : unencodable(text, encoding)) {
            if (!found.contains(c))
                found += c;
        }
    };
    add(row.slovak);
    add(row.english);
    // Checked in the form the cell will hold, which soundNameFor gives, and not as the path the
    // sound comes from.
    for (const QString *sound : {&row.slovakSound, &row.englishSound}) {
        if (!sound->isEmpty())
            add(wordlist::soundNameFor(*sound));
    }
    return found;
}

// The rows that come in: neither empty, nor unwritable, nor already there.
QList<SourceRow> acceptedRows(const QList<WordRow> &existing, QList<SourceRow> &&incoming,
                              const QString &encodingName, ImportOutcome &outcome)
{
    ImportSummary &summary = outcome.summary;
    const wordlist::Encoding encoding =
            wordlist::encodingForName(encodingName).value_or(wordlist::Encoding::Utf8);
    // Starts with the list's own texts and takes in new rows as they pass, so a row repeated
    // within the files is a duplicate too. The texts are compared exactly: "Pes" and "pes" are two
    // rows.
    QSet<std::pair<QString, QString>> known; // the Slovak and English texts
    known.reserve(existing.size() + incoming.size());
    for (const WordRow &row : existing)
        known.insert({cellText(row, WordRow::Slovak), cellText(row, WordRow::English)});
    QList<SourceRow> accepted;
    accepted.reserve(incoming.size());
    for (SourceRow &row : incoming) {
        // One blank side is allowed; only a row without both words counts as empty.
        if (isBlank(row.slovak) && isBlank(row.english)) {
            ++summary.empty;
            continue;
        }
        const QString bad = notXmlCharacters(row.slovak) + notXmlCharacters(row.english);
        if (!bad.isEmpty()) {
            summary.problems << QStringLiteral("%1: left out, it holds characters a list file "
                                               "cannot hold (%2)")
                                        .arg(row.origin, characterCodes(bad));
            ++summary.unwritable;
            continue;
        }
        const qsizetype before = known.size();
        known.insert({row.slovak, row.english});
        // An unchanged size means the pair was there: 5 before and 5 after is a duplicate, 6 after
        // is a new row.
        if (known.size() == before) {
            ++summary.duplicates;
            continue;
        }
        const QString missing = unencodableOf(row, encoding);
        // The row is still accepted; importRows treats any entry in details as a failure of the
        // whole import, so that one message can list all such rows.
        if (!missing.isEmpty())
            outcome.details << QStringLiteral("  %1 (%2 / %3): %4")
                                       .arg(row.origin, quoted(row.slovak), quoted(row.english),
                                            missing);
        accepted << std::move(row);
    }
    return accepted;
}

// Copies a row's sound into the sound directory; the name its cell records,
// or nothing when the row comes without it.
std::optional<QString> placeSound(const SourceRow &row, const QString &source,
                                  const QString &soundDir, ImportSummary &summary)
{
    // A row that names no sound is normal and gets no message.
    if (source.isEmpty())
        return std::nullopt;
    const QString name = wordlist::soundNameFor(source);
    if (!QFileInfo(source).isFile()) {
        summary.problems << QStringLiteral("%1: the sound %2 is not there; the row comes "
                                           "without it")
                                    .arg(row.origin, source);
        return std::nullopt;
    }
    if (!isBareSoundName(name) || name.isEmpty()) {
        summary.problems << QStringLiteral("%1: the sound name %2 cannot be used; the row "
                                           "comes without it")
                                    .arg(row.origin, quoted(name));
        return std::nullopt;
    }
    QDir().mkpath(soundDir);
    // Joined without a slash, so the directory's path has to end with one.
    const QString target = soundDir + name;
    // A file that is already there is not replaced, since other rows may refer to it. Only a real
    // copy raises soundsCopied, so an identical file goes unreported.
    if (QFileInfo::exists(target)) {
        if (!sameContents(source, target))
            summary.problems << QStringLiteral("%1: a different %2 is already in the sound "
                                               "directory; it stays, and the row names it")
                                        .arg(row.origin, name);
    } else if (wordlist::copyIntoSoundDir(source, soundDir)) {
        ++summary.soundsCopied;
    } else {
        summary.problems << QStringLiteral("%1: cannot copy the sound %2; the row comes "
                                           "without it")
                                    .arg(row.origin, source);
        return std::nullopt;
    }
    return name;
}

} // namespace

ImportOutcome importRows(const QStringList &files, const ImportOptions &options,
                         const QList<WordRow> &existing, const ImportTarget &target)
{
    ImportOutcome outcome;
    // A failure in reading or encoding returns with the list's rows as they were, because new rows
    // are appended only after those checks.
    outcome.rows = existing;
    // Every file is read before anything is copied.
    std::vector<std::unique_ptr<QTemporaryDir>> unpacked;
    QList<SourceRow> incoming;
    if (!readAll(files, options, unpacked, incoming, outcome))
        return outcome;
    const QList<SourceRow> accepted =
            acceptedRows(existing, std::move(incoming), target.encodingName, outcome);
    if (!outcome.details.isEmpty()) {
        outcome.failure = ImportFailure::Unencodable;
        outcome.error = QStringLiteral("the list is written in %1, which cannot hold characters "
                                       "of these rows:")
                                .arg(target.encodingName);
        return outcome;
    }
    // The sounds go in first: a list that is saved names only files that are there.
    outcome.rows.reserve(existing.size() + accepted.size());
    for (const SourceRow &row : accepted) {
        WordRow r;
        r.cells[WordRow::Slovak] = row.slovak;
        r.cells[WordRow::English] = row.english;
        r.cells[WordRow::SlovakSound] =
                placeSound(row, row.slovakSound, target.soundDir, outcome.summary);
        r.cells[WordRow::EnglishSound] =
                placeSound(row, row.englishSound, target.soundDir, outcome.summary);
        outcome.rows << r;
    }
    outcome.summary.added = int(accepted.size());
    // Files with nothing but duplicates or empty rows are no failure: 3 duplicates and no bad row
    // give added 0 and success, while 2 unreadable rows and nothing else give NothingGood.
    if (accepted.isEmpty() && outcome.summary.badRows + outcome.summary.unwritable > 0) {
        outcome.failure = ImportFailure::NothingGood;
        outcome.error = QStringLiteral("no row could be read");
    }
    return outcome;
}

// Kinds with a count of 0 are left out. With 3 rows added, 2 sounds copied, 1 duplicate and 2
// empty rows the line ends in "2 sounds copied; skipped 1 already in the list, 2 empty".
QString summaryLine(const ImportSummary &summary, const QString &listName)
{
    QStringList skipped;
    if (summary.duplicates)
        skipped << QStringLiteral("%1 already in the list").arg(summary.duplicates);
    if (summary.empty)
        skipped << QStringLiteral("%1 empty").arg(summary.empty);
    if (summary.unwritable)
        skipped << QStringLiteral("%1 with characters a list cannot hold").arg(summary.unwritable);
    if (summary.badRows)
        skipped << QStringLiteral("%1 that cannot be read").arg(summary.badRows);
    if (summary.cloze)
        skipped << QStringLiteral("%1 cloze notes").arg(summary.cloze);
    return QStringLiteral("imported %1 rows into %2, %3 sounds copied%4")
            .arg(summary.added)
            .arg(listName)
            .arg(summary.soundsCopied)
            .arg(skipped.isEmpty()
                         ? QString()
                         : QStringLiteral("; skipped ") + skipped.join(QStringLiteral(", ")));
}

} // namespace words
