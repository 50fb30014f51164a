#include "qtcanvas.h"

#include <QFontMetrics>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace qtport {

// A negative height is the character height alone, which is what Qt's pixel size means.
QFont toQFont(const FontSpec &font)
{
    QFont result(QString::fromStdString(font.name));
    result.setPixelSize(std::max(1, std::abs(std::max(font.height, -INT_MAX))));
    return result;
}

QImage toQImage(const Bitmap &picture)
{
    return QImage(reinterpret_cast<const uchar *>(picture.bits()), picture.width(),
                  picture.height(), picture.width() * 4, QImage::Format_ARGB32_Premultiplied);
}

void QtCanvas::fill(const Rect &area, Rgb colour)
{
    painter_.fillRect(QRect(area.left, area.top, area.width, area.height), toQColor(colour));
}

void QtCanvas::textOut(int x, int y, std::string_view text, const FontSpec &font, Rgb colour)
{
    const QFont qtFont = toQFont(font);
    painter_.setFont(qtFont);
    painter_.setPen(toQColor(colour));
    const int baseline = y + QFontMetrics(qtFont).ascent();
    painter_.drawText(QPoint(x, baseline), QString::fromUtf8(text.data(), qsizetype(text.size())));
}

// In strips, as Qt hands the rows of a taller picture to helper threads and
// waits for them: four more wake-ups for work the window's own thread does in
// a fraction of a millisecond.
void QtCanvas::draw(int x, int y, const Bitmap &picture)
{
    constexpr int StripRows = 64;
    const QImage image = toQImage(picture);
    for (int top = 0; top < picture.height(); top += StripRows) {
        const QRect strip(0, top, picture.width(), std::min(StripRows, picture.height() - top));
        painter_.drawImage(QPoint(x, y + top), image, strip);
    }
}

void paintWidget(QWidget *widget, PeerEvents &events)
{
    QPainter painter(widget);
    QtCanvas surface(painter);
    events.paint(surface);
}

} // namespace qtport
