#include "pngimage.h"

#include "sysutils.h"

#include <png.h>

#include <csetjmp>
#include <cstring>

namespace {

struct Reader
{
    const QByteArray &data;
    qsizetype offset = 0;
    char error[200] = "";
};

void readBytes(png_structp png, png_bytep out, png_size_t count)
{
    auto *reader = static_cast<Reader *>(png_get_io_ptr(png));
    if (count > size_t(reader->data.size() - reader->offset))
        png_error(png, "the data ends too soon");
    std::memcpy(out, reader->data.constData() + reader->offset, count);
    reader->offset += qsizetype(count);
}

// libpng reports errors by long jump; the message is kept for the exception
// thrown once the jump has landed outside libpng.
void onError(png_structp png, png_const_charp message)
{
    auto *reader = static_cast<Reader *>(png_get_error_ptr(png));
    std::snprintf(reader->error, sizeof reader->error, "%s", message);
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) { }

// Every form of PNG comes out as 8-bit RGBA rows.
void requestRgba(png_structp png, png_infop info)
{
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
}

// Kept free of C++ objects with destructors, which a long jump would skip.
bool decode(png_structp png, png_infop info, QImage &image)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_read_fn(png, png_get_error_ptr(png), readBytes);
    png_set_user_limits(png, TPngImage::MaxSide, TPngImage::MaxSide);
    png_set_chunk_malloc_max(png, TPngImage::MaxChunkBytes);
    // Only the pixels matter here. Text and the other extra chunks are skipped
    // unread, so that a chunk claiming gigabytes is never allocated for.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_read_info(png, info);
    requestRgba(png, info);
    const int width = int(png_get_image_width(png, info));
    const int height = int(png_get_image_height(png, info));
    image = QImage(width, height, QImage::Format_RGBA8888);
    if (image.isNull())
        png_error(png, "out of memory");
    png_bytep rows[TPngImage::MaxSide];
    for (int y = 0; y < height; ++y)
        rows[y] = image.scanLine(y);
    png_read_image(png, rows);
    png_read_end(png, nullptr);
    return true;
}

} // namespace

void TPngImage::loadFromData(const QByteArray &data)
{
    Reader reader{data};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reader, onError, onWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    QImage decoded;
    const bool ok = info && decode(png, info, decoded);
    png_destroy_read_struct(&png, &info, nullptr);
    if (!ok)
        throw EReadError(QStringLiteral("Cannot read the PNG picture: %1")
                                 .arg(QString::fromUtf8(reader.error)));
    image_ = decoded;
    emit changed();
}

void TPngImage::draw(QPainter &painter, QPoint topLeft)
{
    painter.drawImage(topLeft, image_);
}
