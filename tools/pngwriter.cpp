/*
 * Builds PNG files in memory as byte strings, by two separate routes. encodePng() checks a
 * picture's size, then lets libpng push its output through a callback into one string. png()
 * instead joins chunks made by the small helpers around zlib, taking header fields and rows as
 * given without comparing them.
 */
#include "pngwriter.h"

#include <png.h>
#include <zlib.h>

#include <stdexcept>

namespace {

void appendToBytes(png_structp png, png_bytep data, png_size_t length)
{
    static_cast<std::string *>(png_get_io_ptr(png))
            ->append(reinterpret_cast<const char *>(data), length);
}

// Widening to size_t before multiplying keeps the product out of int range limits. A 60 by 65
// picture must hold exactly 15600 bytes.
bool fillsItsSize(const RgbaPicture &picture)
{
    const Size &size = picture.size;
    return size.width > 0 && size.height > 0
            && picture.bytes.size() == std::size_t(size.width) * std::size_t(size.height) * 4;
}

} // namespace

std::string encodePng(const RgbaPicture &picture, const PngTags &tags)
{
    if (!fillsItsSize(picture))
        return {};
    std::string encoded;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports later errors by jumping back here, so one branch frees both structs. encoded
    // is declared before the jump point, so its destructor still runs on return.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &encoded, appendToBytes, nullptr);
    png_set_compression_level(png, 9);
    png_set_IHDR(png, info, png_uint_32(picture.size.width), png_uint_32(picture.size.height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // Optional chunks must be set before png_write_info(), which writes them ahead of the pixels.
    if (tags.srgbPerceptual)
        png_set_sRGB(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
    if (tags.gamma > 0)
        png_set_gAMA_fixed(png, info, png_fixed_point(tags.gamma));
    if (tags.pixelsPerMetre > 0)
        png_set_pHYs(png, info, tags.pixelsPerMetre, tags.pixelsPerMetre, PNG_RESOLUTION_METER);
    png_write_info(png, info);
    const std::size_t rowBytes = std::size_t(picture.size.width) * 4;
    for (int y = 0; y < picture.size.height; ++y)
        png_write_row(png, reinterpret_cast<png_const_bytep>(picture.bytes.data() + y * rowBytes));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return encoded;
}

std::string bigEndian(std::uint32_t value)
{
    return {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
}

// The length counts data alone, but the checksum also covers the type: 13 bytes of IHDR data are
// checksummed as 17.
std::string chunk(const std::string &type, const std::string &data)
{
    const std::string body = type + data;
    const auto crc = std::uint32_t(
            crc32(0, reinterpret_cast<const Bytef *>(body.data()), uInt(body.size())));
    return bigEndian(std::uint32_t(data.size())) + body + bigEndian(crc);
}

std::string header(std::uint32_t width, std::uint32_t height, int depth, int colourType,
                   int interlace)
{
    // An explicit length is needed below, since the zero bytes would end a C string early.
    const char rest[] = {char(depth), char(colourType), 0, 0, char(interlace)};
    return bigEndian(width) + bigEndian(height) + std::string(rest, sizeof rest);
}

std::string compressed(const std::string &data)
{
    // size goes in as the buffer's capacity and comes back as the bytes used, hence the final
    // resize.
    uLongf size = compressBound(uLong(data.size()));
    std::string out(size, '\0');
    const int result = compress(reinterpret_cast<Bytef *>(out.data()), &size,
                                reinterpret_cast<const Bytef *>(data.data()), uLong(data.size()));
    if (result != Z_OK)
        throw std::runtime_error("zlib cannot compress: error " + std::to_string(result));
    out.resize(size);
    return out;
}

// extra must already be whole chunks, as it is inserted unchanged before IDAT.
std::string png(const std::string &ihdr, const std::string &rows, const std::string &extra)
{
    return pngSignature + chunk("IHDR", ihdr) + extra + chunk("IDAT", compressed(rows))
            + chunk("IEND", {});
}
