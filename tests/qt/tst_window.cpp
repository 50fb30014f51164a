// What only Qt shows of the window: the flags and fixed size it gives it, its
// widgets where the controls are, its own buttons' texts, the keys as Qt names
// them, and the pixels Qt paints itself. What the window does is tested on the
// tests' backend, tests/shared/test_window.cpp.

#include "pellorytest.h"
#include "platform/pngimage.h"
#include "qtvalues.h"

#include <QFile>
#include <QTest>

class WindowTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void windowFlagsFixedSizeAndFont();
    void nativeButtonTexts();
    void widgetsStandWhereTheControlsAre();
    void qtKeys_data();
    void qtKeys();
    void pixelsQtPaints();

private:
    void showAndActivate();

    std::unique_ptr<WindowFixture> window_;
};

void WindowTest::init()
{
    window_ = std::make_unique<WindowFixture>();
}

void WindowTest::cleanup()
{
    window_.reset();
}

void WindowTest::showAndActivate()
{
    window_->form->show();
    window_->window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_->window()));
}

void WindowTest::windowFlagsFixedSizeAndFont()
{
    QWidget *window = window_->window();
    QCOMPARE(window->windowTitle(), QString::fromUtf8("Maldrec教材  Pellory"));
    QCOMPARE(window->size(), QSize(632, 236));
    QCOMPARE(window->minimumSize(), window->maximumSize());
    const Qt::WindowFlags flags = window->windowFlags();
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    // With the stand-in for Tahoma the window keeps its designed size.
    QCOMPARE(QFontMetrics(qtport::toQFont(window_->form->font()->spec())).height(), 13);
}

void WindowTest::nativeButtonTexts()
{
    TForm9 *form = window_->form;
    QCOMPARE(nativeButton(form->btnStart)->text(), "Start");
    QCOMPARE(nativeButton(form->Button2)->text(), "Reset");
    QCOMPARE(nativeButton(form->Button1)->text(), "Close");
    QCOMPARE(nativeButton(form->cbMan)->text(), "Running Man");
    QVERIFY(!nativeButton(form->cbMan)->isChecked());
}

// After start-up and after the window is rearranged, each control's widget
// stands where the control is and is shown as the control is; a label sized
// to its text has the size Qt measures it at.
void WindowTest::widgetsStandWhereTheControlsAre()
{
    TForm9 *form = window_->form;
    showAndActivate();
    const auto compareAll = [form] {
        ForEachControl(*form, [](TControl *control) {
            const QByteArray name = QByteArray::fromStdString(control->name());
            QVERIFY2(widget(control)->geometry() == geometry(control), name);
            QVERIFY2(widget(control)->isVisible() == control->showing(), name);
        });
    };
    compareAll();
    QVERIFY(widget(form->imgRun)->isHidden());

    form->Panel3->setWidth(200);
    QCOMPARE(widget(form->Button1)->geometry(), QRect(128, 0, 72, 52));
    form->txtTime->setAlign(TControl::alNone);
    form->txtTime->setCaption("0:5");
    const QFontMetrics metrics(qtport::toQFont(form->txtTime->font()->spec()));
    QCOMPARE(widget(form->txtTime)->size(),
             QSize(metrics.horizontalAdvance("0:5"), metrics.height()));
    compareAll();
}

// Keys as Qt names them, pressed on the focused widget; "clicked" names the
// native button that was clicked.
void WindowTest::qtKeys_data()
{
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QString>("focused");
    QTest::addColumn<QString>("clicked");
    QTest::newRow("Return") << QList<int>{Qt::Key_Return} << "Button2"
                            << "Button2";
    QTest::newRow("keypad Enter") << QList<int>{Qt::Key_Enter} << "Button2"
                                  << "Button2";
    QTest::newRow("Backtab goes back") << QList<int>{Qt::Key_Backtab} << "Button1"
                                       << "";
    QTest::newRow("Space clicks the push button") << QList<int>{Qt::Key_Space} << "Button2"
                                                  << "Button2";
    QTest::newRow("Space toggles the check box")
            << QList<int>{Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Space} << "cbMan"
            << "cbMan";
}

void WindowTest::qtKeys()
{
    QFETCH(QList<int>, keys);
    QFETCH(QString, focused);
    QFETCH(QString, clicked);
    showAndActivate();
    QStringList clicks;
    for (TButtonControl *button : {static_cast<TButtonControl *>(window_->form->Button1),
                                   static_cast<TButtonControl *>(window_->form->Button2),
                                   static_cast<TButtonControl *>(window_->form->btnStart),
                                   static_cast<TButtonControl *>(window_->form->cbMan)}) {
        connect(nativeButton(button), &QAbstractButton::clicked, this,
                [&clicks, button] { clicks << text(button->name()); });
    }
    for (int key : keys) {
        const auto modifiers = key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
    }
    TWinControl *active = window_->form->activeControl();
    QCOMPARE(active ? text(active->name()) : QString(), focused);
    QCOMPARE(QApplication::focusWidget(), widget(active));
    QCOMPARE(clicks.join(','), clicked);
    QCOMPARE(window_->form->cbMan->isChecked(), clicked == "cbMan");
}

// Qt's own buttons leave the panel's green at their corners; Qt draws the
// time centred, and the portrait one to one under Close.
void WindowTest::pixelsQtPaints()
{
    showAndActivate();
    const QImage shot = window_->window()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb green = qRgb(128, 255, 128);
    for (QPoint p : {QPoint(0, 0), QPoint(128, 47), QPoint(0, 48), QPoint(128, 159),
                     QPoint(127, 170), QPoint(57, 184), QPoint(128, 235)})
        QVERIFY2(shot.pixel(p) == green, qPrintable(QString("%1,%2").arg(p.x()).arg(p.y())));

    QRect ink;
    for (int y = 0; y < 236; ++y) {
        for (int x = 129; x < 632; ++x) {
            if (shot.pixel(x, y) == qRgb(0, 0, 255))
                ink |= QRect(x, y, 1, 1);
        }
    }
    QVERIFY(ink.width() > 150 && ink.height() > 80);
    QVERIFY2(qAbs(ink.center().x() - (129 + 632) / 2) <= 4, qPrintable(QString::number(ink.x())));
    QVERIFY2(qAbs(ink.center().y() - 236 / 2) <= 12, qPrintable(QString::number(ink.y())));

    // The portrait's rows 0-3 are above Panel1 and its columns 55-59 under Close.
    QFile file(":/res/portrait.png");
    QVERIFY(file.open(QIODevice::ReadOnly));
    TPngImage portrait;
    portrait.loadFromData(bytes(file.readAll()));
    const QImage picture = qimage(portrait.image()).convertToFormat(QImage::Format_RGB32);
    for (int y = 184; y <= 235; ++y) {
        for (int x = 2; x <= 56; ++x)
            QCOMPARE(shot.pixel(x, y), picture.pixel(x - 2, y - 184 + 4));
    }
    const QImage button = widget(window_->form->Button1)
                                  ->grab()
                                  .toImage()
                                  .convertToFormat(QImage::Format_RGB32);
    for (int y = 4; y < 48; ++y) {
        for (int x = 1; x < 5; ++x)
            QCOMPARE(shot.pixel(57 + x, 184 + y), button.pixel(x, y));
    }
}

PELLORY_TEST_MAIN(WindowTest)
#include "tst_window.moc"
