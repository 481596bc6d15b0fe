// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A sound chosen in the attach dialog, or a downloaded one, that is a FIFO or
// a device is refused as a file that cannot be read: the window goes on at
// once, the sound directory gets nothing, and the odd file stays as it was.
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>

#include <sys/stat.h>

#include "app/dictionary.h"
#include "testsupport.h"

using namespace TestSupport;

class TstOddSounds : public QObject
{
    Q_OBJECT

public:
    static void initMain() { QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs); }

private slots:
    void chosenSound_data();
    void chosenSound();
    void downloadedSound_data();
    void downloadedSound();
};

namespace {

// Makes `path` a FIFO or a link to /dev/zero.
bool makeOdd(const QString &kind, const QString &path)
{
    if (kind == QStringLiteral("fifo"))
        return ::mkfifo(QFile::encodeName(path).constData(), 0644) == 0;
    return QFile::link(QStringLiteral("/dev/zero"), path);
}

void addKinds()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("FIFO") << QStringLiteral("fifo");
    QTest::newRow("link to /dev/zero") << QStringLiteral("zero");
}

} // namespace

void TstOddSounds::chosenSound_data()
{
    addKinds();
}

void TstOddSounds::chosenSound()
{
    QFETCH(QString, kind);
    ConfigDirScope scope;
    QTemporaryDir elsewhere;
    const QString odd = elsewhere.filePath(QStringLiteral("odd.wav"));
    QVERIFY(makeOdd(kind, odd));
    const QFileInfo before(odd);
    dictionary *w = dictionary::instance();
    QTableWidget *table = w->ui.tableWords;
    table->setRowCount(1);
    table->setItem(0, 1, new QTableWidgetItem(QStringLiteral("house")));
    table->setCurrentCell(0, 1);

    whenModalShows([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        if (!dialog)
            return;
        dialog->setDirectory(elsewhere.path());
        dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))
                ->setText(QStringLiteral("odd.wav"));
        static_cast<QDialog *>(dialog)->accept();
    });
    w->on_soundButton_clicked();

    // the cell names the sound as for any file that cannot be copied
    QCOMPARE(table->item(0, 3)->text(), QStringLiteral("odd.wav"));
    QVERIFY(w->ui.SoundLabel->text() != QStringLiteral("available"));
    QVERIFY(!QFileInfo::exists(scope.path(QStringLiteral("sound/odd.wav"))));
    QVERIFY(readFile(scope.path(QStringLiteral("words.xml"))).contains("soundFile=\"odd.wav\""));
    const QFileInfo after(odd);
    QCOMPARE(after.isSymLink(), before.isSymLink());
    QCOMPARE(after.isFile(), false);
    delete w;
}

void TstOddSounds::downloadedSound_data()
{
    addKinds();
}

// The download's file in the working directory is no regular file: the
// warning of a sound that cannot be copied.
void TstOddSounds::downloadedSound()
{
    QFETCH(QString, kind);
    ConfigDirScope scope;
    const QString name = QStringLiteral("odd%1.wav").arg(kind);
    QVERIFY(makeOdd(kind, name));
    dictionary *w = dictionary::instance();
    QTableWidget *table = w->ui.tableWords;
    table->setRowCount(1);
    table->setItem(0, 1, new QTableWidgetItem(QStringLiteral("house")));
    table->setCurrentCell(0, 1);
    QString warning;
    whenModalShows([&](QWidget *modal) {
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            warning = box->windowTitle() + QLatin1Char('|') + box->text();
            box->accept();
        }
    });
    w->saveDodwnloadedFile(name);
    QCOMPARE(warning, QStringLiteral("Sound selection|Cannot copy sound file!\n") + name);
    QVERIFY(!QFileInfo::exists(scope.path(QStringLiteral("sound/")) + name));
    QVERIFY(!QFileInfo(name).isFile());
    QFile::remove(name);
    delete w;
}

QTEST_MAIN(TstOddSounds)
#include "tst_oddsounds.moc"
