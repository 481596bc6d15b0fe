// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <algorithm>
#include <memory>

#include "app/dictionary.h"
#include "lookup/httpwindow.h"
#include "lookup/lookupconfig.h"
#include "lookupend.h"
#include "miniserver.h"
#include "modalanswerer.h"
#include "testsupport.h"

using namespace TestSupport;

namespace {

// A lookup of "house" that goes well asks for these three paths in this order: translation,
// search, sound. The server's answers are filed under the same paths.
const QByteArray TranslationPath = "/preklad/anglicko-slovensky/?q=house";
// the base path "/" followed by "/topic/": two slashes, as sent
const QByteArray SearchPath = "//topic/house";
const QByteArray WavPath = "/media/english/us_pron_wav/h/hou/house/house_1_us_1.wav";
// The last segment of WavPath: the name of the download in the current directory and later in the
// window's sound directory.
const QString WavName = QStringLiteral("house_1_us_1.wav");
const QByteArray WavBytes = "RIFF\x24\0\0\0WAVEfmt " + QByteArray(200, 'w');

QByteArray fixture(const char *name)
{
    return readFile(QStringLiteral(TRENIVO_TESTDATA_DIR "/lookup/") + QLatin1String(name));
}

} // namespace

// The lookup against the tests' own server, reached through the dialog's own
// proxy fields, so the configured hosts stay as they are.
class TstLookup : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void endToEndFromTheMainWindow();
    void stages_data();
    void stages();
    void existingFileRefusesDownload();
    void cancelDuringSearchRepeatsOnlyTheSearch();
    void closingDuringDownloadRemovesPartialFile();
    void proxyStaysAfterUnchecking();
    void downloadAgainHandsOverAgain();

private:
    std::unique_ptr<HttpWindow> openDialog(const QString &word);
    void serveHouse();

    std::unique_ptr<ConfigDirScope> scope;
    std::unique_ptr<MiniServer> server;
    // Owned by this object although it is a plain pointer: cleanup() deletes it, so a test that
    // replaces the window stores the new one here.
    dictionary *window = nullptr;
};

// Runs before each test function and each data row, so each starts with a new window, server and
// configuration directory. Row 2 is the one looked up: its Slovak cell holds "?", its English cell
// "house". The rows around it are there to stay as they are.
void TstLookup::init()
{
    scope = std::make_unique<ConfigDirScope>();
    QDir().mkpath(scope->path(QStringLiteral("sound")));
    window = dictionary::instance();
    QTableWidget *t = window->ui.tableWords;
    t->setRowCount(4);
    const QStringList sk{u"pes"_qs, u"mačka"_qs, u"?"_qs, u"strom"_qs};
    const QStringList en{u"dog"_qs, u"cat"_qs, u"house"_qs, u"tree"_qs};
    for (int r = 0; r < 4; ++r) {
        t->setItem(r, 0, new QTableWidgetItem(sk.at(r)));
        t->setItem(r, 1, new QTableWidgetItem(en.at(r)));
    }
    // The results go to the current row, not to a row found by its word: a dialog opened with
    // "houze", which is in no cell, is still checked against row 2.
    t->setCurrentCell(2, 1);
    server = std::make_unique<MiniServer>();
    // the dialog's port field goes up to 9999
    QVERIFY(server->start(9999));
}

// The window goes first, because closing it saves the list into the directory that scope holds;
// the server and the directory follow.
void TstLookup::cleanup()
{
    delete window;
    window = nullptr;
    server.reset();
    scope.reset();
    // A download left in the current directory would make the next lookup of the same sound refuse
    // to start. Whatever plain files are there get removed, so the tests have to run in a
    // directory that holds nothing worth keeping.
    for (const QString &f : QDir::current().entryList(QDir::Files))
        QFile::remove(f);
}

// The caller owns the dialog. Its proxy fields name the local server, so requests for the
// configured hosts arrive there.
std::unique_ptr<HttpWindow> TstLookup::openDialog(const QString &word)
{
    auto w = std::make_unique<HttpWindow>();
    w->setWord(word);
    w->ui.proxyGroup->setChecked(true);
    w->ui.proxyName->setText(QStringLiteral("127.0.0.1"));
    w->ui.proxyPort->setValue(server->serverPort());
    return w;
}

// Prepares a complete lookup. A test that needs one step to go differently calls this first, then
// sets another response for that path, which replaces this one.
void TstLookup::serveHouse()
{
    server->setResponse(TranslationPath, MiniServer::page(fixture("translation-house.html")));
    server->setResponse(SearchPath, MiniServer::page(fixture("topic-house.html")));
    server->setResponse(WavPath, MiniServer::page(WavBytes, "audio/x-wav"));
}

void TstLookup::endToEndFromTheMainWindow()
{
    serveHouse();
    QString finalStatus;
    // Registered before the button is clicked, since that click returns after the modal dialog has
    // closed. A check that fails in here leaves just this function; finalStatus then stays empty
    // and the comparison after the click fails too.
    whenModalShows([&](QWidget *w) {
        auto *dialog = qobject_cast<HttpWindow *>(w);
        QVERIFY(dialog);
        QCOMPARE(dialog->word, u"house"_qs);
        dialog->ui.proxyGroup->setChecked(true);
        dialog->ui.proxyName->setText(QStringLiteral("127.0.0.1"));
        dialog->ui.proxyPort->setValue(server->serverPort());
        const LookupEnd end(dialog);
        dialog->ui.downloadButton->click();
        QTRY_VERIFY_WITH_TIMEOUT(end.reached(), 10000);
        finalStatus = dialog->ui.statusLabel->text();
        dialog->ui.quitButton->click();
    });
    window->ui.soundButtonDownlad->click();
    QCOMPARE(finalStatus, u"Download wav file finished."_qs);

    QTableWidget *t = window->ui.tableWords;
    QCOMPARE(t->item(2, 0)->text(), u"dom,bývať,snemovňa"_qs);
    QVERIFY(t->item(2, 3));
    QCOMPARE(t->item(2, 3)->text(), WavName);
    QVERIFY(!t->item(2, 2));
    QCOMPARE(t->item(1, 0)->text(), u"mačka"_qs);
    QCOMPARE(readFile(window->soundDir + WavName), WavBytes);
    QVERIFY(!QFile::exists(WavName));
    QCOMPARE(window->ui.SoundLabel->text(), u"available"_qs);

    const QList<MiniServer::Received> got = server->received();
    QCOMPARE(got.size(), 3);
    QCOMPARE(got.at(0).target, "http://" TRENIVO_TRANSLATION_HOST + TranslationPath);
    QCOMPARE(got.at(1).target, "http://" TRENIVO_PRONUNCIATION_HOST + SearchPath);

    // the list file written by the lookup holds both: read it back through a
    // fresh window (closing this one would save again, so keep the file aside)
    const QString list = window->fileNameSlovicka;
    const QByteArray written = readFile(list);
    QVERIFY(!written.isEmpty());
    delete window;
    QVERIFY(writeFile(list, written));
    window = dictionary::instance();
    QTableWidget *reloaded = window->ui.tableWords;
    QCOMPARE(reloaded->rowCount(), 4);
    QCOMPARE(reloaded->item(2, 0)->text(), u"dom,bývať,snemovňa"_qs);
    QCOMPARE(reloaded->item(2, 1)->text(), u"house"_qs);
    QVERIFY(reloaded->item(2, 3));
    QCOMPARE(reloaded->item(2, 3)->text(), WavName);
}

// paths and responses run in parallel: the response at index i answers the path at index i. paths
// is also the full list of requests expected, in order. translation is the text expected in the
// Slovak cell of row 2, where "?" means the lookup left it alone; stored says whether the sound
// file reaches the sound directory.
void TstLookup::stages_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QList<QByteArray>>("paths");
    QTest::addColumn<QList<MiniServer::Response>>("responses");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("buttonEnabled");
    QTest::addColumn<QString>("translation");
    QTest::addColumn<bool>("stored");

    const MiniServer::Response translation = MiniServer::page(fixture("translation-house.html"));
    const MiniServer::Response topic = MiniServer::page(fixture("topic-house.html"));
    const MiniServer::Response wav = MiniServer::page(WavBytes, "audio/x-wav");
    MiniServer::Response dropped;
    dropped.dropConnection = true;
    // /elsewhere.wav is in no list of expected paths, so a dialog that followed the redirect would
    // fail the comparison of requests.
    MiniServer::Response redirect = MiniServer::status(302, "Found");
    redirect.headers.append(qMakePair(QByteArray("Location"), QByteArray("/elsewhere.wav")));
    MiniServer::Response openEnded = wav;
    openEnded.announceLength = false;

    QTest::newRow("wav found and stored")
            << u"house"_qs << QList<QByteArray>{TranslationPath, SearchPath, WavPath}
            << QList<MiniServer::Response>{translation, topic, wav}
            << u"Download wav file finished."_qs << QStringList() << true
            << u"dom,bývať,snemovňa"_qs << true;
    QTest::newRow("wav without length")
            << u"house"_qs << QList<QByteArray>{TranslationPath, SearchPath, WavPath}
            << QList<MiniServer::Response>{translation, topic, openEnded}
            << u"Download wav file finished."_qs << QStringList() << true
            << u"dom,bývať,snemovňa"_qs << true;
    // Four requests: the page for "houze" has no translation, so the cell keeps "?"; the search
    // answers with a suggestion, "housing"; the dialog asks for that topic by itself and gets the
    // "house" page, which leads to WavPath.
    QTest::newRow("suggestion followed")
            << u"houze"_qs
            << QList<QByteArray>{"/preklad/anglicko-slovensky/?q=houze", "//topic/houze",
                                 "//topic/housing", WavPath}
            << QList<MiniServer::Response>{MiniServer::page("<p>nic</p>"),
                                           MiniServer::page(fixture("topic-didyoumean.html")),
                                           topic, wav}
            << u"Download wav file finished."_qs << QStringList() << true << u"?"_qs << true;
    QTest::newRow("translation table without rows keeps the cell")
            << u"house"_qs << QList<QByteArray>{TranslationPath, SearchPath, WavPath}
            << QList<MiniServer::Response>{MiniServer::page(fixture("translation-norows.html")),
                                           topic, wav}
            << u"Download wav file finished."_qs << QStringList() << true << u"?"_qs << true;
    // The translation does not depend on the sound: the cell changes although the search finds
    // nothing and no third request follows.
    QTest::newRow("nothing usable")
            << u"house"_qs << QList<QByteArray>{TranslationPath, SearchPath}
            << QList<MiniServer::Response>{translation, MiniServer::page("<p>no such word</p>")}
            << u"word not found"_qs << QStringList() << true << u"dom,bývať,snemovňa"_qs << false;
    // The status keeps the text of the step that failed, and the message takes its words from the
    // reply's reason phrase. The button is expected disabled after a failed search, but enabled
    // after a failed sound download.
    QTest::newRow("404 in the search")
            << u"house"_qs << QList<QByteArray>{TranslationPath, SearchPath}
            << QList<MiniServer::Response>{translation, MiniServer::status(404, "Not Found")}
            << u"Finding wav file..."_qs << QStringList{u"Download failed: Not Found."_qs} << false
            << u"dom,bývať,snemovňa"_qs << false;
    // A failed translation does not end the lookup: one box is shown, the cell keeps "?", and
    // search and download still run.
    QTest::newRow("translation fails, search follows")
            << u"house"_qs << QList<QByteArray>{TranslationPath, SearchPath, WavPath}
            << QList<MiniServer::Response>{dropped, topic, wav} << u"Download wav file finished."_qs
            << QStringList{u"Download failed: Connection closed."_qs} << true << u"?"_qs << true;
    QTest::newRow("redirect of the wav is refused")
            << u"house"_qs << QList<QByteArray>{TranslationPath, SearchPath, WavPath}
            << QList<MiniServer::Response>{translation, topic, redirect}
            << u"Downlading wav file..."_qs << QStringList{u"Download failed: Found."_qs} << true
            << u"dom,bývať,snemovňa"_qs << false;
    QTest::newRow("wav transfer breaks")
            << u"house"_qs << QList<QByteArray>{TranslationPath, SearchPath, WavPath}
            << QList<MiniServer::Response>{translation, topic, dropped}
            << u"Downlading wav file..."_qs
            << QStringList{u"Download failed: Connection closed."_qs} << true
            << u"dom,bývať,snemovňa"_qs << false;
}

void TstLookup::stages()
{
    QFETCH(QString, word);
    QFETCH(QList<QByteArray>, paths);
    QFETCH(QList<MiniServer::Response>, responses);
    QFETCH(QString, status);
    QFETCH(QStringList, messages);
    QFETCH(bool, buttonEnabled);
    QFETCH(QString, translation);
    QFETCH(bool, stored);
    for (int i = 0; i < paths.size(); ++i)
        server->setResponse(paths.at(i), responses.at(i));

    // Has to exist before the click, so that the error boxes the lookup raises are answered and
    // their texts and titles recorded.
    ModalAnswerer boxes;
    auto dialog = openDialog(word);
    const LookupEnd end(dialog.get());
    dialog->ui.downloadButton->click();
    QList<QString> expectedPaths;
    for (const QByteArray &p : paths)
        expectedPaths.append(QString::fromLatin1(p));
    // the network layer retries a request once when the connection drops unanswered
    const auto distinctPaths = [this] {
        // std::unique drops just neighbours that are equal: translation, translation, search, wav
        // becomes translation, search, wav. A path asked for again later in the sequence stays in
        // the list and fails the comparison.
        QStringList paths = server->receivedPaths();
        paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
        return paths;
    };
    QTRY_VERIFY_WITH_TIMEOUT(end.reached(), 10000);
    QCOMPARE(distinctPaths(), QStringList(expectedPaths));
    QCOMPARE(boxes.texts, messages);
    QCOMPARE(dialog->ui.statusLabel->text(), status);
    QCOMPARE(dialog->ui.downloadButton->isEnabled(), buttonEnabled);
    // Whatever the outcome, the dialog must have let go of the file it was writing.
    QVERIFY(!dialog->outputFile);
    // nothing further is asked for
    QTest::qWait(100);
    QCOMPARE(distinctPaths(), QStringList(expectedPaths));
    for (const QString &title : boxes.titles)
        QCOMPARE(title, u"HTTP"_qs);

    QCOMPARE(window->ui.tableWords->item(2, 0)->text(), translation);
    QCOMPARE(QFile::exists(window->soundDir + WavName), stored);
    QVERIFY(!QFile::exists(WavName)); // moved, or a partial file removed
    QVERIFY(!dialog->progressDialog->isVisible());
}

// A file with the sound's name in the current directory stops the lookup after the search, before
// the sound is requested.
void TstLookup::existingFileRefusesDownload()
{
    serveHouse();
    QVERIFY(writeFile(WavName, "older"));
    ModalAnswerer boxes;
    auto dialog = openDialog(u"house"_qs);
    const LookupEnd end(dialog.get());
    dialog->ui.downloadButton->click();
    QTRY_VERIFY_WITH_TIMEOUT(end.reached(), 10000);
    QCOMPARE(dialog->ui.statusLabel->text(), u"Download false!"_qs);
    const QString message =
            u"There already exists a file called %1 in the current directory."_qs.arg(WavName);
    QCOMPARE(boxes.texts, QStringList{message});
    QCOMPARE(server->receivedPaths().size(), 2);
    // The address of the sound is kept, so a later press starts at the download.
    QVERIFY(dialog->wavUrlKnown);
    QVERIFY(dialog->ui.downloadButton->isEnabled());

    // a later press checks again, and downloads once the file is gone
    dialog->ui.downloadButton->click();
    QTRY_COMPARE_WITH_TIMEOUT(boxes.texts.size(), 2, 5000);
    QVERIFY(QFile::remove(WavName));
    dialog->ui.downloadButton->click();
    QTRY_VERIFY_WITH_TIMEOUT(end.reached(), 10000);
    QCOMPARE(dialog->ui.statusLabel->text(), u"Download wav file finished."_qs);
    // Two requests from the first press and one for the sound: nothing was repeated, and the
    // refused press in between sent nothing.
    QCOMPARE(server->receivedPaths().size(), 3);
    QCOMPARE(readFile(window->soundDir + WavName), WavBytes);
}

void TstLookup::cancelDuringSearchRepeatsOnlyTheSearch()
{
    serveHouse();
    MiniServer::Response never;
    never.hold = true;
    server->setResponse(SearchPath, never);
    ModalAnswerer boxes;
    auto dialog = openDialog(u"house"_qs);
    const LookupEnd end(dialog.get());
    dialog->ui.downloadButton->click();
    // the search is held: the lookup must not have ended
    QTRY_VERIFY_WITH_TIMEOUT(server->receivedPaths().size() >= 2 || end.reached(), 10000);
    // The wait above also ends when the lookup does, so a lookup that ended early fails in these
    // checks without using up the timeout.
    QCOMPARE(server->receivedPaths().size(), 2);
    QCOMPARE(dialog->ui.statusLabel->text(), u"Finding wav file..."_qs);
    QVERIFY(!dialog->ui.downloadButton->isEnabled());

    // A QProgressDialog has one push button, its cancel button, so the first one found is the
    // right one.
    auto *cancel = dialog->progressDialog->findChild<QPushButton *>();
    QVERIFY(cancel);
    cancel->click();
    QCOMPARE(dialog->ui.statusLabel->text(), u"Download canceled."_qs);
    QVERIFY(dialog->ui.downloadButton->isEnabled());
    QVERIFY(dialog->requestAborted);

    server->setResponse(SearchPath, MiniServer::page(fixture("topic-house.html")));
    dialog->ui.downloadButton->click();
    QTRY_VERIFY_WITH_TIMEOUT(end.reached(), 10000);
    QCOMPARE(dialog->ui.statusLabel->text(), u"Download wav file finished."_qs);
    // The search stands here twice, for the cancelled request and for the repeated one, so the
    // list is compared as received, without folding neighbours.
    QCOMPARE(server->receivedPaths(),
             (QStringList{QString::fromLatin1(TranslationPath), QString::fromLatin1(SearchPath),
                          QString::fromLatin1(SearchPath), QString::fromLatin1(WavPath)}));
    QVERIFY(boxes.texts.isEmpty());
}

void TstLookup::closingDuringDownloadRemovesPartialFile()
{
    serveHouse();
    // 4000 bytes in pieces of 100, one every 100 ms, make 40 pieces and about four seconds: time
    // enough to quit while the file is partly written.
    MiniServer::Response slow = MiniServer::page(QByteArray(4000, 'w'), "audio/x-wav");
    slow.chunkSize = 100;
    slow.chunkIntervalMs = 100;
    server->setResponse(WavPath, slow);
    ModalAnswerer boxes;
    auto dialog = openDialog(u"house"_qs);
    const LookupEnd end(dialog.get());
    dialog->ui.downloadButton->click();
    // the slow download must not have ended before it wrote
    QTRY_VERIFY_WITH_TIMEOUT((dialog->outputFile && dialog->outputFile->pos() > 0) || end.reached(),
                             10000);
    QVERIFY(dialog->outputFile && dialog->outputFile->pos() > 0);
    QVERIFY(QFile::exists(WavName));
    dialog->ui.quitButton->click();
    QVERIFY(!dialog->isVisible());
    // The dialog is destroyed before the check, so either the quit or the destructor may be what
    // removes the partial file.
    dialog.reset();
    QVERIFY(!QFile::exists(WavName));
    QVERIFY(boxes.texts.isEmpty());
    QVERIFY(!QFile::exists(window->soundDir + WavName));
}

// Unchecking the group does not take back a proxy already in use: the second lookup still reaches
// the test server. Otherwise its requests would go to the configured hosts and be missing from the
// count at the end.
void TstLookup::proxyStaysAfterUnchecking()
{
    server->setResponse(TranslationPath, MiniServer::page(fixture("translation-house.html")));
    server->setResponse(SearchPath, MiniServer::page("<p>nothing yet</p>"));
    auto dialog = openDialog(u"house"_qs);
    const LookupEnd end(dialog.get());
    dialog->ui.downloadButton->click();
    QTRY_VERIFY_WITH_TIMEOUT(end.reached(), 10000);
    QCOMPARE(dialog->ui.statusLabel->text(), u"word not found"_qs);

    dialog->ui.proxyGroup->setChecked(false);
    server->setResponse(SearchPath, MiniServer::page(fixture("topic-house.html")));
    server->setResponse(WavPath, MiniServer::page(WavBytes));
    dialog->ui.downloadButton->click();
    QTRY_VERIFY_WITH_TIMEOUT(end.reached(), 10000);
    QCOMPARE(dialog->ui.statusLabel->text(), u"Download wav file finished."_qs);
    // Two requests in each run: translation and search, then search and sound. The translation
    // already found is not asked for again.
    QCOMPARE(server->receivedPaths().size(), 4);
}

void TstLookup::downloadAgainHandsOverAgain()
{
    serveHouse();
    auto dialog = openDialog(u"house"_qs);
    const LookupEnd end(dialog.get());
    dialog->ui.downloadButton->click();
    QTRY_VERIFY_WITH_TIMEOUT(end.reached(), 10000);
    QCOMPARE(dialog->ui.statusLabel->text(), u"Download wav file finished."_qs);
    // The file is removed and the cell changed so that the second run's doings can be seen: the
    // file has to come back, and the text "edited" has to stay.
    QVERIFY(QFile::remove(window->soundDir + WavName));
    window->ui.tableWords->item(2, 0)->setText(u"edited"_qs);

    dialog->ui.downloadButton->click();
    QTRY_VERIFY_WITH_TIMEOUT(end.reached(), 10000);
    // Three requests of the first run plus one, which the last path shows to be the sound.
    QCOMPARE(server->receivedPaths().size(), 4);
    QVERIFY(QFile::exists(window->soundDir + WavName));
    QCOMPARE(server->receivedPaths().last(), QString::fromLatin1(WavPath));
    QCOMPARE(window->ui.tableWords->item(2, 0)->text(), u"edited"_qs);
}

QTEST_MAIN(TstLookup)
#include "tst_lookup.moc"
