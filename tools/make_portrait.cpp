// Generates res/portrait.png, the small face shown next to the countdown.
// Usage: make_portrait <output.png>

#include "pngwriter.h"
#include "portrait_design.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>
#include <string>

static const QColor background = QColor::fromRgb(PortraitDesign::Background);
static const QColor outline(40, 25, 20);
static const QColor skin(250, 214, 180);
static const QColor hair(165, 62, 28);
static const QColor shirt(70, 110, 170);

static QImage drawPortrait()
{
    // RGB32 is opaque by construction, so antialiased edges blend into the
    // green instead of leaving translucent pixels.
    QImage image(PortraitDesign::Width, PortraitDesign::Height, QImage::Format_RGB32);
    image.fill(background);

    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(outline, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));

    // Shoulders first so the neck and head overlap them.
    p.setBrush(shirt);
    p.drawRoundedRect(QRectF(8.5, 49.5, 38, 14), 7, 7);
    p.setBrush(skin);
    p.drawRect(QRectF(22.5, 43.5, 9, 8));

    // Ears go first so the face covers their inner edge.
    p.drawEllipse(QRectF(11.5, 26.5, 6, 9));
    p.drawEllipse(QRectF(36.5, 26.5, 6, 9));

    p.drawEllipse(QRectF(14.5, 12.5, 25, 36));

    // The hair is a cap whose lower edge forms the fringe, so the forehead stays visible.
    QPainterPath cap;
    cap.moveTo(14.0, 27.0);
    cap.cubicTo(11.5, 10.0, 23.0, 6.0, 27.0, 6.5);
    cap.cubicTo(31.0, 6.0, 42.5, 10.0, 40.0, 27.0);
    cap.cubicTo(38.5, 20.0, 36.5, 17.5, 33.0, 17.0);
    cap.cubicTo(29.0, 19.0, 24.0, 17.5, 21.5, 16.0);
    cap.cubicTo(17.5, 18.0, 15.5, 21.0, 14.0, 27.0);
    p.setBrush(hair);
    p.drawPath(cap);

    // Moustache and chin beard are one shape so they read as a goatee at this size.
    QPainterPath goatee;
    goatee.moveTo(21.5, 39.5);
    goatee.cubicTo(24.0, 37.0, 30.0, 37.0, 32.5, 39.5);
    goatee.lineTo(31.5, 45.0);
    goatee.cubicTo(30.0, 48.0, 28.5, 49.5, 27.0, 50.5);
    goatee.cubicTo(25.5, 49.5, 24.0, 48.0, 22.5, 45.0);
    goatee.closeSubpath();
    p.drawPath(goatee);

    p.setBrush(QColor(150, 50, 50));
    p.drawEllipse(QRectF(24.5, 40.8, 5, 2));

    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(25.0, 31.0, 4, 5), 200 * 16, 140 * 16);

    // Eyes before the glasses: the lenses tint them slightly, like real glass.
    p.setPen(Qt::NoPen);
    p.setBrush(outline);
    p.drawEllipse(QPointF(21.5, 28.5), 1.3, 1.3);
    p.drawEllipse(QPointF(32.5, 28.5), 1.3, 1.3);

    p.setPen(QPen(QColor(20, 20, 20), 1.4));
    p.setBrush(QColor(255, 255, 255, 60));
    p.drawEllipse(QPointF(21.5, 28.5), 4.5, 4.0);
    p.drawEllipse(QPointF(32.5, 28.5), 4.5, 4.0);
    p.drawLine(QPointF(26.0, 28.0), QPointF(28.0, 28.0));
    p.drawLine(QPointF(17.0, 28.0), QPointF(14.5, 27.0));
    p.drawLine(QPointF(37.0, 28.0), QPointF(39.5, 27.0));

    p.setPen(QPen(hair.darker(150), 1.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(18.5, 22.5), QPointF(24.0, 22.0));
    p.drawLine(QPointF(30.0, 22.0), QPointF(35.5, 22.5));

    p.end();
    return image;
}

// The writer's form of the picture: straight RGBA, row after row.
static RgbaPicture rgbaPicture(const QImage &image)
{
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    RgbaPicture picture{{rgba.width(), rgba.height()}, {}};
    for (int y = 0; y < rgba.height(); ++y)
        picture.bytes.append(reinterpret_cast<const char *>(rgba.constScanLine(y)),
                             size_t(rgba.width()) * 4);
    return picture;
}

static bool writeFile(const std::string &bytes, const char *path)
{
    FILE *file = std::fopen(path, "wb");
    if (!file) {
        std::perror(path);
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (std::fclose(file) != 0 || !written) {
        std::perror(path);
        return false;
    }
    return true;
}

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output.png>\n", argv[0]);
        return 2;
    }
    const std::string png = encodePng(rgbaPicture(drawPortrait()),
                                      {.srgbPerceptual = true,
                                       .gamma = PortraitDesign::Gamma,
                                       .pixelsPerMetre = PortraitDesign::PixelsPerMetre});
    if (png.empty()) {
        std::fprintf(stderr, "%s: libpng failed to write the image\n", argv[1]);
        return 1;
    }
    return writeFile(png, argv[1]) ? 0 : 1;
}
