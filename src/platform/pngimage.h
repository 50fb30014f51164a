#pragma once

#include "graphics.h"

#include <QImage>

// A PNG picture, decoded with libpng and drawn alpha-blended over what lies behind it.
class TPngImage : public TGraphic
{
    Q_OBJECT

public:
    Q_INVOKABLE TPngImage() = default;

    // Limits that keep a hostile file from asking for a huge allocation.
    static constexpr int MaxSide = 4096;
    static constexpr int MaxChunkBytes = 8 * 1024 * 1024;

    void loadFromData(const QByteArray &data) override;
    QSize size() const override { return image_.size(); }
    void draw(QPainter &painter, QPoint topLeft) override;

    const QImage &image() const { return image_; }

private:
    QImage image_;
};
