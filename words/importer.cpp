// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "words/importer.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <vector>

#include "wordlist/soundfile.h"
#include "wordlist/soundname.h"
#include "words/ankitext.h"
#include "words/answertexts.h"
#include "words/apkg.h"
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
        source = readCsvFile(file, kind == u"csv" ? QChar(u',') : QChar(u'\t'), options.columns,
                             mediaDir);
    } else if (kind == u"kvtml") {
        source = readKvtmlFile(file, options.columns, options.lesson);
    } else if (kind == u"anki") {
        source = readAnkiTextFile(file, options.columns, mediaDir);
    } else {
        unpacked.push_back(std::make_unique<QTemporaryDir>());
        source = readApkgFile(file, options.columns, unpacked.back()->path());
        soundDirs = QStringList{unpacked.back()->path()};
    }
    keepReadableSounds(source, soundDirs);
    return source;
}

// Every file's rows, or false with the result's outcome and error set.
bool readSources(const QStringList &files, const ImportOptions &options, ImportResult &result,
                 QList<SourceRow> &incoming, std::vector<std::unique_ptr<QTemporaryDir>> &unpacked)
{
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
        const SourceFile source = readSource(file, kind, options, unpacked);
        result.problems += source.warnings;
        if (!source.error.isEmpty()) {
            result.outcome = ImportResult::Unreadable;
            result.error = source.error;
            return false;
        }
        // A word with white space at an end could never be answered.
        for (SourceRow row : source.rows) {
            row.slovak = answerableText(row.slovak);
            row.english = answerableText(row.english);
            incoming << row;
        }
    }
    return true;
}

// The rows that come in: not empty, not there yet, writable; false with the
// result's outcome and error set when the list's encoding cannot hold them.
bool acceptRows(const QList<SourceRow> &incoming, const ImportOptions &options,
                ImportResult &result, QList<SourceRow> &accepted)
{
    QSet<QString> known;
    for (const WordRow &row : result.rows)
        known.insert(pairKey(cellText(row, WordRow::Slovak), cellText(row, WordRow::English)));
    QStringList encodingProblems;
    for (const SourceRow &row : incoming) {
        if (row.slovak.trimmed().isEmpty() && row.english.trimmed().isEmpty()) {
            ++result.empty;
            continue;
        }
        const QString bad = notXmlCharacters(row.slovak + row.english);
        if (!bad.isEmpty()) {
            QStringList codes;
            for (const QChar c : bad)
                codes << QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
            result.problems << QStringLiteral("%1: left out, it holds characters a list file "
                                              "cannot hold (%2)")
                                       .arg(row.origin, codes.join(QStringLiteral(", ")));
            ++result.unwritable;
            continue;
        }
        const QString key = pairKey(row.slovak, row.english);
        if (known.contains(key)) {
            ++result.duplicates;
            continue;
        }
        known.insert(key);
        const QString sounds =
                wordlist::soundNameFor(row.slovakSound) + wordlist::soundNameFor(row.englishSound);
        const QString missing =
                unencodable(row.slovak + row.english + sounds, options.encodingName);
        if (!missing.isEmpty())
            encodingProblems << QStringLiteral("  %1 (%2 / %3): %4")
                                        .arg(row.origin, quoted(row.slovak), quoted(row.english),
                                             missing);
        accepted << row;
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
    QDir().mkpath(soundDir);
    const QString target = soundDir + name;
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

QString ImportResult::skippedText() const
{
    QStringList skipped;
    if (duplicates)
        skipped << QStringLiteral("%1 already in the list").arg(duplicates);
    if (empty)
        skipped << QStringLiteral("%1 empty").arg(empty);
    if (unwritable)
        skipped << QStringLiteral("%1 with characters a list cannot hold").arg(unwritable);
    return skipped.isEmpty() ? QString()
                             : QStringLiteral("; skipped ") + skipped.join(QStringLiteral(", "));
}

ImportResult importRows(const QStringList &files, const ImportOptions &options,
                        const QList<WordRow> &current)
{
    ImportResult result;
    result.rows = current;
    // Every file is read before anything is written.
    std::vector<std::unique_ptr<QTemporaryDir>> unpacked;
    QList<SourceRow> incoming;
    if (!readSources(files, options, result, incoming, unpacked))
        return result;
    QList<SourceRow> accepted;
    if (!acceptRows(incoming, options, result, accepted))
        return result;
    // The sounds go in first: a list that is saved names only files that are there.
    for (const SourceRow &row : accepted) {
        WordRow r;
        r.cells[WordRow::Slovak] = row.slovak;
        r.cells[WordRow::English] = row.english;
        placeSound(row, row.slovakSound, options.soundDir, result, r.cells[WordRow::SlovakSound]);
        placeSound(row, row.englishSound, options.soundDir, result, r.cells[WordRow::EnglishSound]);
        result.rows << r;
    }
    result.added = int(accepted.size());
    return result;
}

} // namespace words
