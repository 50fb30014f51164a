#include "gifdecoder.h"

#include "sysutils.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <span>

namespace {

[[noreturn]] void fail(const std::string &why)
{
    throw EReadError("Cannot read the GIF picture: " + why);
}

void check(bool ok, const char *why)
{
    if (!ok)
        fail(why);
}

// giflib's words for its error, where it has any.
std::string describe(int error)
{
    const char *words = GifErrorString(error);
    return words ? words : "giflib's error " + std::to_string(error);
}

struct Input
{
    std::string_view data;
    std::size_t offset = 0;
    bool ended = false; // giflib asked for more than was left
};

int readInput(GifFileType *gif, GifByteType *out, int count)
{
    auto *input = static_cast<Input *>(gif->UserData);
    const std::size_t wanted = std::size_t(std::max(count, 0));
    const std::size_t available = std::min(wanted, input->data.size() - input->offset);
    std::memcpy(out, input->data.data() + input->offset, available);
    input->offset += available;
    input->ended = input->ended || available < wanted;
    return int(available);
}

// The data ended before the picture did: what arrived of it is kept.
struct DataEnds
{ };

// A frame with no colour table, in a picture with none either, is drawn in
// black, as Chromium and ImageMagick draw it: every index is opaque black.
const ColorMapObject &allBlack()
{
    static GifColorType black[256] = {};
    static const ColorMapObject table{
            .ColorCount = 256, .BitsPerPixel = 8, .SortFlag = false, .Colors = black};
    return table;
}

struct CloseGif
{
    void operator()(GifFileType *gif) const
    {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};

// Reads a GIF record by record, so that every frame is checked against the
// limits before any of its rows is read.
class Decoder
{
public:
    Decoder(std::string_view data, GifPixels pixels) : input_{data}, pixels_(pixels) { }

    GifPicture decode();

private:
    void checkGif(int result);
    void readExtension();
    void readLooping();
    void readFrame();
    void readRows(GifFrame &frame, const Rect &stored, const ColorMapObject &colours);
    void keepOpaque(GifFrame &frame, std::span<const GifPixelType> row, int y);
    void skipRows();

    Input input_;
    GifPixels pixels_;
    std::unique_ptr<GifFileType, CloseGif> gif_;
    GifPicture picture_;
    // From the graphic control extension, for the next frame only.
    int disposal_ = 0;
    int delay_ = 0;
    int transparent_ = -1;
    long long pixelCount_ = 0;
};

// Once the data has ended, every error giflib reports comes of that.
void Decoder::checkGif(int result)
{
    if (result == GIF_OK)
        return;
    if (input_.ended)
        throw DataEnds();
    fail(describe(gif_->Error));
}

GifPicture Decoder::decode()
{
    check(input_.data.size() <= GifLimits::MaxInputBytes, "the file is too large");
    int error = 0;
    gif_.reset(DGifOpen(&input_, readInput, &error));
    if (!gif_)
        fail(describe(error));
    check(gif_->SWidth > 0 && gif_->SHeight > 0 && gif_->SWidth <= GifLimits::MaxSide
                  && gif_->SHeight <= GifLimits::MaxSide,
          "the picture's size is out of range");
    picture_.screen = {gif_->SWidth, gif_->SHeight};
    if (const ColorMapObject *colours = gif_->SColorMap;
        colours && gif_->SBackGroundColor < colours->ColorCount) {
        const GifColorType c = colours->Colors[gif_->SBackGroundColor];
        picture_.background = {c.Red, c.Green, c.Blue};
    }
    // Browsers show the frames of a file that ends too soon, the last of them as far as it
    // arrived; so does this. Only a file that ends before any of its pixels is refused.
    try {
        for (GifRecordType record = UNDEFINED_RECORD_TYPE; record != TERMINATE_RECORD_TYPE;) {
            checkGif(DGifGetRecordType(gif_.get(), &record));
            if (record == EXTENSION_RECORD_TYPE)
                readExtension();
            else if (record == IMAGE_DESC_RECORD_TYPE)
                readFrame();
        }
    } catch (const DataEnds &) {
        check(!picture_.frames.empty(), "the data ends before the first frame's pixels");
    }
    check(!picture_.frames.empty(), "the picture has no frames");
    return std::move(picture_);
}

void Decoder::readExtension()
{
    int code = 0;
    GifByteType *block = nullptr;
    checkGif(DGifGetExtension(gif_.get(), &code, &block));
    if (code == GRAPHICS_EXT_FUNC_CODE && block) {
        check(block[0] >= 4, "a frame's control block is too short");
        disposal_ = (block[1] >> 2) & 7;
        delay_ = block[2] | block[3] << 8;
        transparent_ = (block[1] & 1) ? block[4] : -1;
    }
    if (code == APPLICATION_EXT_FUNC_CODE && block && block[0] == 11
        && std::memcmp(block + 1, "NETSCAPE2.0", 11) == 0) {
        readLooping();
        return;
    }
    while (block)
        checkGif(DGifGetExtensionNext(gif_.get(), &block));
}

void Decoder::readLooping()
{
    GifByteType *block = nullptr;
    checkGif(DGifGetExtensionNext(gif_.get(), &block));
    check(block && block[0] == 3 && block[1] == 1, "the looping block is malformed");
    picture_.loopCount = block[2] | block[3] << 8;
    while (block)
        checkGif(DGifGetExtensionNext(gif_.get(), &block));
}

void Decoder::readFrame()
{
    const std::size_t descriptorAt = input_.offset;
    checkGif(DGifGetImageDesc(gif_.get()));
    const GifImageDesc &desc = gif_->Image;
    check(int(picture_.frames.size()) < GifLimits::MaxFrames, "the picture has too many frames");
    check(desc.Width > 0 && desc.Height > 0, "a frame has no pixels");
    // A few kilobytes of GIF can hold a full-size frame; many of them would take gigabytes.
    pixelCount_ += (long long)desc.Width * desc.Height;
    check(pixelCount_ <= GifLimits::MaxPixels, "the frames hold too many pixels in all");
    const Rect stored{desc.Left, desc.Top, desc.Width, desc.Height};
    check(!desc.Interlace || desc.Height >= 8, "an interlaced frame is less than 8 rows high");
    const ColorMapObject *table = desc.ColorMap ? desc.ColorMap : gif_->SColorMap;
    const ColorMapObject &colours = table ? *table : allBlack();
    check(transparent_ < colours.ColorCount, "the transparent colour is not in the table");
    // giflib has read the compression's code size, just after the descriptor and its colours.
    const std::size_t codeSizeAt
            = descriptorAt + 9 + (desc.ColorMap ? 3 * std::size_t(desc.ColorMap->ColorCount) : 0);
    const int codeSize = codeSizeAt < input_.data.size() ? input_.data[codeSizeAt] : 0;
    check(codeSize > 0 && codeSize <= 12, "a frame's code size is out of range");

    // A frame that reaches past the logical screen is cut off at its edges, as ImageMagick
    // does; the screen keeps its size, which the picture is known by before any frame is read.
    // One wholly beyond them keeps no place there either, where its disposal could reach.
    const Rect screen{0, 0, picture_.screen.width, picture_.screen.height};
    const Rect shown = stored.intersected(screen);
    GifFrame frame{shown.isEmpty() ? Rect() : shown, {}, {}, {}, disposal_, delay_};
    try {
        if (picture_.frames.empty() != (pixels_ == GifPixels::FirstFrame))
            skipRows();
        else
            readRows(frame, stored, colours);
    } catch (const std::bad_alloc &) {
        fail("there is not enough memory for a frame");
    } catch (const DataEnds &) {
        // The rows that arrived are kept, the rest of the frame is left transparent.
        picture_.frames.push_back(std::move(frame));
        throw;
    }
    picture_.frames.push_back(std::move(frame));
    disposal_ = 0;
    delay_ = 0;
    transparent_ = -1;
}

// Interlaced frames send every 8th row from row 0, then from row 4, then every 4th from row 2,
// then every 2nd from row 1.
std::vector<int> rowOrder(int height, bool interlaced)
{
    std::vector<int> rows;
    if (interlaced) {
        for (auto [first, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}})
            for (int y = first; y < height; y += step)
                rows.push_back(y);
    } else {
        for (int y = 0; y < height; ++y)
            rows.push_back(y);
    }
    return rows;
}

// Frames keep their opaque pixels' colour indices, a byte a pixel, in runs,
// with the colours beside them; the transparent colour is the one that is 0.
// A row is read whole, as the file stores it, and checked whole, first; then
// what of it lies within the picture is kept.
void Decoder::readRows(GifFrame &frame, const Rect &stored, const ColorMapObject &colours)
{
    for (int i = 0; i < colours.ColorCount; ++i) {
        const GifColorType c = colours.Colors[i];
        frame.colours.push_back(i == transparent_ ? 0 : Bitmap::opaque({c.Red, c.Green, c.Blue}));
    }
    const Rect &shown = frame.rect;
    std::vector<GifPixelType> row(static_cast<std::size_t>(stored.width));
    bool anyRow = false;
    for (int y : rowOrder(stored.height, gif_->Image.Interlace)) {
        try {
            checkGif(DGifGetLine(gif_.get(), row.data(), stored.width));
        } catch (const DataEnds &) {
            check(anyRow || !picture_.frames.empty(),
                  "the data ends before the first frame's pixels");
            throw;
        }
        anyRow = true;
        check(*std::max_element(row.begin(), row.end()) < colours.ColorCount,
              "a pixel's colour is not in the table");
        const int top = stored.top + y;
        if (!shown.isEmpty() && top >= shown.top && top < shown.bottom())
            keepOpaque(frame,
                       std::span(row).subspan(std::size_t(shown.left - stored.left),
                                              std::size_t(shown.width)),
                       top - shown.top);
    }
}

// A gap of fewer transparent pixels than a run takes to describe joins the runs
// on either side of it, its pixels kept as they are: so no row needs more room
// than its pixels would.
void Decoder::keepOpaque(GifFrame &frame, std::span<const GifPixelType> row, int y)
{
    constexpr std::ptrdiff_t shortGap = sizeof(GifFrame::Run);
    const auto opaque = [this](GifPixelType index) { return index != transparent_; };
    auto start = std::find_if(row.begin(), row.end(), opaque);
    while (start != row.end()) {
        auto end = std::find_if_not(start, row.end(), opaque);
        for (auto next = std::find_if(end, row.end(), opaque);
             next != row.end() && next - end < shortGap;
             next = std::find_if(end, row.end(), opaque))
            end = std::find_if_not(next, row.end(), opaque);
        frame.runs.push_back(
                {std::uint16_t(start - row.begin()), std::uint16_t(y), std::uint16_t(end - start)});
        frame.indices.insert(frame.indices.end(), start, end);
        start = std::find_if(end, row.end(), opaque);
    }
}

// The compressed rows are read block by block as they are, never expanded.
void Decoder::skipRows()
{
    int codeSize = 0;
    GifByteType *block = nullptr;
    checkGif(DGifGetCode(gif_.get(), &codeSize, &block));
    while (block)
        checkGif(DGifGetCodeNext(gif_.get(), &block));
}

} // namespace

GifPicture DecodeGif(std::string_view data, GifPixels pixels)
{
    return Decoder(data, pixels).decode();
}
