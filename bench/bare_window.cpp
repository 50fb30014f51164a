// The least a Qt Widgets window of the clock's size can cost: a fixed-size
// window with one label showing "1:00", in the clock's font and colours so that
// both put the same pixels on the screen. The benchmark compares the clock
// with this.

#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare Qt window"));
    window.setFixedSize(632, 236);
    QPalette colours = window.palette();
    colours.setColor(QPalette::Window, QColor(0x80, 0xff, 0x80));
    colours.setColor(QPalette::WindowText, Qt::blue);
    window.setPalette(colours);
    QLabel label(QStringLiteral("1:00"), &window);
    QFont font(QStringLiteral("DejaVu Sans Condensed"));
    font.setPixelSize(128);
    label.setFont(font);
    label.setAlignment(Qt::AlignCenter);
    label.setGeometry(129, 0, 503, 236);
    window.show();
    return app.exec();
}
