#include "pngdecoder.h"

#include "sysutils.h"

#include <png.h>

#include <bit>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <span>

// Rows are read straight into the bitmap's pixels as blue, green, red, alpha:
// on a little-endian processor, that is 0xAARRGGBB.
static_assert(std::endian::native == std::endian::little);

namespace {

struct Reader
{
    std::string_view data;
    std::size_t offset = 0;
    char error[200] = "";
};

void readBytes(png_structp png, png_bytep out, png_size_t count)
{
    auto *reader = static_cast<Reader *>(png_get_io_ptr(png));
    if (count > reader->data.size() - reader->offset)
        png_error(png, "the data ends too soon");
    std::memcpy(out, reader->data.data() + reader->offset, count);
    reader->offset += count;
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

// Every form of PNG comes out as 8-bit blue, green, red and alpha.
void requestBgra(png_structp png, png_infop info)
{
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_bgr(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
}

// Kept free of C++ objects with destructors, which a long jump would skip;
// the bitmap is made outside, once the size is known.
bool readHeader(png_structp png, png_infop info)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_read_fn(png, png_get_error_ptr(png), readBytes);
    png_set_user_limits(png, PngLimits::MaxSide, PngLimits::MaxSide);
    png_set_chunk_malloc_max(png, PngLimits::MaxChunkBytes);
    // Only the pixels matter here. Text and the other extra chunks are skipped
    // unread, so that a chunk claiming gigabytes is never allocated for.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_read_info(png, info);
    requestBgra(png, info);
    return true;
}

bool readPixels(png_structp png, Bitmap &bitmap)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_bytep rows[PngLimits::MaxSide];
    for (int y = 0; y < bitmap.height(); ++y)
        rows[y] = reinterpret_cast<png_bytep>(bitmap.row(y));
    png_read_image(png, rows);
    png_read_end(png, nullptr);
    return true;
}

void premultiply(Bitmap &bitmap)
{
    for (int y = 0; y < bitmap.height(); ++y) {
        for (Bitmap::Pixel &pixel : std::span(bitmap.row(y), std::size_t(bitmap.width()))) {
            const auto alpha = std::uint8_t(pixel >> 24);
            if (alpha != 0xFF) {
                const Rgb colour{std::uint8_t(pixel >> 16), std::uint8_t(pixel >> 8),
                                 std::uint8_t(pixel)};
                pixel = Bitmap::premultiplied(colour, alpha);
            }
        }
    }
}

struct ReadStruct
{
    explicit ReadStruct(Reader &reader)
        : png(png_create_read_struct(PNG_LIBPNG_VER_STRING, &reader, onError, onWarning)),
          info(png ? png_create_info_struct(png) : nullptr)
    { }
    ~ReadStruct() { png_destroy_read_struct(&png, &info, nullptr); }

    png_structp png;
    png_infop info;
};

} // namespace

Size PngSize(std::string_view data)
{
    Reader reader{data};
    ReadStruct read(reader);
    if (!read.info || !readHeader(read.png, read.info))
        throw EReadError(std::string("Cannot read the PNG picture: ") + reader.error);
    return {int(png_get_image_width(read.png, read.info)),
            int(png_get_image_height(read.png, read.info))};
}

Bitmap DecodePng(std::string_view data)
{
    Reader reader{data};
    ReadStruct read(reader);
    Bitmap bitmap;
    bool ok = read.info && readHeader(read.png, read.info);
    if (ok) {
        bitmap = Bitmap(int(png_get_image_width(read.png, read.info)),
                        int(png_get_image_height(read.png, read.info)));
        ok = readPixels(read.png, bitmap);
    }
    if (!ok)
        throw EReadError(std::string("Cannot read the PNG picture: ") + reader.error);
    premultiply(bitmap);
    return bitmap;
}
