/*
 * Checks the application object around the windows: failing starts and handlers, the text and
 * title of the error box, and what start-up loads into the process. TestApplication records the
 * boxes instead of leaving them for a user to close, and the tests read its lists. That one
 * instance is shared by all tests here, so their order matters and the lists must be cleared
 * before they are used again.
 */
#include "pellorytest.h"
#include "platform/sysutils.h"

#include <QFile>
#include <QTest>

// A window class that has no description.
class TFormWithoutDescription : public TForm
{
    PUBLISHED_FORM(TFormWithoutDescription)
};

// Handlers that fail in the ways a program's handlers can.
struct Failing : TObject
{
    // Raised before the throw, so it also counts calls that end in an exception.
    int calls = 0;

    void raiseError(TObject *) { ++calls, throw EReadError("Something went wrong"); }
    void raiseStdError(TObject *) { ++calls, throw std::runtime_error("plain C++ error"); }
};

class ApplicationTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs the slots in the order of their declaration, so this one has to stay at the
    // top.
    void aWindowWithoutDescriptionFailsTheStart();
    void handlerErrorsGoToTheErrorBox();
    void errorBoxText_data();
    void errorBoxText();
    void title_data();
    void title();
    void startingLoadsNoSoundLibraryAndNoImagePlugin();

private:
    TestApplication &app() { return TestApplication::instance(); }
};

// Runs first: it needs an application without a main window yet.
void ApplicationTest::aWindowWithoutDescriptionFailsTheStart()
{
    TFormWithoutDescription *form = nullptr;
    app().CreateForm(form);
    // The form exists and is the main form even though reading its description failed; the failure
    // shows in the error box and in the exit code 1 from Run.
    QVERIFY(form);
    QCOMPARE(app().mainForm(), form);
    QCOMPARE(app().boxes, QStringList{"Resource TFormWithoutDescription not found."});
    QCOMPARE(app().Run(), 1);
}

void ApplicationTest::handlerErrorsGoToTheErrorBox()
{
    // Removes what the failed start has left in the lists.
    app().boxes.clear();
    app().captions.clear();
    app().windowEnabledDuringBox.clear();
    Failing failing;
    // Dispatch has to catch the exception itself: if it came through, the second handler would
    // never run and the count would not reach 2.
    Dispatch(TNotifyEvent(&failing, &Failing::raiseError), &failing);
    Dispatch(TNotifyEvent(&failing, &Failing::raiseStdError), &failing);
    QCOMPARE(failing.calls, 2);
    QCOMPARE(app().boxes, QStringList({"Something went wrong.", "plain C++ error."}));
    const QString title = text(app().title());
    QCOMPARE(app().captions, QStringList({title, title}));
    QCOMPARE(title, "tst_application");
    // The box's modality keeps input from the window; the window itself stays enabled,
    // so that it keeps its look and its focus.
    QCOMPARE(app().windowEnabledDuringBox, QList<bool>({true, true}));
    QVERIFY(widget(app().mainForm())->isEnabled());
}

// The rows show when a full stop is added: after letters, digits, a question mark and a slash, but
// not after a space, an exclamation mark, a parenthesis, a hyphen or a full stop.
void ApplicationTest::errorBoxText_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("letter") << "Not enough timers available"
                            << "Not enough timers available.";
    QTest::newRow("digit") << "Error 5"
                           << "Error 5.";
    QTest::newRow("question mark") << "Why?"
                                   << "Why?.";
    // The last UTF-8 byte here is above 127, which is negative where char is signed. It must still
    // count as a letter and not as something below the full stop.
    QTest::newRow("non-ASCII letter") << "教材"
                                      << "教材.";
    QTest::newRow("full stop") << "Done."
                               << "Done.";
    QTest::newRow("exclamation mark") << "Stop!"
                                      << "Stop!";
    QTest::newRow("parenthesis") << "Failed (twice)"
                                 << "Failed (twice)";
    QTest::newRow("space") << "Trailing "
                           << "Trailing ";
    QTest::newRow("hyphen") << "Half-"
                            << "Half-";
    QTest::newRow("slash, just above the full stop") << "a/"
                                                     << "a/.";
    // There is no last character to look at, and the text stays empty.
    QTest::newRow("empty") << ""
                           << "";
}

void ApplicationTest::errorBoxText()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(text(ErrorBoxText(message.toStdString())), shown);
}

// The folder goes first, then everything from the first dot on; the first letter stays as it is
// and the rest becomes lower case. So /x/PELLORY.BIN gives PELLORY and then Pellory.
void ApplicationTest::title_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    QTest::newRow("installed") << "/usr/bin/Pellory_Small"
                               << "Pellory_small";
    QTest::newRow("with extension") << "Pellory_Small.exe"
                                    << "Pellory_small";
    QTest::newRow("several dots") << "/opt/My.Tool.v2"
                                  << "My";
    QTest::newRow("all capitals") << "/x/PELLORY.BIN"
                                  << "Pellory";
    QTest::newRow("one letter") << "/bin/x"
                                << "x";
    // Cutting at the first dot before removing the folder would leave /home/a here.
    QTest::newRow("dot in the folder") << "/home/a.b/clock"
                                       << "clock";
    QTest::newRow("Windows folder") << "C:\\Program Files\\Pellory_Small.exe"
                                    << "Pellory_small";
    // The first letter takes two bytes in UTF-8, and both must come through unchanged.
    QTest::newRow("non-ASCII first letter") << "/bin/Éclair"
                                            << "Éclair";
}

void ApplicationTest::title()
{
    QFETCH(QString, path);
    QFETCH(QString, title);
    QCOMPARE(text(ApplicationTitle(path.toStdString())), title);
}

// Start-up stays lean: the sound library comes with the first beep, and the
// icon and pictures are read without Qt's image-format plugins.
void ApplicationTest::startingLoadsNoSoundLibraryAndNoImagePlugin()
{
    WindowFixture window;
    // An icon must really be there, or the missing plugin would prove nothing.
    QVERIFY(!QApplication::windowIcon().isNull());
    // On Linux this lists the files mapped into the process, loaded libraries included. It covers
    // the whole process, so a library loaded by an earlier test would show up too.
    QFile maps(QStringLiteral("/proc/self/maps"));
    QVERIFY(maps.open(QIODevice::ReadOnly));
    const QByteArray loaded = maps.readAll();
    QVERIFY2(!loaded.contains("libcanberra"), "libcanberra is loaded");
    QVERIFY2(!loaded.contains("/imageformats/"), "an image-format plugin is loaded");
}

PELLORY_TEST_MAIN(ApplicationTest)
#include "tst_application.moc"
