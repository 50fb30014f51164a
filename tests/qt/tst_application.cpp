// What only Qt shows of the application's start: what it loads. The
// application object's logic is tested on the tests' backend,
// tests/shared/test_application.cpp.

#include "pellorytest.h"

#include <QFile>
#include <QTest>

class ApplicationTest : public QObject
{
    Q_OBJECT

private slots:
    void startingLoadsNoSoundLibraryAndNoImagePlugin();
};

// Start-up stays lean: the sound library comes with the first beep, and the
// icon and pictures are read without Qt's image-format plugins.
void ApplicationTest::startingLoadsNoSoundLibraryAndNoImagePlugin()
{
    WindowFixture window;
    QVERIFY(!QApplication::windowIcon().isNull());
    QFile maps(QStringLiteral("/proc/self/maps"));
    QVERIFY(maps.open(QIODevice::ReadOnly));
    const QByteArray loaded = maps.readAll();
    QVERIFY2(!loaded.contains("libcanberra"), "libcanberra is loaded");
    QVERIFY2(!loaded.contains("/imageformats/"), "an image-format plugin is loaded");
}

PELLORY_TEST_MAIN(ApplicationTest)
#include "tst_application.moc"
