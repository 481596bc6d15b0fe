// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// trenivo-words export: the list written as KVTML, Anki text, CSV or TSV with its sounds.

#include <QDir>
#include <QFile>
#include <QDateTime>
#include <QFileInfo>

#include <optional>

#include "training/reviewhistory.h"
#include "training/reviewlog.h"
#include "wordlist/soundname.h"
#include "words/ankitext.h"
#include "words/commandsupport.h"
#include "words/delimited.h"
#include "words/kvtml.h"
#include "words/leitner.h"
#include "words/textfile.h"

using wordlist::WordRow;

namespace words {

namespace {

// Writes the stored word list to a file in one of four formats and copies the sounds it refers to
// into a folder beside it. exportList settles the options and the format first, then reads the
// list and builds one ExportRow per stored row, with MediaCopy turning each sound cell into a
// reference. exportBytes makes the whole file in memory from those rows, and one write at the end
// puts it on disk. The history is read just for KVTML and for CSV with progress columns, whose
// four names stand here in the order progressColumns fills them.
QStringList progressHeader()
{
    return {QStringLiteral("sk>en due"), QStringLiteral("sk>en stability"),
            QStringLiteral("en>sk due"), QStringLiteral("en>sk stability")};
}

// For each row: in each direction the local date on which it is due and its
// stability in days, both empty for a word never reviewed.
QList<QStringList> progressColumns(const Context &context, const StoredList &list)
{
    using namespace training;
    const ReviewHistory history = ReviewHistory::readFile(reviewFileFor(context.paths.file));
    if (history.skippedLines() > 0)
        complain(QStringLiteral("%1 lines of the history skipped").arg(history.skippedLines()));
    QList<QStringList> columns;
    columns.reserve(list.rows.size());
    // One entry goes in for each stored row, in list order, because writeCsv pairs the extra
    // columns with the export rows by position.
    for (const WordRow &row : list.rows) {
        const QString sk = cellText(row, WordRow::Slovak);
        const QString en = cellText(row, WordRow::English);
        QStringList fields;
        // The order of directions has to match progressHeader: two fields for sk>en, then two for
        // en>sk.
        for (const Direction d : {Direction::SkToEn, Direction::EnToSk}) {
            // The history is looked up by the two texts, not by row number. A word seen only from
            // Slovak gets a date, a number and two empty fields, so the columns stay aligned.
            const WordMemory *m = history.find(d, sk, en);
            if (!m) {
                fields << QString() << QString();
                continue;
            }
            // The history's clock turns the day number into the moment that day starts, and
            // QDateTime reads it in local time, which gives the calendar date.
            const QDate due =
                    QDateTime::fromMSecsSinceEpoch(history.clock().startOfDay(m->dueDay)).date();
            fields << due.toString(Qt::ISODate) << QString::number(m->state.stability, 'f', 2);
        }
        columns << fields;
    }
    return columns;
}

// The sounds copied into the folder beside the written file.
struct MediaCopy
{
    QString soundDir;
    // Has to end with a slash, since copy appends the sound's name to it directly.
    QString mediaDir;
    QString prefix; // what the written file puts before a sound's name
    // Counts references handed out: two rows naming one sound add 2, and a file that was already
    // there counts too.
    int copied = 0;

    // The reference to a row's sound in the written file; empty when it has none.
    QString copy(int row, const std::optional<QString> &cell)
    {
        if (!cell || cell->isEmpty())
            return QString();
        const QString source = soundPathForCell(soundDir, *cell);
        if (source.isEmpty() || !QFileInfo(source).isFile()) {
            complain(QStringLiteral("row %1: the sound %2 is not in the sound directory; left "
                                    "out")
                             .arg(row)
                             .arg(quoted(*cell)));
            return QString();
        }
        const QString target = mediaDir + *cell;
        // An identical file from an earlier export is left alone. A different one is removed first
        // because QFile::copy does not overwrite.
        if (!QFileInfo::exists(target) || !sameContents(source, target)) {
            // Made when there is something to copy, so exporting a list without sounds leaves no
            // empty folder behind.
            QDir().mkpath(mediaDir);
            QFile::remove(target);
            if (!QFile::copy(source, target)) {
                complain(QStringLiteral("cannot copy %1 to %2").arg(source, mediaDir));
                // A failed copy leaves the cell empty rather than ending the export, so the file
                // does not name a sound that was not copied.
                return QString();
            }
        }
        ++copied;
        return prefix + *cell;
    }
};

// The format `--format` names or OUT's extension tells; empty after saying
// why there is none.
QString chosenFormat(const QCommandLineParser &parser, const QCommandLineOption &format,
                     const QString &outPath)
{
    // The option wins over the extension, and its case does not matter: --format CSV with out.txt
    // gives csv.
    const QString kind = parser.isSet(format) ? parser.value(format).toLower() : formatFor(outPath);
    if (kind.isEmpty() && !parser.isSet(format)) {
        complain(QStringLiteral("%1: cannot tell the format from the name; give --format")
                         .arg(outPath));
        return QString();
    }
    // formatFor can also recognise kinds that are imported but not exported, so the name is
    // checked again here. An empty --format value ends up here too.
    if (kind != u"kvtml" && kind != u"anki" && kind != u"csv" && kind != u"tsv") {
        complain(QStringLiteral("export writes kvtml, anki, csv or tsv, not \"%1\"").arg(kind));
        return QString();
    }
    return kind;
}

// The file's bytes in the format `kind`; a CSV file with the progress
// columns when `withProgress`.
QByteArray exportBytes(const Context &context, const QString &kind, QList<ExportRow> &rows,
                       const QString &title, const StoredList &list, bool withProgress)
{
    if (kind == u"kvtml") {
        // KVTML keeps each direction's Leitner box.
        addGrades(rows,
                  training::ReviewHistory::readFile(training::reviewFileFor(context.paths.file)));
        return writeKvtml(rows, title);
    }
    if (kind == u"anki")
        return writeAnkiText(rows, context.kind == ListKind::Grammar ? QStringLiteral("grammar")
                                                                     : QStringLiteral("words"));
    // exportList has already refused progress columns for other formats, so the comma can be fixed
    // here.
    if (withProgress)
        return writeCsv(rows, QChar(u','), progressHeader(), progressColumns(context, list));
    return writeCsv(rows, kind == u"csv" ? QChar(u',') : QChar(u'\t'));
}

} // namespace

int exportList(Context context, const QStringList &arguments)
{
    CommandParser cmd(QStringLiteral("export"),
                      QStringLiteral("Writes the list to OUT with its sounds, which are copied "
                                     "into the folder OUT_media beside it (OUT without its "
                                     "extension)."),
                      QStringLiteral("OUT"));
    const QCommandLineOption format(QStringLiteral("format"),
                                    QStringLiteral("kvtml, anki (Anki's text import), csv or "
                                                   "tsv. By default from OUT's extension."),
                                    QStringLiteral("format"));
    const QCommandLineOption withProgress(
            QStringLiteral("with-progress"),
            QStringLiteral("CSV only: adds the columns \"sk>en due\", \"sk>en stability\", "
                           "\"en>sk due\" and \"en>sk stability\" from the review history "
                           "(the local date due, the stability in days; empty for a word never "
                           "reviewed)."));
    cmd.parser.addOptions({format, withProgress});
    cmd.parser.addPositionalArgument(QStringLiteral("OUT"), QStringLiteral("The file to write."));
    int status = Success;
    if (!cmd.parse(arguments, context, status))
        return status;
    if (cmd.parser.positionalArguments().size() != 1) {
        complain(QStringLiteral("export needs one OUT file"));
        return UsageError;
    }
    const QString outPath =
            QFileInfo(cmd.parser.positionalArguments().constFirst()).absoluteFilePath();
    const QString kind = chosenFormat(cmd.parser, format, outPath);
    if (kind.isEmpty())
        return UsageError;
    // Tested against the settled format, so out.csv needs no --format for it.
    if (cmd.parser.isSet(withProgress) && kind != u"csv") {
        complain(QStringLiteral("--with-progress writes CSV only, not %1").arg(kind));
        return UsageError;
    }

    StoredList list;
    if (!readList(context, list))
        return Failure;

    const QFileInfo outInfo(outPath);
    const QString folder = mediaFolderName(outInfo);
    // For /tmp/list.csv the sounds go to /tmp/list_media/ and a cell pes.mp3 is written as
    // list_media/pes.mp3; Anki text gets the bare pes.mp3, as Anki refers to media by name alone.
    MediaCopy media{context.paths.soundDir, outInfo.absolutePath() + u'/' + folder + u'/',
                    kind == u"anki" ? QString() : folder + u'/'};
    const auto exportSound = [&media](int row, const std::optional<QString> &cell) {
        return media.copy(row, cell);
    };

    QList<ExportRow> rows;
    for (qsizetype r = 0; r < list.rows.size(); ++r) {
        const WordRow &row = list.rows[r];
        // Building a row also copies its sounds, because the reference depends on whether the copy
        // worked. Rows count from 1 in messages, and the last member starts empty.
        rows << ExportRow{cellText(row, WordRow::Slovak),
                          cellText(row, WordRow::English),
                          exportSound(int(r + 1), row.cells[WordRow::SlovakSound]),
                          exportSound(int(r + 1), row.cells[WordRow::EnglishSound]),
                          {}};
    }
    const QByteArray bytes = exportBytes(context, kind, rows, outInfo.completeBaseName(), list,
                                         cmd.parser.isSet(withProgress));
    QString error;
    if (!writeWholeFile(outPath, bytes, error)) {
        complain(error);
        return Failure;
    }
    say(QStringLiteral("exported %1 rows of %2 to %3, %4 sounds in %5")
                .arg(list.rows.size())
                .arg(context.listName(), outInfo.fileName())
                .arg(media.copied)
                .arg(folder));
    return Success;
}

} // namespace words
