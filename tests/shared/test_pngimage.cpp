// The PNG picture: what it makes of the format's forms, and the broken or
// hostile files it refuses with an error, never a crash or a huge allocation.

#include "craftedinputs.h"
#include "pngwriter.h"
#include "readerror.h"

#include "platform/pngimage.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

// Outside the anonymous namespace, as GoogleTest keeps the cases' values in its own classes.
struct Decoded
{
    const char *name;
    std::string (*file)(); // made when the case runs: some are large
    std::vector<Bitmap::Pixel> row; // the picture's one row
};

void PrintTo(const Decoded &decoded, std::ostream *out)
{
    *out << decoded.name;
}

namespace {

class PngDecodes : public testing::TestWithParam<Decoded>
{ };

} // namespace

TEST_P(PngDecodes, ToPixels)
{
    TPngImage picture;
    picture.loadFromData(GetParam().file());
    const std::vector<Bitmap::Pixel> &row = GetParam().row;
    ASSERT_EQ(picture.size(), (Size{int(row.size()), 1}));
    for (std::size_t x = 0; x < row.size(); ++x)
        EXPECT_EQ(picture.image().pixel(int(x), 0), row[x]) << "pixel " << x;
}

// The colours come multiplied by their alpha, as they are blended.
INSTANTIATE_TEST_SUITE_P(
        Forms, PngDecodes,
        testing::Values(
                Decoded{"Rgba", Crafted::twoPixelPng, {0xFFFF0000, 0x80000080}},
                Decoded{"Grey16Bit",
                        [] { return png(header(1, 1, 16, 0), std::string("\0\x80\x00", 3)); },
                        {0xFF808080}},
                Decoded{"PaletteWithTransparency",
                        [] {
                            return png(header(2, 1, 8, 3), std::string("\0\0\1", 3),
                                       chunk("PLTE", std::string("\x10\x20\x30\xff\xfe\xfd", 6))
                                               + chunk("tRNS", std::string("\x00", 1)));
                        },
                        {0, 0xFFFFFEFD}},
                // Text that would unpack to 64 MiB is over the chunk limit: skipped, not unpacked.
                Decoded{"HugeTextChunkSkipped",
                        [] {
                            const std::string text(64 * 1024 * 1024, 'a');
                            return png(header(2, 1), std::string(9, '\0'),
                                       chunk("zTXt", std::string("k\0\0", 3) + compressed(text)));
                        },
                        {0, 0}}),
        [](const auto &info) { return std::string(info.param.name); });

namespace {

class PngRejects : public testing::TestWithParam<BadInput>
{ };

} // namespace

TEST_P(PngRejects, WithAnErrorSayingWhy)
{
    TPngImage picture;
    const std::string message = readError([&] { picture.loadFromData(GetParam().bytes); });
    EXPECT_TRUE(message.starts_with("Cannot read the PNG picture: ")) << message;
    EXPECT_GT(message.size(), 30u) << message;
    EXPECT_NE(message.find(GetParam().message), std::string::npos) << message;
    EXPECT_TRUE(picture.image().isNull());
}

INSTANTIATE_TEST_SUITE_P(Crafted, PngRejects, testing::ValuesIn(Crafted::badPngs()),
                         [](const auto &info) { return caseName(info.param); });
