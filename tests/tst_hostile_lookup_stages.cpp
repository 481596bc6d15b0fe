// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The lookup's three requests against servers that misbehave, on 127.0.0.1
// and reached through the dialog's proxy fields: resets, endless and huge
// bodies, headers that never end, pages that nearly match, a redirect loop,
// a proxy that refuses the login. Memory stays bounded, and the main
// window's table changes only by a stage that succeeded.

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QTableWidget>
#include <QTest>

#include "app/dictionary.h"
#include "hostilelookup.h"
#include "lookupend.h"
#include "lookup/httpwindow.h"
#include "modalanswerer.h"
#include "tablerows.h"
#include "testsupport.h"

using namespace HostileHttp;
using namespace TestSupport;

class TstHostileLookupStages : public HostileLookupTest
{
    Q_OBJECT

private slots:
    void stages_data();
    void stages();
};

// Each row: what the server does for the three requests, the status line the
// lookup ends with, the messages it showed, and whether the translation and
// the sound reached the table.
void TstHostileLookupStages::stages_data()
{
    QTest::addColumn<Kind>("translation");
    QTest::addColumn<Kind>("search");
    QTest::addColumn<Kind>("wav");
    QTest::addColumn<QByteArray>("searchPage"); // for a search of Kind::Page
    QTest::addColumn<QString>("status");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("translated");
    QTest::addColumn<bool>("stored");

    const QString notFound = QStringLiteral("word not found");
    const QString tooLarge = QStringLiteral("Download failed: Response too large.");
    QTest::newRow("reset in the translation")
            << Kind::ResetMidBody << Kind::Page << Kind::Page << QByteArray() << notFound
            << QStringList{QStringLiteral("Download failed: Connection closed.")} << false << false;
    QTest::newRow("reset in the wav")
            << Kind::Page << Kind::Page << Kind::ResetMidBody << topicPage()
            << QStringLiteral("Downlading wav file...")
            << QStringList{QStringLiteral("Download failed: Connection closed.")} << true << false;
    QTest::newRow("endless translation page")
            << Kind::EndlessBody << Kind::Page << Kind::Page << QByteArray() << notFound
            << QStringList{tooLarge} << false << false;
    QTest::newRow("endless wav") << Kind::Page << Kind::Page << Kind::EndlessBody << topicPage()
                                 << QStringLiteral("Downlading wav file...")
                                 << QStringList{tooLarge} << true << false;
    QTest::newRow("400 MB search page")
            << Kind::Page << Kind::HugeBody << Kind::Page << QByteArray() << notFound
            << QStringList{tooLarge} << true << false;
    QTest::newRow("400 MB wav") << Kind::Page << Kind::Page << Kind::HugeBody << topicPage()
                                << QStringLiteral("Downlading wav file...") << QStringList{tooLarge}
                                << true << false;
    QTest::newRow("redirect loop in the search")
            << Kind::Page << Kind::RedirectLoop << Kind::Page << QByteArray()
            << QStringLiteral("Finding wav file...")
            << QStringList{QStringLiteral("Download failed: Found.")} << true << false;
    QTest::newRow("redirect loop for the wav")
            << Kind::Page << Kind::Page << Kind::RedirectLoop << topicPage()
            << QStringLiteral("Downlading wav file...")
            << QStringList{QStringLiteral("Download failed: Found.")} << true << false;
    QTest::newRow("proxy refuses the login")
            << Kind::RefuseProxyLogin << Kind::RefuseProxyLogin << Kind::Page << QByteArray()
            << QStringLiteral("Using proxy 127.0.0.1")
            << QStringList{QStringLiteral("Download failed: Proxy Authentication Required.")}
            << false << false;
    QTest::newRow("headers never end in the translation")
            << Kind::EndlessHeaders << Kind::Page << Kind::Page << QByteArray() << notFound
            << QStringList{QStringLiteral("Download failed: No complete response header.")} << false
            << false;
    // near misses of the patterns
    QTest::newRow("wav address without its path")
            << Kind::Page << Kind::Page << Kind::Page
            << QByteArray("<a href=\"http://.wav\">x</a> http://") << notFound << QStringList()
            << true << false;
    QTest::newRow("suggestion list never closed")
            << Kind::Page << Kind::Page << Kind::Page
            << QByteArray("Did You Mean? <ul class=\"topic-list\">\n <li><a "
                          "href=\"/housing\">housing</a></li>\n")
            << notFound << QStringList() << true << false;
    QTest::newRow("suggestion link leaving the site")
            << Kind::Page << Kind::Page << Kind::Page
            << QByteArray("Did You Mean? <ul class=\"topic-list\">\n <li><a "
                          "href=\"//evil/x\">x</a></li>\n </ul>\n")
            << QStringLiteral("word not found") << QStringList() << true << false;
    QTest::newRow("NUL byte before the wav address")
            << Kind::Page << Kind::Page << Kind::Page
            << QByteArray("<p>\0</p> http://sounds.example/sounds/house.wav", 48) << notFound
            << QStringList() << true << false;
}

void TstHostileLookupStages::stages()
{
    QFETCH(Kind, translation);
    QFETCH(Kind, search);
    QFETCH(Kind, wav);
    QFETCH(QByteArray, searchPage);
    QFETCH(QString, status);
    QFETCH(QStringList, messages);
    QFETCH(bool, translated);
    QFETCH(bool, stored);

    server->setBehaviour(TranslationPath, {translation, translationPage()});
    server->setBehaviour(SearchPath, {search, searchPage});
    server->setBehaviour(WavPath, {wav, "RIFF\x24\0\0\0WAVEfmt "});
    const qint64 sentBefore = server->sent;
    const qint64 rssBefore = residentKb();

    ModalAnswerer boxes;
    QString finalStatus;
    runDialog(
            [&](HttpWindow *dialog) {
                // the lookup is over when its last request was answered and
                // nothing further was asked for, whatever the status says
                const LookupEnd end(dialog);
                QTRY_VERIFY2_WITH_TIMEOUT(
                        end.reached(),
                        qPrintable(dialog->ui.statusLabel->text() + u" / "_qs
                                   + boxes.texts.join(u" / ") + u" / "_qs
                                   + QString::fromLatin1(server->requests().join(' '))),
                        60000);
                // nothing more is on its way
                QTest::qWait(200);
                finalStatus = dialog->ui.statusLabel->text();
            },
            300);

    QCOMPARE(finalStatus, status);
    QCOMPARE(boxes.texts, messages);
    QStringList expected = before;
    if (translated)
        expected[1] = u"dom,bývať,snemovňa|house|<none>|<none>"_qs;
    QCOMPARE(tableDump(window->ui.tableWords), expected);
    QCOMPARE(QFile::exists(window->soundDir + WavName), stored);
    // no partial download is left in the working directory
    QVERIFY(!QFile::exists(WavName));
    // a redirect is never followed, a refused login not tried again and again
    const QList<QByteArray> requests = server->requests();
    QVERIFY2(requests.size() <= 8, requests.join(' ').constData());
    // the client kept no more than its bounds of what the server sent
    const qint64 grownMb = (residentKb() - rssBefore) / 1024;
    QVERIFY2(grownMb < 300, qPrintable(QStringLiteral("grew by %1 MB, server sent %2 MB")
                                               .arg(grownMb)
                                               .arg((server->sent - sentBefore) >> 20)));
}

QTEST_MAIN(TstHostileLookupStages)
#include "tst_hostile_lookup_stages.moc"
