// The PNG decoder and the drawing of what it decoded.

#include "fuzzing.h"
#include "memorycanvas.h"
#include "platform/pngimage.h"

#include <algorithm>
#include <string>

#include <zlib.h>

namespace {

void decodeAndDraw(std::string_view file)
{
    // A rejected file throws out of loadFromData, so the canvas and the drawing are reached only
    // by files that decoded.
    fuzzing::expectOnlyExceptions([&] {
        TPngImage picture;
        picture.loadFromData(file);
        // The cap keeps a picture of huge declared sides from asking for a canvas as large.
        MemoryCanvas shown(std::min(picture.size().width, 256),
                           std::min(picture.size().height, 256));
        shown.fill({0, 0, 256, 256}, {0, 255, 0});
        picture.draw(shown, {0, 0});
    });
}

std::uint32_t bigEndian(const char *at)
{
    const auto *bytes = reinterpret_cast<const unsigned char *>(at);
    // The first byte is widened before the shift, since 0x80 or more moved up 24 places overflows
    // an int.
    return std::uint32_t(bytes[0]) << 24 | bytes[1] << 16 | bytes[2] << 8 | bytes[3];
}

void putBigEndian(std::uint32_t value, char *at)
{
    for (int i = 0; i < 4; ++i)
        at[i] = char(value >> (24 - 8 * i));
}

// Most mutations break a chunk's checksum, which libpng checks first: mended,
// the same bytes reach the code behind the check.
std::string withChecksumsRight(std::string file)
{
    std::size_t at = 8;
    while (at + 12 <= file.size()) {
        const std::uint32_t length = bigEndian(file.data() + at);
        // Subtracting on the size's side cannot wrap, as the loop condition leaves at least 12
        // bytes after at.
        if (length > file.size() - at - 12)
            break;
        // The checksum covers type and body but not the length: a first chunk of length 13 has 17
        // bytes summed from offset 12, its checksum at 29 and the next chunk at 33.
        const auto *body = reinterpret_cast<const Bytef *>(file.data() + at + 4);
        putBigEndian(std::uint32_t(crc32(0, body, uInt(length + 4))),
                     file.data() + at + 8 + length);
        at += 12 + length;
    }
    return file;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view file = fuzzing::bytes(data, size);
    decodeAndDraw(file);
    if (const std::string mended = withChecksumsRight(std::string(file)); mended != file)
        decodeAndDraw(mended);
    return 0;
}
