#include "craftedinputs.h"
#include "pellorytest.h"
#include "platform/formreader.h"
#include "platform/sysutils.h"
#include "testform.h"

#include <QTest>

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
    FormReader(Crafted::goodDescription()).read(&form);
    QCOMPARE(form.objectName(), "Test");
    QCOMPARE(form.windowTitle(), QString::fromUtf8("It's 教材"));
    QCOMPARE(form.borderIcons(), TForm::TBorderIcons(TForm::biSystemMenu));
    QVERIFY(form.Panel);
    QCOMPARE(form.Panel->pos(), QPoint(5, -4));
    QCOMPARE(form.Panel->color(), Graphics::clBlue);
    QCOMPARE(form.Panel->controlFont()->height(), -20);
    QCOMPARE(form.Panel->parentWidget(), &form);
    auto *go = form.findChild<TButton *>("Go");
    QVERIFY(go && go->parentWidget() == form.Panel);
    go->Click();
    QCOMPARE(form.clicks, 1);
    auto *ticker = form.findChild<TTimer *>("Ticker");
    QVERIFY(ticker && ticker->interval() == 250 && !ticker->isEnabled());
}

void FormReaderTest::aDifferentFontHeightScalesTheWindow()
{
    TScaledForm form;
    form.readDescription();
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
    for (const BadInput &bad : Crafted::badDescriptions())
        QTest::newRow(qPrintable(bad.name)) << QString::fromUtf8(bad.bytes) << bad.message;
}

void FormReaderTest::faults()
{
    QFETCH(QString, description);
    QFETCH(QString, message);
    TTestForm form;
    try {
        FormReader(description).read(&form);
        QFAIL("the description was accepted");
    } catch (const EReadError &error) {
        QVERIFY2(error.Message().contains(message), qPrintable(error.Message()));
    }
}

PELLORY_TEST_MAIN(FormReaderTest)
#include "tst_formreader.moc"
