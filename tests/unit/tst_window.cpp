/*
 * Checks the window as a user meets it: bounds, colours, focus, keys and closing. Each test gets
 * its own WindowFixture, and most begin with showAndActivate(), since focus and real widget
 * geometry need a shown, active window. Results are compared on two sides, the form's controls and
 * the native widgets behind them, so that the two cannot drift apart unnoticed. The colour and
 * portrait tests read pixels from a grab of the window.
 */
#include "pellorytest.h"
#include "platform/pngimage.h"
#include "qtvalues.h"

#include <QCheckBox>
#include <QFile>
#include <QPushButton>
#include <QTest>

class WindowTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void boundsAfterStartUp_data();
    void boundsAfterStartUp();
    void frameAndCaption();
    void colours();
    void portraitShowsOneToOne();
    void firstActivationFocusesResetAndMovesOnce();
    void keys_data();
    void keys();
    void arrowsStayInTheirPanel_data();
    void arrowsStayInTheirPanel();
    void closeButtonClosesTheWindow();

private:
    void showAndActivate();
    QString focusedName() const;

    std::unique_ptr<WindowFixture> window_;
};

void WindowTest::init()
{
    window_ = std::make_unique<WindowFixture>();
}

void WindowTest::cleanup()
{
    // Destroys the window before the next test builds its own, so focus, position and a running
    // countdown do not carry over.
    window_.reset();
}

void WindowTest::showAndActivate()
{
    window_->form->show();
    window_->window()->activateWindow();
    // Key events need an active window, so this waits for it. A failed QVERIFY marks the test as
    // failed but returns only from this helper, and the caller goes on.
    QVERIFY(QTest::qWaitForWindowActive(window_->window()));
}

QString WindowTest::focusedName() const
{
    TWinControl *active = window_->form->activeControl();
    // With no active control this gives an empty string, which matches no control name.
    return active ? text(active->name()) : QString();
}

void WindowTest::boundsAfterStartUp_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("bounds");
    // Bounds are relative to the parent. The left column is filled exactly: 48 + 112 + 24 + 52 =
    // 236, the height of Panel3. The label takes the rest of the width: 129 + 503 = 632.
    QTest::newRow("Panel3") << "Panel3" << QRect(0, 0, 129, 236);
    QTest::newRow("Button2") << "Button2" << QRect(0, 0, 129, 48);
    QTest::newRow("btnStart") << "btnStart" << QRect(0, 48, 129, 112);
    QTest::newRow("cbMan") << "cbMan" << QRect(0, 160, 129, 24);
    QTest::newRow("Panel1") << "Panel1" << QRect(0, 184, 129, 52);
    // Inside Panel1, which is 52 high, the image starts 4 above the top edge and reaches below the
    // bottom one, so only part of it can be seen.
    QTest::newRow("Image1") << "Image1" << QRect(2, -4, 105, 105);
    QTest::newRow("Button1") << "Button1" << QRect(57, 0, 72, 52);
    QTest::newRow("txtTime") << "txtTime" << QRect(129, 0, 503, 236);
}

void WindowTest::boundsAfterStartUp()
{
    QFETCH(QString, name);
    QFETCH(QRect, bounds);
    showAndActivate();
    auto *control = controlNamed(window_->form, name);
    QVERIFY(control);
    QCOMPARE(geometry(control), bounds);
    // The control's own record and the widget on screen must agree. A layout that updates only one
    // of them fails here.
    QCOMPARE(widget(control)->geometry(), bounds);
    QVERIFY(widget(control)->isVisible());
    // The running man starts hidden, and so takes no room from the label.
    QVERIFY(!window_->form->imgRun->visible());
    QVERIFY(widget(window_->form->imgRun)->isHidden());
}

void WindowTest::frameAndCaption()
{
    TForm9 *form = window_->form;
    QWidget *window = window_->window();
    QCOMPARE(window->windowTitle(), QString::fromUtf8("Maldrec教材  Pellory"));
    QCOMPARE(window->size(), QSize(632, 236));
    // Equal minimum and maximum sizes are what keep the user from resizing the window.
    QCOMPARE(window->minimumSize(), window->maximumSize());
    const Qt::WindowFlags flags = window->windowFlags();
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QCOMPARE(text(form->btnStart->caption()), "Start");
    QCOMPARE(nativeButton(form->btnStart)->text(), "Start");
    QCOMPARE(nativeButton(form->Button2)->text(), "Reset");
    QCOMPARE(nativeButton(form->Button1)->text(), "Close");
    QCOMPARE(nativeButton(form->cbMan)->text(), "Running Man");
    QVERIFY(!form->cbMan->isChecked());
    // The countdown must not run until Start is clicked, though its interval is already set.
    QVERIFY(!form->tim1second->isEnabled());
    QCOMPARE(form->tim1second->interval(), 1000);
    // With the stand-in for Tahoma the window keeps its designed size.
    QCOMPARE(QFontMetrics(ToQFont(form->font()->spec())).height(), 13);
}

void WindowTest::colours()
{
    showAndActivate();
    const QImage shot = window_->window()->grab().toImage();
    const QRgb green = qRgb(128, 255, 128);
    // Window, label and panel backgrounds, and the corners around the buttons' faces.
    for (QPoint p : {QPoint(631, 0), QPoint(631, 235), QPoint(140, 10), QPoint(0, 184),
                     QPoint(1, 230), QPoint(127, 170), QPoint(0, 0), QPoint(128, 47), QPoint(0, 48),
                     QPoint(128, 159), QPoint(57, 184), QPoint(128, 235)})
        QVERIFY2(shot.pixel(p) == green, qPrintable(QString("%1,%2").arg(p.x()).arg(p.y())));

    // The digits: blue, centred in the label both ways.
    QRect ink;
    // Only the label's area is searched, columns 129 to 631. Pixels of pure blue count and blended
    // edge pixels do not, so the rectangle can be slightly smaller than the digits.
    for (int y = 0; y < 236; ++y) {
        for (int x = 129; x < 632; ++x) {
            if (shot.pixel(x, y) == qRgb(0, 0, 255))
                ink |= QRect(x, y, 1, 1);
        }
    }
    // The minimum size rules out a few stray blue pixels passing for the digits. The centre may be
    // off by 4 pixels across, around column 380, and by 12 down, around row 118.
    QVERIFY(ink.width() > 150 && ink.height() > 80);
    QVERIFY2(qAbs(ink.center().x() - (129 + 632) / 2) <= 4, qPrintable(QString::number(ink.x())));
    QVERIFY2(qAbs(ink.center().y() - 236 / 2) <= 12, qPrintable(QString::number(ink.y())));
}

// The portrait is opaque, so blending leaves its pixels as they are; rows 0-3
// are above Panel1 and columns 55-59 lie under the Close button.
void WindowTest::portraitShowsOneToOne()
{
    showAndActivate();
    QFile file(":/res/portrait.png");
    QVERIFY(file.open(QIODevice::ReadOnly));
    TPngImage portrait;
    portrait.loadFromData(bytes(file.readAll()));
    const QImage picture = qimage(portrait.image()).convertToFormat(QImage::Format_RGB32);
    const QImage shot = window_->window()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Panel1 starts at row 184 and the image 4 rows above it, 2 columns in. Window pixel (2, 184)
    // is therefore portrait pixel (0, 4), and (56, 235) is (54, 55).
    for (int y = 184; y <= 235; ++y) {
        for (int x = 2; x <= 56; ++x)
            QCOMPARE(shot.pixel(x, y), picture.pixel(x - 2, y - 184 + 4));
    }
    // Grabbed alone, the button holds nothing of the portrait. If its pixels match those in the
    // window, it is drawn on top of the picture.
    const QImage button = widget(window_->form->Button1)
                                  ->grab()
                                  .toImage()
                                  .convertToFormat(QImage::Format_RGB32);
    // Columns 1 to 4 of the button are window columns 58 to 61, where portrait columns 56 to 59
    // would show if the picture were in front.
    for (int y = 4; y < 48; ++y) {
        for (int x = 1; x < 5; ++x)
            QCOMPARE(shot.pixel(57 + x, 184 + y), button.pixel(x, y));
    }
}

void WindowTest::firstActivationFocusesResetAndMovesOnce()
{
    QWidget *window = window_->window();
    // Placed away from the corner first, so that ending at (0, 0) proves that the activation moved
    // it.
    window->move(300, 200);
    showAndActivate();
    QCOMPARE(focusedName(), "Button2");
    // The move may come only after further events, so this keeps processing them until the
    // position matches or time runs out.
    QTRY_COMPARE(window->pos(), QPoint(0, 0));
    QCOMPARE(window_->form->left(), 0);
    QCOMPARE(window_->form->top(), 0);

    // Later activations are no first activation: the window stays where it is put.
    window->move(200, 100);
    // Another window has to take the activation first, or activating this one again would be no
    // change and would test nothing.
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    QCOMPARE(window->pos(), QPoint(200, 100));
}

// Keys pressed on the focused control; "clicks" counts the buttons' clicks.
void WindowTest::keys_data()
{
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QString>("focused");
    QTest::addColumn<QString>("clicked");
    // The first activation leaves the focus on Button2, so every row starts from there.
    QTest::newRow("Enter clicks Reset at once") << QList<int>{Qt::Key_Return} << "Button2"
                                                << "Button2";
    QTest::newRow("keypad Enter too") << QList<int>{Qt::Key_Enter} << "Button2"
                                      << "Button2";
    QTest::newRow("Tab then Enter clicks Start")
            << QList<int>{Qt::Key_Tab, Qt::Key_Return} << "btnStart"
            << "btnStart";
    QTest::newRow("Space clicks the focused button") << QList<int>{Qt::Key_Space} << "Button2"
                                                     << "Button2";
    QTest::newRow("Escape does nothing") << QList<int>{Qt::Key_Escape} << "Button2"
                                         << "";
    // The order is Button2, btnStart, cbMan, Button1. Three tabs end on Button1 and a fourth
    // returns to Button2. Panel1 is no tab stop, although the arrow keys can reach it.
    QTest::newRow("tab stops in order")
            << QList<int>{Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab} << "Button1"
            << "";
    QTest::newRow("Tab wraps") << QList<int>{Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab}
                               << "Button2"
                               << "";
    QTest::newRow("Shift+Tab goes back") << QList<int>{Qt::Key_Backtab} << "Button1"
                                         << "";
    QTest::newRow("Enter on the check box does nothing")
            << QList<int>{Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Return} << "cbMan"
            << "";
    QTest::newRow("Space toggles the check box")
            << QList<int>{Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Space} << "cbMan"
            << "cbMan";
}

void WindowTest::keys()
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
        // Listens to the native button, so a click counts whichever key caused it, in the order
        // the clicks happen.
        connect(nativeButton(button), &QAbstractButton::clicked, this,
                [&clicks, button] { clicks << text(button->name()); });
    }
    for (int key : keys) {
        // Qt reports Shift+Tab as a key of its own, with Shift still held, so the modifier is sent
        // along.
        const auto modifiers = key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier;
        // The focused widget is looked up for every key, because a Tab before it may have moved
        // the focus.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
    }
    QCOMPARE(focusedName(), focused);
    // Joining the names also catches repeats: a key that clicked twice would give
    // "Button2,Button2" and fail.
    QCOMPARE(clicks.join(','), clicked);
    // The box starts unticked, so it may be ticked only in the row where it was clicked.
    QCOMPARE(window_->form->cbMan->isChecked(), clicked == "cbMan");
}

void WindowTest::arrowsStayInTheirPanel_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("to");
    // The arrows go round the children of Panel3: Button2, btnStart, cbMan, Panel1. Down and Right
    // go forward, Up and Left go back, and both ends wrap.
    QTest::newRow("Down from Reset") << "Button2" << int(Qt::Key_Down) << "btnStart";
    QTest::newRow("Right from the check box reaches Panel1")
            << "cbMan" << int(Qt::Key_Right) << "Panel1";
    QTest::newRow("Down from Panel1 wraps") << "Panel1" << int(Qt::Key_Down) << "Button2";
    QTest::newRow("Up from Reset wraps") << "Button2" << int(Qt::Key_Up) << "Panel1";
    QTest::newRow("Left from Start") << "btnStart" << int(Qt::Key_Left) << "Button2";
    // Button1 has no neighbour to go to inside Panel1, so the focus stays and does not leave for
    // the outer panel.
    QTest::newRow("Close is alone in Panel1") << "Button1" << int(Qt::Key_Down) << "Button1";
}

void WindowTest::arrowsStayInTheirPanel()
{
    QFETCH(QString, from);
    QFETCH(int, key);
    QFETCH(QString, to);
    showAndActivate();
    // The focus is set directly, since Panel1 cannot be reached with Tab.
    widget(controlNamed(window_->form, from))->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    QCOMPARE(focusedName(), to);
    QCOMPARE(window_->beeps, 0);
    // Passing over Start with an arrow key must only move the focus and not click it.
    QVERIFY(!window_->running());
}

void WindowTest::closeButtonClosesTheWindow()
{
    showAndActivate();
    // The countdown is started first, so that closing is tested while the timer runs.
    window_->form->btnStart->Click();
    window_->form->Button1->Click();
    QVERIFY(!window_->window()->isVisible());
    QVERIFY(!window_->form->visible());
    // Without a top-level widget the loop below would check nothing and pass.
    QVERIFY(QApplication::topLevelWidgets().count() >= 1);
    for (QWidget *topLevel : QApplication::topLevelWidgets())
        QVERIFY(!topLevel->isVisible());
    QCOMPARE(window_->beeps, 0);
}

PELLORY_TEST_MAIN(WindowTest)
#include "tst_window.moc"
