// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// trenivo-words export: the list written as KVTML, Anki text, CSV or TSV with its sounds.

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

#include "wordlist/soundname.h"
#include "words/ankitext.h"
#include "words/commandsupport.h"
#include "words/delimited.h"
#include "training/reviewhistory.h"
#include "words/kvtml.h"
#include "words/leitner.h"
#include "words/textfile.h"

using wordlist::WordRow;

namespace words {

namespace {

// The file's bytes in the format `kind`.
QByteArray exportBytes(const Context &context, const QString &kind, QList<ExportRow> &rows,
                       const QString &title)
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
    cmd.parser.addOption(format);
    cmd.parser.addPositionalArgument(QStringLiteral("OUT"), QStringLiteral("The file to write."));
    int status = Success;
    if (!cmd.parse(arguments, context, status))
        return status;
    if (cmd.parser.positionalArguments().size() != 1) {
        complain(QStringLiteral("export needs one OUT file"));
        return UsageError;
    }
    const QStringList positional = cmd.parser.positionalArguments();
    const QString outPath = QFileInfo(positional.constFirst()).absoluteFilePath();
    QString kind =
            cmd.parser.isSet(format) ? cmd.parser.value(format).toLower() : formatFor(outPath);
    if (kind.isEmpty() && !cmd.parser.isSet(format)) {
        complain(QStringLiteral("%1: cannot tell the format from the name; give --format")
                         .arg(outPath));
        return UsageError;
    }
    if (kind != u"kvtml" && kind != u"anki" && kind != u"csv" && kind != u"tsv") {
        complain(QStringLiteral("export writes kvtml, anki, csv or tsv, not \"%1\"").arg(kind));
        return UsageError;
    }

    StoredList list;
    if (!readList(context, list))
        return Failure;

    const QFileInfo outInfo(outPath);
    const QString folder = mediaFolderName(outInfo);
    const QString mediaDir = outInfo.absolutePath() + u'/' + folder + u'/';
    int copied = 0;
    // The reference to a row's sound in the written file; empty when it has none.
    const auto exportSound = [&](int row, const std::optional<QString> &cell) -> QString {
        if (!cell || cell->isEmpty())
            return QString();
        const QString source = soundPathForCell(context.paths.soundDir, *cell);
        if (source.isEmpty() || !QFileInfo(source).isFile()) {
            complain(QStringLiteral("row %1: the sound %2 is not in the sound directory; left "
                                    "out")
                             .arg(row)
                             .arg(quoted(*cell)));
            return QString();
        }
        const QString target = mediaDir + *cell;
        if (!QFileInfo::exists(target) || !sameContents(source, target)) {
            QDir().mkpath(mediaDir);
            QFile::remove(target);
            if (!QFile::copy(source, target)) {
                complain(QStringLiteral("cannot copy %1 to %2").arg(source, mediaDir));
                return QString();
            }
        }
        ++copied;
        return kind == u"anki" ? *cell : folder + u'/' + *cell;
    };

    QList<ExportRow> rows;
    for (qsizetype r = 0; r < list.rows.size(); ++r) {
        const WordRow &row = list.rows[r];
        rows << ExportRow{cellText(row, WordRow::Slovak),
                          cellText(row, WordRow::English),
                          exportSound(int(r + 1), row.cells[WordRow::SlovakSound]),
                          exportSound(int(r + 1), row.cells[WordRow::EnglishSound]),
                          {}};
    }
    const QByteArray bytes = exportBytes(context, kind, rows, outInfo.completeBaseName());
    QString error;
    if (!writeWholeFile(outPath, bytes, error)) {
        complain(error);
        return Failure;
    }
    say(QStringLiteral("exported %1 rows of %2 to %3, %4 sounds in %5")
                .arg(list.rows.size())
                .arg(context.listName(), outInfo.fileName())
                .arg(copied)
                .arg(folder));
    return Success;
}

} // namespace words
