#include <QFile>
#include <QSettings>
#include <QTest>

#include "app/dictionary.h"
#include "testsupport.h"

using namespace TestSupport;

class TstStartup : public QObject
{
    Q_OBJECT

private slots:
    void instanceIsSingle();
    void settingsFileRecordsPaths();
};

void TstStartup::instanceIsSingle()
{
    ConfigDirScope scope;
    dictionary *first = dictionary::instance();
    QCOMPARE(dictionary::instance(), first);
    QVERIFY(first->testAttribute(Qt::WA_DeleteOnClose));
    delete first;
}

void TstStartup::settingsFileRecordsPaths()
{
    ConfigDirScope scope;
    delete dictionary::instance();
    QVERIFY(QFile::exists(configFile));
    QSettings settings(configFile, QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("Directory"));
    QCOMPARE(settings.value(QStringLiteral("soundDir")).toString(), scope.path(QStringLiteral("sound/")));
    QCOMPARE(settings.value(QStringLiteral("fileNameSlovicka")).toString(), scope.path(QStringLiteral("words.xml")));
    QCOMPARE(settings.value(QStringLiteral("fileNameGramatika")).toString(), scope.path(QStringLiteral("grammer.xml")));
}

QTEST_MAIN(TstStartup)
#include "tst_startup.moc"
