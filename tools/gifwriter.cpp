/*
 * Builds GIF files in memory by two routes that share giflib's encoder and the callback that
 * collects its output in a string. GifAnimation streams through one open handle: the constructor
 * writes the screen header, loopForever() and addFrame() append blocks in call order, and finish()
 * closes the stream and hands over the bytes. writeGif() appends its blocks by hand and borrows
 * only the pixel data, which compressedPixels() cuts out of a throwaway GIF. Failures that giflib
 * reports are thrown as GifWriteError.
 */
#include "gifwriter.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <memory>

namespace {

[[noreturn]] void failGif(const char *what, int error)
{
    throw GifWriteError(std::string(what) + ": " + GifErrorString(error));
}

// giflib's output callback. UserData is the string given to EGifOpen, and returning the full
// length reports the write as complete; giflib takes any other count as a failure.
int appendToBytes(GifFileType *gif, const GifByteType *data, int length)
{
    static_cast<std::string *>(gif->UserData)->append(reinterpret_cast<const char *>(data), length);
    return length;
}

// The handle keeps the pointer to bytes and writes through it until it is closed, so the string
// must outlive the handle and stay at its address.
GifFileType *openGif(std::string *bytes)
{
    int error = E_GIF_SUCCEEDED;
    GifFileType *gif = EGifOpen(bytes, appendToBytes, &error);
    if (!gif)
        failGif("starting the GIF", error);
    // Must precede the screen descriptor, as giflib writes the version stamp with it; the
    // extension blocks need GIF89a.
    EGifSetGifVersion(gif, true);
    return gif;
}

// For cleanup paths, where an error can't be reported. Closing still writes the trailer, so the
// output string must still exist.
void closeQuietly(GifFileType *gif)
{
    int error = E_GIF_SUCCEEDED;
    if (gif)
        EGifCloseFile(gif, &error);
}

} // namespace

GifAnimation::GifAnimation(Size screen, const std::vector<GifColour> &palette, int background)
{
    constexpr int PaletteSize = 256;
    if (palette.size() != PaletteSize)
        throw GifWriteError("the palette must have 256 colours");
    gif_ = openGif(&bytes_);

    std::array<GifColorType, PaletteSize> entries{};
    for (int i = 0; i < PaletteSize; ++i) {
        // The casts keep the low eight bits, which drops alpha: 0xFF2F6690 becomes 0x2F, 0x66,
        // 0x90.
        entries[i] = {GifByteType(palette[i] >> 16), GifByteType(palette[i] >> 8),
                      GifByteType(palette[i])};
    }
    colours_ = GifMakeMapObject(PaletteSize, entries.data());
    if (!colours_)
        failGif("making the colour table", E_GIF_ERR_NOT_ENOUGH_MEM);
    check(EGifPutScreenDesc(gif_, screen.width, screen.height, 8, background, colours_),
          "writing the screen descriptor");
}

GifAnimation::~GifAnimation()
{
    closeQuietly(gif_);
    GifFreeMapObject(colours_);
}

// Reads the error from the open handle, so it can't serve after finish() has cleared gif_.
void GifAnimation::check(int result, const char *what)
{
    if (result == GIF_ERROR)
        failGif(what, gif_->Error);
}

void GifAnimation::loopForever()
{
    static const char application[] = "NETSCAPE2.0";
    const GifByteType loopCount[] = {0x01, 0x00, 0x00}; // sub-block 1, count 0 = forever
    check(EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE), "starting the loop block");
    // The length 11 leaves out the array's terminating null.
    check(EGifPutExtensionBlock(gif_, 11, application), "writing the loop block");
    check(EGifPutExtensionBlock(gif_, sizeof loopCount, loopCount), "writing the loop count");
    check(EGifPutExtensionTrailer(gif_), "ending the loop block");
}

void GifAnimation::addFrame(const IndexedPicture &frame, Point position, int delay, int transparent)
{
    // Negative sides count as 0, so the conversion to size_t can't wrap to a huge number.
    const auto width = std::size_t(std::max(frame.size.width, 0));
    if (frame.indices.size() != width * std::size_t(std::max(frame.size.height, 0)))
        throw GifWriteError("a frame's indices must fill its size");
    // The delay is in hundredths of a second, and a transparent index of -1 is giflib's value for
    // none. This block applies to the image that follows it, so it is written first.
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_DO_NOT;
    control.UserInputFlag = false;
    control.DelayTime = delay;
    control.TransparentColor = transparent;
    GifByteType extension[4];
    EGifGCBToExtension(&control, extension);
    check(EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, sizeof extension, extension),
          "writing a frame's timing");

    check(EGifPutImageDesc(gif_, position.x, position.y, frame.size.width, frame.size.height, false,
                           colours_),
          "writing a frame header");
    for (int y = 0; y < frame.size.height; ++y) {
        // giflib masks the row in place, so it gets a copy.
        std::string row = frame.indices.substr(std::size_t(y) * width, width);
        check(EGifPutLine(gif_, reinterpret_cast<GifPixelType *>(row.data()), frame.size.width),
              "writing frame pixels");
    }
}

std::string GifAnimation::finish()
{
    int error = E_GIF_SUCCEEDED;
    const int result = EGifCloseFile(gif_, &error);
    // Cleared before the result is checked, so that the destructor doesn't close the handle again
    // even if this throws.
    gif_ = nullptr;
    if (result == GIF_ERROR)
        failGif("finishing the GIF", error);
    return bytes_;
}

std::string compressedPixels(const std::string &indices, int codeSize)
{
    // The pixels go through giflib as a picture of one row, whose header is cut off.
    const int bits = std::clamp(codeSize, 2, 8);
    std::string bytes;
    // Declared after bytes so that it is destroyed first: closing appends to that string.
    const std::unique_ptr<GifFileType, void (*)(GifFileType *)> gif(openGif(&bytes), closeQuietly);
    // Only the table's size matters, as it sets the encoder's code size: 3 bits need 8 entries.
    // The colours themselves are never used.
    const std::unique_ptr<ColorMapObject, void (*)(ColorMapObject *)> colours(
            GifMakeMapObject(1 << bits, nullptr), GifFreeMapObject);
    if (!colours)
        failGif("making the colour table", E_GIF_ERR_NOT_ENOUGH_MEM);
    auto check = [&gif](int result, const char *what) {
        if (result == GIF_ERROR)
            failGif(what, gif->Error);
    };
    const int width = int(indices.size());
    check(EGifPutScreenDesc(gif.get(), width, 1, bits, 0, colours.get()),
          "writing the screen descriptor");
    check(EGifPutImageDesc(gif.get(), 0, 0, width, 1, false, nullptr), "writing the frame header");
    // giflib has already written the code size byte with the image descriptor, so the cut falls
    // just after it.
    const std::size_t start = bytes.size();
    // giflib reads a first pixel even of an empty row, and masks the row in place.
    std::string row = indices.empty() ? std::string(1, '\0') : indices;
    check(EGifPutLine(gif.get(), reinterpret_cast<GifPixelType *>(row.data()), width),
          "compressing the pixels");
    // Taken before the file is closed, which adds its trailer.
    return bytes.substr(start);
}

namespace {

// Low byte first: 300 is written as 0x2C 0x01. Higher bits are dropped.
void put16(std::string &out, int value)
{
    out += char(value & 0xFF);
    out += char((value >> 8) & 0xFF);
}

// The smallest power of two that holds the entries, but at least 1 bit: 4 entries give 2, 5 give
// 3.
int tableBits(int entries)
{
    int bits = 1;
    while ((1 << bits) < entries)
        ++bits;
    return bits;
}

// Tables come only in powers of two, so 5 entries are padded to 8 colours, or 24 bytes.
void putTable(std::string &out, int entries)
{
    for (int i = 0; i < (1 << tableBits(entries)); ++i) {
        const unsigned c = colourOf(i);
        out += char((c >> 16) & 0xFF);
        out += char((c >> 8) & 0xFF);
        out += char(c & 0xFF);
    }
}

void putFrame(std::string &out, const GifFrameSpec &frame, int tableEntries)
{
    out += "\x21\xF9\x04";
    // Disposal 1 with a transparent index gives 0x05; without one the flag is clear and the index
    // byte is written as 0.
    out += char((frame.disposal << 2) | (frame.transparent >= 0 ? 1 : 0));
    put16(out, frame.delay);
    out += char(std::max(0, frame.transparent));
    out += '\0';
    out += ',';
    put16(out, frame.rect.left);
    put16(out, frame.rect.top);
    put16(out, frame.rect.width);
    put16(out, frame.rect.height);
    // Interlacing sets only this flag; the indices are compressed in the order given.
    int packed = frame.interlaced ? 0x40 : 0;
    if (frame.localColours > 0)
        packed |= 0x80 | (tableBits(frame.localColours) - 1);
    out += char(packed);
    if (frame.localColours > 0)
        putTable(out, frame.localColours);
    const int entries = frame.localColours > 0 ? frame.localColours : tableEntries;
    // A requested size is stored as it is, even where compressedPixels() clamps its own. Otherwise
    // it follows the table, with GIF's minimum of 2.
    const int codeSize = frame.codeSize >= 0 ? frame.codeSize : std::max(2, tableBits(entries));
    out += char(codeSize);
    out += compressedPixels(frame.indices, codeSize);
}

} // namespace

std::string writeGif(const GifSpec &spec)
{
    std::string out("GIF89a");
    put16(out, spec.width);
    put16(out, spec.height);
    // The low three bits hold the table's bits less one, so 4 global colours give 0xF1.
    out += char(spec.globalColours > 0 ? 0x80 | 0x70 | (tableBits(spec.globalColours) - 1) : 0x70);
    out += char(spec.background);
    out += '\0';
    if (spec.globalColours > 0)
        putTable(out, spec.globalColours);
    if (spec.loopCount >= 0) {
        out += "\x21\xFF\x0BNETSCAPE2.0";
        std::string block("\x01");
        put16(block, spec.loopCount);
        // The block starts as 3 bytes; a shorter length cuts the count and a longer one adds
        // zeros. The size byte below follows the result.
        block.resize(std::size_t(spec.loopBlockLength), '\0');
        out += char(block.size()) + block + '\0';
    }
    for (const GifFrameSpec &frame : spec.frames)
        putFrame(out, frame, spec.globalColours);
    return out + ';';
}
