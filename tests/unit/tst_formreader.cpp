/*
 * Covers the same ground for forms whose widgets are separate objects: values are checked on the
 * control and, where it matters, on the widget that shows it. The descriptions and the faulty
 * inputs come from the Crafted helpers, and the form classes from testform.h. A last test reads a
 * window whose class lacks one of the fields its description needs.
 */
#include "craftedinputs.h"
#include "pellorytest.h"
#include "platform/formreader.h"
#include "platform/sysutils.h"
#include "testform.h"
#include "ufPellory_withoutImage1.h"

#include <QTest>

class FormReaderTest : public QObject
{
    Q_OBJECT

private slots:
    void readsObjectsPropertiesFieldsAndHandlers();
    void aDifferentFontHeightScalesTheWindow();
    void faults_data();
    void faults();
    void aFieldTheWindowClassLacksIsNamed();
};

void FormReaderTest::readsObjectsPropertiesFieldsAndHandlers()
{
    TTestForm form;
    FormReader(Crafted::goodDescription().toStdString()).read(form);
    QCOMPARE(text(form.name()), "Test");
    QCOMPARE(text(form.caption()), QString::fromUtf8("It's 教材"));
    // The caption has to reach the widget too, not just the control that stores it.
    QCOMPARE(widget(&form)->windowTitle(), QString::fromUtf8("It's 教材"));
    QCOMPARE(form.borderIcons(), TForm::TBorderIcons(TForm::biSystemMenu));
    QVERIFY(form.Panel);
    QCOMPARE(geometry(form.Panel).topLeft(), QPoint(5, -4));
    QCOMPARE(form.Panel->color(), clBlue);
    QCOMPARE(form.Panel->font()->height(), -20);
    QCOMPARE(form.Panel->parent(), &form);
    // The widgets must be nested like the controls, or the panel would not appear inside the
    // window.
    QCOMPARE(widget(form.Panel)->parentWidget(), widget(&form));
    QVERIFY(form.Go && form.Go->parent() == form.Panel);
    // Looking the button up by name and reading the field must lead to the same object.
    QCOMPARE(controlNamed<TButton>(&form, "Go"), form.Go);
    form.Go->Click();
    QCOMPARE(form.clicks, 1);
    // The field is tested before the picture is asked for, so a missing object fails the check
    // instead of crashing.
    QVERIFY(form.Picture && form.Picture->picture()->graphic());
    QCOMPARE(form.Picture->width(), 60);
    QVERIFY(form.Ticker && form.Ticker->interval() == 250 && !form.Ticker->isEnabled());
}

void FormReaderTest::aDifferentFontHeightScalesTheWindow()
{
    TScaledForm form;
    form.readDescription();
    // The expected sizes rest on this height: with 16 in the description, 64 would become 64 * 13
    // / 16 = 52.
    QCOMPARE(QFontMetrics(ToQFont(form.font()->spec())).height(), 13);
    QCOMPARE(widget(&form)->size(), QSize(130, 65));
    QCOMPARE(geometry(form.Side), QRect(0, 0, 26, 65));
    QCOMPARE(geometry(form.Loose), QRect(52, 13, 39, 26));
}

// Each fault names its line.
void FormReaderTest::faults_data()
{
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("message");
    // Each faulty input becomes one row under its own name, its bytes taken as UTF-8; faults()
    // turns them back into UTF-8 for the reader.
    for (const BadInput &bad : Crafted::badDescriptions())
        QTest::newRow(qPrintable(bad.name)) << QString::fromUtf8(bad.bytes) << bad.message;
}

void FormReaderTest::faults()
{
    QFETCH(QString, description);
    QFETCH(QString, message);
    TTestForm form;
    try {
        FormReader(description.toStdString()).read(form);
        QFAIL("the description was accepted");
    } catch (const EReadError &error) {
        // The expected message may be just part of the text, and the full text is printed if it is
        // not found.
        QVERIFY2(text(error.Message()).contains(message), qPrintable(text(error.Message())));
    }
}

// The window class as it would be had one of its fields been left unpublished
// (ufPellory_withoutImage1.h, made from the real one by the build): the
// description's object finds no field to go in, and reading says which.
void FormReaderTest::aFieldTheWindowClassLacksIsNamed()
{
    TForm9WithoutImage1 form;
    try {
        form.readDescription();
        QFAIL("the description was read into a class that lacks a field");
    } catch (const EReadError &error) {
        // The message names the window TForm9, although the C++ class here is TForm9WithoutImage1.
        QVERIFY2(text(error.Message()).contains("TForm9 has no field Image1"),
                 qPrintable(text(error.Message())));
    }
}

PELLORY_TEST_MAIN(FormReaderTest)
#include "tst_formreader.moc"
