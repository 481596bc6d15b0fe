// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/dictionary.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QMessageBox>
#include <QSaveFile>
#include <QSignalBlocker>

#include "platform/debuglog.h"
#include "wordlist/durability.h"
#include "wordlist/savesafety.h"
#include "wordlist/wordlistfile.h"
#include "wordlist/worditem.h"
#include "wordlist/parts.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

using wordlist::WordItem;
using wordlist::WordRow;

namespace {

QString cannotOpenFile()
{
    return QStringLiteral("cannot open file");
}

// A list file is a regular file of at most this size; anything else (a FIFO,
// a device, a directory, a file past the size) is a file that cannot be opened.
constexpr qint64 maxListBytes = qint64(1) << 30;

// The grammar list is meant only when its button is checked and the words
// list's is not.
QString currentListFile(const dictionary &window)
{
    if (window.ui.radioGramatika->isChecked() && !window.ui.radioSlovicka->isChecked())
        return window.fileNameGramatika;
    return window.fileNameSlovicka;
}

// The cells of consecutive rows, four to a row, null where a row has no item.
using Cells = std::vector<QTableWidgetItem *>;

void addRowCells(Cells &cells, WordRow &&row)
{
    for (std::optional<QString> &cell : row.cells)
        cells.push_back(cell ? new WordItem(*cell) : nullptr);
}

// The column the table sorts by once filled, or -1.
int sortColumnOf(const QTableWidget *table)
{
    const int column = table->horizontalHeader()->sortIndicatorSection();
    return column >= 0 && column < table->columnCount() ? column : -1;
}

// Makes the items of `rows` in the order the table's sort by `sortColumn`
// gives, in parts at the same time. Each part makes its items of the sort
// column first, so that they lie together in memory in the order the sort
// reads them.
Cells sortedCells(const std::vector<WordRow *> &rows, int sortColumn, WordItem::ColumnOrder &sorted,
                  Qt::SortOrder order)
{
    std::vector<const QString *> texts(rows.size());
    for (size_t r = 0; r < rows.size(); ++r) {
        const std::optional<QString> &cell = rows[r]->cells[size_t(sortColumn)];
        texts[r] = cell ? &*cell : nullptr;
    }
    sorted = WordItem::sortTexts(texts, order);
    Cells cells(rows.size() * 4);
    const int parts = wordlist::partsFor(qint64(rows.size()) * 100);
    wordlist::runParts(parts, [&](int part) {
        const size_t first = rows.size() * size_t(part) / size_t(parts);
        const size_t last = rows.size() * size_t(part + 1) / size_t(parts);
        for (size_t i = first; i < last; ++i) {
            const int r = sorted.rows[i];
            if (const std::optional<QString> &cell = rows[size_t(r)]->cells[size_t(sortColumn)]) {
                auto *item = new WordItem(*cell);
                item->takeSortPlace(sorted, r);
                cells[i * 4 + size_t(sortColumn)] = item;
            }
        }
        for (size_t i = first; i < last; ++i) {
            const int r = sorted.rows[i];
            for (size_t c = 0; c < 4; ++c) {
                const std::optional<QString> &cell = rows[size_t(r)]->cells[c];
                if (cell && int(c) != sortColumn)
                    cells[i * 4 + c] = new WordItem(*cell);
            }
        }
    });
    return cells;
}

// Makes the empty table ready to take rows; true when it sorts by a column.
bool beginFill(QTableWidget *table)
{
    // Cells the user fills later get the same kind of item as loaded ones.
    if (!dynamic_cast<const WordItem *>(table->itemPrototype()))
        table->setItemPrototype(new WordItem(QString()));
    // With no column to sort by, switching sorting on sorts nothing, and a
    // table that sorts places new items only in the sort column: sorting goes
    // on while the table is still empty. Otherwise the rows come in sorted and
    // sorting stays off while they are filled, so that no row moves.
    const bool sorts = sortColumnOf(table) >= 0;
    table->setSortingEnabled(!sorts);
    return sorts;
}

// Adds the rows of `cells` below the table's last row; the table owns the
// items from then on.
void appendRows(QTableWidget *table, const Cells &cells)
{
    const int first = table->rowCount();
    table->setRowCount(first + int(cells.size() / 4));
    // Nothing may watch the cells of rows that are being filled; the
    // per-cell notifications would cost more than the cells themselves.
    // endFill refreshes every view.
    const QSignalBlocker blocker(table->model());
    for (size_t i = 0; i < cells.size(); ++i) {
        if (QTableWidgetItem *item = cells[i])
            table->setItem(first + int(i / 4), int(i % 4), item);
    }
}

void endFill(QTableWidget *table, bool sorts)
{
    // Told while sorting is still off: a table that sorts would check the
    // order of every row it is told about.
    if (table->rowCount() > 0) {
        emit table->model()->dataChanged(
                table->model()->index(0, 0),
                table->model()->index(table->rowCount() - 1, table->columnCount() - 1));
    }
    if (sorts) {
        // The rows already stand in the order the table's sort would give
        // them, and that sort would still move every cell once: with the
        // indicator set below -1 for the moment, switching sorting on sorts
        // nothing. Nothing outside sees the indicator change, as it ends
        // where it started.
        QHeaderView *header = table->horizontalHeader();
        const int column = header->sortIndicatorSection();
        const Qt::SortOrder order = header->sortIndicatorOrder();
        const QSignalBlocker blocker(header);
        header->setSortIndicator(-2, order);
        table->setSortingEnabled(true);
        header->setSortIndicator(column, order);
    }
    table->viewport()->update();
}

void fillTable(QTableWidget *table, const std::vector<Cells> &parts)
{
    const bool sorts = beginFill(table);
    for (const Cells &cells : parts)
        appendRows(table, cells);
    endFill(table, sorts);
}

// Puts a list file in the written form into the empty table, which sorts by
// no column. The file is scanned in runs on threads of their own while the
// rows of the runs already scanned go into the table, in file order. False
// when the file is not in the written form: the table is then empty again,
// its sorting as it was.
bool placeWrittenForm(QTableWidget *table, const QByteArray &bytes)
{
    const int threads = wordlist::partsFor(bytes.size());
    const int runCount = int(std::clamp<qint64>(bytes.size() / (256 * 1024), 1, 64));
    const std::optional<wordlist::WrittenFormRuns> runs =
            wordlist::WrittenFormRuns::cut(bytes, threads > 1 ? runCount : 1);
    if (!runs)
        return false;
    const bool wasSorting = table->isSortingEnabled();
    const bool sorts = beginFill(table);
    std::vector<Cells> cells(size_t(runs->count()));
    std::vector<char> scanned(size_t(runs->count()), 0);
    // About 40 bytes of the file make a cell at the least.
    const size_t expectedCells = size_t(bytes.size() / runs->count() / 40 + 16);
    int placed = 0;
    wordlist::runInOrder(
            runs->count(), threads > 1 ? threads : 0,
            [&](int run) {
                Cells &own = cells[size_t(run)];
                own.reserve(expectedCells);
                scanned[size_t(run)] = runs->scan(
                        run, [&own](WordRow &&row) { addRowCells(own, std::move(row)); });
            },
            [&](int run) {
                if (!scanned[size_t(run)])
                    return false;
                appendRows(table, cells[size_t(run)]);
                Cells().swap(cells[size_t(run)]);
                ++placed;
                return true;
            });
    if (placed < runs->count()) {
        for (size_t run = size_t(placed); run < cells.size(); ++run)
            qDeleteAll(cells[run]);
        table->setRowCount(0);
        table->setSortingEnabled(wasSorting);
        return false;
    }
    endFill(table, sorts);
    return true;
}

// A list file that cannot be parsed would be replaced by the (empty) table at
// the next save and its backup by the save after that; a copy under a name of
// its own keeps it for the user.
void keepDamagedFile(const QString &path)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    QFile::copy(path, path + QStringLiteral(".damaged-") + stamp);
}

// Why the existing list file `path` cannot be written over; `error` is the
// errno of the attempt.
QString whyNotWritable(const QString &path, int error)
{
    if (!wordlist::isRegularFile(path))
        return QStringLiteral("It is not a regular file.");
    if (QFileInfo(path).size() > maxListBytes)
        return QStringLiteral("It is larger than 1 GiB.");
    return QString::fromLocal8Bit(strerror(error));
}

// Writes `bytes` over `path` so that the file holds either its old or its new
// contents, never a part. A list file that cannot be opened for writing keeps
// its old contents, as it would with a plain write; only a directory we cannot
// create files in makes the save write in place, after a copy of the list has
// been kept outside it. `error` says why a write failed.
bool writeListFile(const QString &path, const QByteArray &bytes, QString *error)
{
    const auto fail = [error](const QString &why) {
        *error = why;
        return false;
    };
    if (QFile::exists(path)) {
        QFile probe(path);
        if (!wordlist::openRegularFile(probe, QIODevice::ReadWrite, maxListBytes))
            return fail(whyNotWritable(path, errno));
    }
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    // Unbuffered: a buffered write that fails only when commit() flushes it
    // (a full disk) is not noticed by Qt 6.4's QSaveFile, which then puts the
    // cut-off file in place of the list.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        if (QFile::exists(path))
            return wordlist::writeInPlaceWithCopy(path, bytes, error);
        return fail(file.errorString());
    }
    if (file.write(bytes) != bytes.size()) {
        const QString why = file.errorString();
        file.cancelWriting();
        return fail(why);
    }
    // The data are synced before the rename, the directory after it.
    if (!file.commit())
        return fail(file.errorString());
    wordlist::syncDirectoryOf(path);
    return true;
}

// A save that failed: the window says so, unless it is closing, when the table
// goes to a recovery file instead, or hidden (a save of the load).
void reportFailedSave(dictionary *window, const QString &path, const QString &reason,
                      const QByteArray &bytes)
{
    if (wordlist::ClosingSave::active()) {
        if (window->ui.tableWords->rowCount() > 0)
            wordlist::writeRecoveryFile(path, bytes);
        return;
    }
    if (!window->isVisible())
        return;
    QMessageBox::warning(window, QStringLiteral("dictionary"),
                         QStringLiteral("The list could not be saved to\n%1\n\n%2")
                                 .arg(QDir::toNativeSeparators(path), reason));
}

// Replaces the backup by a copy of the list file in one step: deleting the
// old backup first and then copying would leave no backup at all when the
// program dies in between. A failure leaves the old backup and is ignored.
void replaceBackup(const QString &path, const QString &backup)
{
    QFile source(path);
    if (!wordlist::openRegularFile(source, QIODevice::ReadOnly, maxListBytes))
        return;
    QSaveFile copy(backup);
    if (!copy.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) { // see writeListFile
        // e.g. a read-only backup in a writable directory: deleted and copied anew
        QFile::remove(backup);
        QFile::copy(path, backup);
        return;
    }
    QByteArray chunk;
    while (!(chunk = source.read(1 << 20)).isEmpty()) {
        if (copy.write(chunk) != chunk.size()) {
            copy.cancelWriting();
            return;
        }
    }
    if (source.error() != QFileDevice::NoError)
        return;
    if (copy.commit()) {
        QFile::setPermissions(backup, source.permissions());
        wordlist::syncDirectoryOf(backup);
    }
}

} // namespace

void dictionary::saveWords()
{
    const QString path = currentListFile(*this);

    // What another program made of the list is kept before anything replaces it.
    wordlist::keepIfChangedElsewhere(path);

    if (QFile::exists(path))
        replaceBackup(path, fileNameBackup);

    // The file is written straight from the cells, the rows cut into parts
    // that are encoded at the same time; the table does not change meanwhile.
    const QTableWidget *table = ui.tableWords;
    const int rowCount = table->rowCount();
    std::vector<const QTableWidgetItem *> items(size_t(rowCount) * 4);
    bool anySound = false;
    for (int r = 0; r < rowCount; ++r) {
        for (int c = 0; c < 4; ++c)
            items[size_t(r) * 4 + size_t(c)] = table->item(r, c);
        anySound = anySound || items[size_t(r) * 4 + WordRow::SlovakSound]
                   || items[size_t(r) * 4 + WordRow::EnglishSound];
    }
    if (anySound) {
        soundRow = -1;
        soundColumn = -1;
    }
    const int parts = wordlist::partsFor(qint64(rowCount) * 100);
    std::vector<QByteArray> pieces(static_cast<size_t>(parts));
    const QString encodingName = ui.coding->currentText();
    const QString stylesheetBase = QFileInfo(fileNameSlovicka).baseName();
    wordlist::runParts(parts, [&](int part) {
        const int first = int(qint64(rowCount) * part / parts);
        const int last = int(qint64(rowCount) * (part + 1) / parts);
        wordlist::WordListWriter writer(encodingName, stylesheetBase, last - first);
        for (int r = first; r < last; ++r) {
            std::array<QString, 4> texts;
            std::array<const QString *, 4> cells{};
            for (size_t c = 0; c < 4; ++c) {
                if (const QTableWidgetItem *item = items[size_t(r) * 4 + c]) {
                    texts[c] = item->text();
                    cells[c] = &texts[c];
                }
            }
            writer.addRow(cells[WordRow::Slovak], cells[WordRow::English],
                          cells[WordRow::SlovakSound], cells[WordRow::EnglishSound]);
        }
        pieces[size_t(part)] = writer.finish();
    });
    // Each piece carries the file's head and tail; the whole keeps the first
    // piece's head and the last one's tail.
    const qsizetype head = wordlist::WordListWriter(encodingName, stylesheetBase).finish().size()
                           - qsizetype(strlen("</dictionary>\n"));
    const qsizetype tail = qsizetype(strlen("</dictionary>\n"));
    QByteArray bytes;
    if (parts == 1) {
        bytes = std::move(pieces[0]);
    } else {
        qsizetype total = head + tail;
        for (const QByteArray &p : pieces)
            total += p.size() - head - tail;
        bytes.reserve(total);
        bytes.append(QByteArrayView(pieces[0]).first(pieces[0].size() - tail));
        for (size_t i = 1; i + 1 < pieces.size(); ++i)
            bytes.append(QByteArrayView(pieces[i]).sliced(head, pieces[i].size() - head - tail));
        bytes.append(QByteArrayView(pieces.back()).sliced(head));
    }
    QString reason;
    if (writeListFile(path, bytes, &reason)) {
        wordlist::rememberListFile(path, bytes);
    } else {
        logPlain(cannotOpenFile());
        reportFailedSave(this, path, reason, bytes);
    }
}

void dictionary::loadWords()
{
    ui.tableWords->setRowCount(0);

    const QString path = currentListFile(*this);
    if (!QFile::exists(path)) {
        saveWords();
        return;
    }

    QFile file(path);
    if (!wordlist::openRegularFile(file, QIODevice::ReadWrite, maxListBytes)) {
        logPlain(cannotOpenFile());
        return;
    }
    const QByteArray bytes = file.readAll();
    file.close();
    wordlist::rememberListFile(path, bytes);

    // A load that sorts keeps the rows' texts first and makes the items in
    // the sorted order: the rows go into the table already sorted, and the
    // table does not sort them again.
    // A row of the list has four cells.
    const int column = sortColumnOf(ui.tableWords);
    const int sortColumn = column < 4 ? column : -1;
    if (sortColumn < 0 && placeWrittenForm(ui.tableWords, bytes))
        return;

    std::vector<std::vector<WordRow>> rowParts;
    bool written = false;
    if (sortColumn >= 0) {
        // A file in the written form is scanned in parts at the same time.
        const int partCount = wordlist::partsFor(bytes.size());
        rowParts.resize(size_t(partCount));
        const size_t rowsPerPart = size_t(bytes.size() / partCount / 160 + 4);
        for (std::vector<WordRow> &part : rowParts)
            part.reserve(rowsPerPart);
        written = wordlist::scanWrittenForm(bytes, partCount, [&](int part, WordRow &&row) {
            rowParts[size_t(part)].push_back(std::move(row));
        });
    }
    std::vector<Cells> parts(1);
    QList<WordRow> generalRows;
    if (!written) {
        rowParts.clear();
        wordlist::ReadResult result = wordlist::readWordListXml(bytes);
        if (!result.ok) {
            keepDamagedFile(path);
            QMessageBox::warning(this, QStringLiteral("dictionary"),
                                 wordlist::parseErrorText(result));
            return;
        }
        generalRows = std::move(result.rows);
        if (sortColumn < 0) {
            parts[0].reserve(size_t(generalRows.size()) * 4);
            for (WordRow &row : generalRows)
                addRowCells(parts[0], std::move(row));
        }
    }
    WordItem::ColumnOrder sorted;
    if (sortColumn >= 0) {
        std::vector<WordRow *> rows;
        for (std::vector<WordRow> &part : rowParts)
            for (WordRow &row : part)
                rows.push_back(&row);
        for (WordRow &row : generalRows)
            rows.push_back(&row);
        parts[0] = sortedCells(rows, sortColumn, sorted,
                               ui.tableWords->horizontalHeader()->sortIndicatorOrder());
    }
    fillTable(ui.tableWords, parts);
}

void dictionary::on_saveButton_clicked()
{
    saveWords();
}

void dictionary::on_radioSlovicka_clicked(bool)
{
    loadWords();
    ui.SoundLabel->setText(QStringLiteral("no selection"));
    ui.groupBoxSound->setEnabled(true);
}

void dictionary::on_radioGramatika_clicked(bool)
{
    loadWords();
    ui.SoundLabel->setText(QStringLiteral("no selection"));
    // No sounds are attached in the grammar list.
    ui.groupBoxSound->setEnabled(false);
}
