// The clock as anyone would write it in Qt Widgets alone: the same window, with
// the same controls in the same places, fonts and colours, and the same
// pictures from resources of its own, but none of the program's platform layer.
// The benchmark sets the program beside it to see what that layer costs.

#include <QApplication>
#include <QCheckBox>
#include <QFont>
#include <QIcon>
#include <QLabel>
#include <QMovie>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

namespace {

// Light green, the window's colour; the time is blue.
const QColor Background(0x80, 0xff, 0x80);

QFont tahoma(int pixels)
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(pixels);
    return font;
}

QPushButton *button(const QString &caption, const QRect &place, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setFont(tahoma(24));
    button->setGeometry(place);
    return button;
}

QString clockText(int seconds)
{
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

int main(int argc, char *argv[])
{
    // Debian has no Tahoma; this one has its line height at the window's sizes.
    QFont::insertSubstitution(QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans Condensed"));
    QApplication app(argc, argv);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/plain/Pellory_Small.ico")));

    QWidget window(nullptr,
                   Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                           | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    window.setWindowTitle(QStringLiteral("Maldrec教材  Pellory"));
    window.setFixedSize(632, 236);
    window.setFont(tahoma(11));
    // The green goes on a backdrop of its own rather than on the window's palette,
    // which the buttons and the check box would inherit and draw their edges in.
    QWidget backdrop(&window);
    backdrop.setGeometry(0, 0, 632, 236);
    QPalette green = backdrop.palette();
    green.setColor(QPalette::Window, Background);
    backdrop.setPalette(green);
    backdrop.setAutoFillBackground(true);

    QLabel time(clockText(60), &window);
    time.setGeometry(129, 0, 503, 236);
    time.setAlignment(Qt::AlignCenter);
    time.setFont(tahoma(128));
    QPalette blue = time.palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    time.setPalette(blue);

    // The man stands in his first pose until a countdown starts him.
    QMovie runningMan(QStringLiteral(":/plain/running_man.gif"));
    runningMan.setCacheMode(QMovie::CacheAll);
    runningMan.jumpToFrame(0);
    // Like the portrait, drawn at its natural size from the corner; the window cuts off
    // what lies beyond.
    QLabel man(&window);
    man.setGeometry(QRect(QPoint(129, 0), runningMan.frameRect().size()));
    man.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    man.setMovie(&runningMan);
    man.hide();

    QPushButton *reset = button(QStringLiteral("Reset"), {0, 0, 129, 48}, &window);
    QPushButton *start = button(QStringLiteral("Start"), {0, 48, 129, 112}, &window);
    QCheckBox showMan(QStringLiteral("Running Man"), &window);
    showMan.setFont(tahoma(17));
    showMan.setGeometry(0, 160, 129, 24);

    // The portrait peeps out from behind the Close button, cut off by its corner.
    QWidget corner(&window);
    corner.setGeometry(0, 184, 129, 52);
    QLabel portrait(&corner);
    const QPixmap face(QStringLiteral(":/plain/portrait.png"));
    portrait.setPixmap(face);
    portrait.setGeometry(QRect(QPoint(2, -4), face.size()));
    QPushButton *close = button(QStringLiteral("Close"), {57, 0, 72, 52}, &corner);

    QTimer second;
    second.setTimerType(Qt::PreciseTimer);
    second.setInterval(1000);
    int left = 60;

    QObject::connect(start, &QPushButton::clicked, [&] {
        left = 60;
        runningMan.start();
        second.start();
    });
    QObject::connect(reset, &QPushButton::clicked, [&] {
        second.stop();
        left = 60;
        time.setText(clockText(left));
    });
    QObject::connect(&second, &QTimer::timeout, [&] {
        time.setText(clockText(--left));
        if (left > 0)
            return;
        second.stop();
        QApplication::beep();
        runningMan.stop();
        runningMan.jumpToFrame(0);
    });
    QObject::connect(&showMan, &QCheckBox::toggled, [&](bool shown) {
        man.setVisible(shown);
        time.setVisible(!shown);
    });
    QObject::connect(close, &QPushButton::clicked, &window, &QWidget::close);

    window.move(0, 0);
    window.show();
    return app.exec();
}
