/*
 * Reads window descriptions from text into small test forms and compares the resulting objects
 * with what the text asked for. The forms carry the fields and slots that the descriptions name,
 * so that the reader has something to fill and connect. Faulty descriptions come as table rows of
 * text and expected message, and one test function runs them row by row, expecting an EReadError.
 * Each test builds a fresh form, so none depends on what another has read.
 */
#include "pellorytest.h"
#include "platform/formreader.h"
#include "platform/sysutils.h"

#include <QTest>

// A small window to read descriptions into.
class TTestForm : public TForm
{
    Q_OBJECT
    Q_PROPERTY(TPanel *Panel MEMBER Panel)
    Q_PROPERTY(TButton *Wrong MEMBER Wrong)

public:
    // Null until a description with an object named Panel is read, so a non-null pointer
    // afterwards shows that the reader stored the object here. The property of the same name makes
    // the field reachable by name at run time.
    TPanel *Panel = nullptr;
    // Holds a TButton, so a description that puts a TPanel named Wrong here must be refused. The
    // row "field of another class" depends on this type.
    TButton *Wrong = nullptr;
    int clicks = 0;

public slots:
    // Must stay a slot that takes a TObject pointer to serve as OnClick. It just counts, so one
    // click has to give exactly 1.
    void PanelButtonClick(TObject *) { ++clicks; }
};

// Laid out for a font whose "0" is 16 pixels high, where ours is 13.
class TScaledForm : public TForm
{
    Q_OBJECT
};

class FormReaderTest : public QObject
{
    Q_OBJECT

private slots:
    void readsObjectsPropertiesFieldsAndHandlers();
    void aDifferentFontHeightScalesTheWindow();
    void faults_data();
    void faults();
};

void FormReaderTest::readsObjectsPropertiesFieldsAndHandlers()
{
    TTestForm form;
    // The two quotes in It''s stand for one quote in the text. Panel is nested in Test and Go in
    // Panel, which decides the parents checked below.
    FormReader(R"(object Test: TTestForm
  Caption = 'It''s 教材'
  BorderIcons = [biSystemMenu]
  object Panel: TPanel
    Left = 5
    Top = -4
    Color = clBlue
    Font.Height = -20
    object Go: TButton
      OnClick = PanelButtonClick
    end
  end
  object Ticker: TTimer
    Enabled = False
    Interval = 250
  end
end)")
            .read(&form);
    QCOMPARE(form.objectName(), "Test");
    QCOMPARE(form.windowTitle(), QString::fromUtf8("It's 教材"));
    QCOMPARE(form.borderIcons(), TForm::TBorderIcons(TForm::biSystemMenu));
    QVERIFY(form.Panel);
    QCOMPARE(form.Panel->pos(), QPoint(5, -4));
    QCOMPARE(form.Panel->color(), Graphics::clBlue);
    QCOMPARE(form.Panel->controlFont()->height(), -20);
    QCOMPARE(form.Panel->parentWidget(), &form);
    auto *go = form.findChild<TButton *>("Go");
    // The null check comes first, since findChild gives null when there is no TButton named Go.
    QVERIFY(go && go->parentWidget() == form.Panel);
    // Clicking the button shows that the name PanelButtonClick was resolved to the slot and
    // connected.
    go->Click();
    QCOMPARE(form.clicks, 1);
    auto *ticker = form.findChild<TTimer *>("Ticker");
    QVERIFY(ticker && ticker->interval() == 250 && !ticker->isEnabled());
}

// Positions shrink by 13/16 just as sizes do: a length of 160 becomes 160 * 13 / 16 = 130, and 48
// becomes 39.
void FormReaderTest::aDifferentFontHeightScalesTheWindow()
{
    TScaledForm form;
    form.readDescription();
    // Checked first because the sizes below hold for a font height of 13; another font would make
    // them fail for a reason other than the scaling.
    QCOMPARE(QFontMetrics(form.font()).height(), 13);
    QCOMPARE(form.size(), QSize(130, 65));
    QCOMPARE(form.findChild<TPanel *>("Side")->geometry(), QRect(0, 0, 26, 65));
    QCOMPARE(form.findChild<TPanel *>("Loose")->geometry(), QRect(52, 13, 39, 26));
}

// Each fault names its line.
void FormReaderTest::faults_data()
{
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("message");
    const QString panel = "object Test: TTestForm\n object P: TPanel\n  %1\n end\nend";
    QTest::newRow("another class") << "object Test: TForm9\nend"
                                   << "line 1: Test describes a TForm9";
    QTest::newRow("unknown class") << "object Test: TTestForm\n object X: TGauge\n end\nend"
                                   << "line 2: unknown class TGauge";
    QTest::newRow("picture class as a control")
            << "object Test: TTestForm\n object X: TPngImage\n end\nend"
            << "line 2: unknown class TPngImage";
    QTest::newRow("unknown property")
            << panel.arg("Colour = 5") << "line 3: TPanel has no property Colour";
    QTest::newRow("unknown part") << panel.arg("Pen.Width = 5") << "line 3: TPanel has no part Pen";
    QTest::newRow("unknown enum value")
            << panel.arg("Align = alMiddle") << "line 3: unknown value alMiddle for Align";
    QTest::newRow("unknown set member") << "object Test: TTestForm\n BorderIcons = [biHelp]\nend"
                                        << "line 2: unknown set member biHelp";
    QTest::newRow("unknown handler") << "object Test: TTestForm\n OnActivate = FormShow\nend"
                                     << "line 2: TTestForm has no handler FormShow";
    // The window does have a slot setWindowTitle, but it takes a string, so a matching name is not
    // enough: the parameter must fit too.
    QTest::newRow("method that takes no sender")
            << "object Test: TTestForm\n OnActivate = setWindowTitle\nend"
            << "line 2: TTestForm has no handler setWindowTitle";
    QTest::newRow("number for a text")
            << panel.arg("TabStop = 1") << "line 3: unsuitable value for TabStop";
    QTest::newRow("text for a number")
            << panel.arg("Left = '5'") << "line 3: unsuitable value for Left";
    QTest::newRow("number out of range")
            << panel.arg("Left = 99999999999") << "line 3: number out of range";
    QTest::newRow("read-only property")
            << panel.arg("Font = 5") << "line 3: unsuitable value for Font";
    QTest::newRow("missing =") << panel.arg("Left 5") << "line 3: '=' expected";
    QTest::newRow("unterminated string") << "object Test: TTestForm\n Caption = 'abc\nend"
                                         << "line 2: unterminated string";
    QTest::newRow("stray character") << panel.arg("Left = @") << "line 3: unexpected character '@'";
    QTest::newRow("missing end") << "object Test: TTestForm\n object P: TPanel\n end\n"
                                 << "line 4: 'end' expected";
    QTest::newRow("text after the end") << "object Test: TTestForm\nend\nend"
                                        << "line 3: text after the final 'end'";
    QTest::newRow("empty") << ""
                           << "line 1: 'object' expected";
    QTest::newRow("same name twice")
            << "object Test: TTestForm\n object P: TPanel\n end\n object P: TPanel\n end\nend"
            << "line 4: a component named P already exists";
    QTest::newRow("field of another class")
            << "object Test: TTestForm\n object Wrong: TPanel\n end\nend"
            << "line 2: the field Wrong cannot hold a TPanel";
    QTest::newRow("control outside a control")
            << "object Test: TTestForm\n object T: TTimer\n  object P: TPanel\n  end\n end\nend"
            << "line 3: a TPanel needs a control to live in";
    QTest::newRow("picture not embedded") << "object Test: TTestForm\n object I: TImage\n  "
                                             "Picture.Graphic = TPngImage('missing.png')\n end\nend"
                                          << "line 3: Resource missing.png not found";
    QTest::newRow("picture of an unknown class")
            << "object Test: TTestForm\n object I: TImage\n  Picture.Graphic = "
               "TBitmap('portrait.png')\n end\nend"
            << "line 3: unknown picture class TBitmap";
    // The failure comes from decoding and not from looking the file up, hence a message other than
    // that for the missing picture.
    QTest::newRow("picture that is no PNG")
            << "object Test: TTestForm\n object I: TImage\n  "
               "Picture.Graphic = TPngImage('running_man.gif')\n end\nend"
            << "line 3: Cannot read the PNG picture";
}

void FormReaderTest::faults()
{
    QFETCH(QString, description);
    QFETCH(QString, message);
    TTestForm form;
    try {
        FormReader(description).read(&form);
        // Reached only if read returns without throwing. Exceptions other than EReadError are not
        // caught here and fail the test as well.
        QFAIL("the description was accepted");
    } catch (const EReadError &error) {
        QVERIFY2(error.Message().contains(message), qPrintable(error.Message()));
    }
}

PELLORY_TEST_MAIN(FormReaderTest)
#include "tst_formreader.moc"
