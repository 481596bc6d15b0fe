#include "app/dictionary.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QSaveFile>
#include <QSignalBlocker>

#include "platform/debuglog.h"
#include "wordlist/wordlistfile.h"
#include "wordlist/worditem.h"
#include "wordlist/parts.h"

#include <cstring>
#include <vector>

using wordlist::WordItem;
using wordlist::WordRow;

namespace {

QString cannotOpenFile()
{
    return QStringLiteral("cannot open file");
}

// The grammar list is meant only when its button is checked and the words
// list's is not.
QString currentListFile(const dictionary &window)
{
    if (window.ui.radioGramatika->isChecked() && !window.ui.radioSlovicka->isChecked())
        return window.fileNameGramatika;
    return window.fileNameSlovicka;
}

void fillTable(QTableWidget *table, QList<WordRow> &&rows)
{
    // Cells the user fills later get the same kind of item as loaded ones.
    if (!dynamic_cast<const WordItem *>(table->itemPrototype()))
        table->setItemPrototype(new WordItem(QString()));
    // Sorting stays off while the rows are filled so that no row moves before
    // all of its cells are set.
    table->setSortingEnabled(false);
    table->setRowCount(int(rows.size()));
    {
        // Nothing may watch the cells of rows that are being filled; the
        // per-cell notifications would cost more than the cells themselves.
        // The sort below (or the update after it) refreshes every view.
        const QSignalBlocker blocker(table->model());
        for (int r = 0; r < rows.size(); ++r) {
            WordRow &row = rows[r];
            for (int c = 0; c < 4; ++c) {
                if (std::optional<QString> &cell = row.cells[size_t(c)]) {
                    table->setItem(r, c, new WordItem(*cell));
                    // The table holds the text now; the row gives its copy back.
                    cell.reset();
                }
            }
        }
    }
    table->setSortingEnabled(true);
    table->viewport()->update();
}

// A list file that cannot be parsed would be replaced by the (empty) table at
// the next save and its backup by the save after that; a copy under a name of
// its own keeps it for the user.
void keepDamagedFile(const QString &path)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    QFile::copy(path, path + QStringLiteral(".damaged-") + stamp);
}

// Writes `bytes` over `path` so that the file holds either its old or its new
// contents, never a part. A list file that cannot be opened for writing keeps
// its old contents, as it would with a plain write; only a directory we cannot
// create files in makes the save write in place.
bool writeListFile(const QString &path, const QByteArray &bytes)
{
    if (QFile::exists(path)) {
        QFile probe(path);
        if (!probe.open(QIODevice::ReadWrite))
            return false;
    }
    QSaveFile file(path);
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(bytes);
    return file.commit();
}

// As QFile::copy, in one read and one write.
void copyFile(const QString &from, const QString &to)
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = source.readAll();
    QSaveFile target(to);
    if (!target.open(QIODevice::WriteOnly))
        return;
    target.write(bytes);
    if (target.commit())
        QFile::setPermissions(to, source.permissions());
}

} // namespace

void dictionary::saveWords()
{
    const QString path = currentListFile(*this);

    if (QFile::exists(path)) {
        if (QFile::exists(fileNameBackup))
            QFile::remove(fileNameBackup);
        copyFile(path, fileNameBackup);
    }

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
    if (!writeListFile(path, bytes))
        logPlain(cannotOpenFile());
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
    if (!file.open(QIODevice::ReadWrite)) {
        logPlain(cannotOpenFile());
        return;
    }
    wordlist::ReadResult result = wordlist::readWordList(&file);
    file.close();
    if (!result.ok) {
        keepDamagedFile(path);
        QMessageBox::warning(this, QStringLiteral("dictionary"), wordlist::parseErrorText(result));
        return;
    }
    fillTable(ui.tableWords, std::move(result.rows));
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
