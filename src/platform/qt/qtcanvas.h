#pragma once

#include "platform/backend.h"

#include <QColor>
#include <QFont>
#include <QImage>

class QPainter;
class QWidget;

namespace qtport {

// The components' values as Qt takes them.
QFont toQFont(const FontSpec &font);
inline QColor toQColor(Rgb colour)
{
    return QColor(colour.red, colour.green, colour.blue);
}
// The picture's own pixels, not a copy: valid while the picture is unchanged.
QImage toQImage(const Bitmap &picture);

// A canvas that paints with a QPainter.
class QtCanvas : public Canvas
{
public:
    explicit QtCanvas(QPainter &painter) : painter_(painter) { }

    void fill(const Rect &area, Rgb colour) override;
    void textOut(int x, int y, std::string_view text, const FontSpec &font, Rgb colour) override;
    void draw(int x, int y, const Bitmap &picture) override;

private:
    QPainter &painter_;
};

// Hands a widget's paint event up to its component, which paints on a QtCanvas.
void paintWidget(QWidget *widget, PeerEvents &events);

} // namespace qtport
