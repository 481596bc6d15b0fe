#include "app/dictionary.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QSaveFile>

#include "platform/debuglog.h"
#include "wordlist/wordlistfile.h"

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

QList<WordRow> tableRows(const QTableWidget *table)
{
    QList<WordRow> rows;
    const int rowCount = table->rowCount();
    rows.reserve(rowCount);
    for (int r = 0; r < rowCount; ++r) {
        WordRow row;
        for (int c = 0; c < 4; ++c) {
            if (const QTableWidgetItem *item = table->item(r, c))
                row.cells[size_t(c)] = item->text();
        }
        rows.append(std::move(row));
    }
    return rows;
}

void fillTable(QTableWidget *table, const QList<WordRow> &rows)
{
    // Sorting stays off while the rows are filled so that no row moves before
    // all of its cells are set.
    table->setSortingEnabled(false);
    table->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const WordRow &row = rows[r];
        for (int c = 0; c < 4; ++c) {
            if (row.cells[size_t(c)])
                table->setItem(r, c, new QTableWidgetItem(*row.cells[size_t(c)]));
        }
    }
    table->setSortingEnabled(true);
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
    // Unbuffered: a buffered write that fails only when commit() flushes it
    // (a full disk) is not noticed by Qt 6.4's QSaveFile, which then puts the
    // cut-off file in place of the list.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

// Replaces the backup by a copy of the list file in one step: deleting the
// old backup first and then copying would leave no backup at all when the
// program dies in between. A failure leaves the old backup and is ignored.
void replaceBackup(const QString &path, const QString &backup)
{
    QFile source(path);
    if (!source.open(QIODevice::ReadOnly))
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
    copy.commit();
}

} // namespace

void dictionary::saveWords()
{
    const QString path = currentListFile(*this);

    if (QFile::exists(path))
        replaceBackup(path, fileNameBackup);

    const QList<WordRow> rows = tableRows(ui.tableWords);
    for (const WordRow &row : rows) {
        if (row.cells[WordRow::SlovakSound] || row.cells[WordRow::EnglishSound]) {
            soundRow = -1;
            soundColumn = -1;
            break;
        }
    }

    const QByteArray bytes = wordlist::writeWordList(rows, ui.coding->currentText(),
                                                     QFileInfo(fileNameSlovicka).baseName());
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
    const wordlist::ReadResult result = wordlist::readWordList(&file);
    file.close();
    if (!result.ok) {
        keepDamagedFile(path);
        QMessageBox::warning(this, QStringLiteral("dictionary"), wordlist::parseErrorText(result));
        return;
    }
    fillTable(ui.tableWords, result.rows);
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
