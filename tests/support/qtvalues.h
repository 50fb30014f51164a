#pragma once

// The layer's values as Qt's, for comparing and printing them in tests.

#include "platform/bitmap.h"
#include "platform/geometry.h"
#include "platform/qt/qtcanvas.h"

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QSize>

#include <string_view>

inline QSize qsize(Size size)
{
    return {size.width, size.height};
}

inline QRect qrect(const Rect &rect)
{
    return {rect.left, rect.top, rect.width, rect.height};
}

// A copy, so that it outlives the bitmap.
inline QImage qimage(const Bitmap &bitmap)
{
    return qtport::toQImage(bitmap).copy();
}

inline std::string_view bytes(const QByteArray &data)
{
    return {data.constData(), std::size_t(data.size())};
}
