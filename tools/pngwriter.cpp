#include "pngwriter.h"

#include <QtEndian>

#include <png.h>
#include <zlib.h>

namespace {

void appendToBytes(png_structp png, png_bytep data, png_size_t length)
{
    static_cast<QByteArray *>(png_get_io_ptr(png))
            ->append(reinterpret_cast<const char *>(data), qsizetype(length));
}

} // namespace

QByteArray encodePng(const QImage &image, const PngTags &tags)
{
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    QByteArray encoded;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &encoded, appendToBytes, nullptr);
    png_set_compression_level(png, 9);
    png_set_IHDR(png, info, png_uint_32(rgba.width()), png_uint_32(rgba.height()), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (tags.srgbPerceptual)
        png_set_sRGB(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
    if (tags.gamma > 0)
        png_set_gAMA_fixed(png, info, png_fixed_point(tags.gamma));
    if (tags.pixelsPerMetre > 0)
        png_set_pHYs(png, info, tags.pixelsPerMetre, tags.pixelsPerMetre, PNG_RESOLUTION_METER);
    png_write_info(png, info);
    for (int y = 0; y < rgba.height(); ++y)
        png_write_row(png, rgba.constScanLine(y));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return encoded;
}

QByteArray bigEndian(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

QByteArray chunk(const QByteArray &type, const QByteArray &data)
{
    const QByteArray body = type + data;
    const auto crc = quint32(
            crc32(0, reinterpret_cast<const Bytef *>(body.constData()), uInt(body.size())));
    return bigEndian(quint32(data.size())) + body + bigEndian(crc);
}

QByteArray header(quint32 width, quint32 height, int depth, int colourType, int interlace)
{
    const char rest[] = {char(depth), char(colourType), 0, 0, char(interlace)};
    return bigEndian(width) + bigEndian(height) + QByteArray(rest, sizeof rest);
}

QByteArray compressed(const QByteArray &data)
{
    uLongf size = compressBound(uLong(data.size()));
    QByteArray out(qsizetype(size), '\0');
    compress(reinterpret_cast<Bytef *>(out.data()), &size,
             reinterpret_cast<const Bytef *>(data.constData()), uLong(data.size()));
    out.resize(qsizetype(size));
    return out;
}

QByteArray png(const QByteArray &ihdr, const QByteArray &rows, const QByteArray &extra)
{
    return pngSignature + chunk("IHDR", ihdr) + extra + chunk("IDAT", compressed(rows))
            + chunk("IEND", {});
}
