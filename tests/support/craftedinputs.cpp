#include "craftedinputs.h"

#include "gifwriter.h"
#include "platform/gifdecoder.h"
#include "pngwriter.h"

#include <cctype>
#include <cstdint>
#include <utility>

std::string caseName(const std::string &words)
{
    std::string name;
    bool wordStarts = true;
    for (const char c : words) {
        const bool letterOrDigit = std::isalnum(static_cast<unsigned char>(c));
        if (letterOrDigit)
            name += wordStarts ? char(std::toupper(static_cast<unsigned char>(c))) : c;
        wordStarts = !letterOrDigit;
    }
    return name;
}

namespace Crafted {

namespace {

// Colour indices written as digits, a pixel each.
std::string indices(std::string digits)
{
    for (char &c : digits)
        c = char(c - '0');
    return digits;
}

// Pixels of all 256 colours in no order, which compress to little less than they are.
std::string noise(std::size_t count)
{
    std::string indices;
    std::uint32_t state = 1;
    for (std::size_t i = 0; i < count; ++i) {
        state = state * 1103515245u + 12345u;
        indices += char(state >> 24);
    }
    return indices;
}

// A 32 x 32 picture of 256 colours, its frames full-size: one of colour 1 first where
// layers is 2, then one of noise. Its compressed noise is a few blocks long, so that the
// data can end after some of its rows and before others.
struct NoisyPicture
{
    std::string bytes;
    std::size_t noiseStarts; // where the noise's compressed data begins
    std::size_t noiseEnds;
};

NoisyPicture noisyPicture(int layers)
{
    GifSpec spec;
    spec.width = spec.height = 32;
    spec.globalColours = 256;
    const GifFrameSpec noisy{{0, 0, 32, 32}, noise(32 * 32)};
    spec.frames = {noisy};
    if (layers == 2)
        spec.frames.insert(spec.frames.begin(), {{0, 0, 32, 32}, std::string(32 * 32, '\1')});
    std::string bytes = writeGif(spec);
    const std::size_t noiseEnds = bytes.size() - 1; // before the trailer
    const std::size_t noiseStarts = noiseEnds - compressedPixels(noisy.indices, 8).size();
    return {std::move(bytes), noiseStarts, noiseEnds};
}

} // namespace

std::vector<BadInput> badGifs()
{
    const std::string good = writeGif(threeFrames());
    const GifFrameSpec whole{{0, 0, 4, 4}, std::string(16, '\1')};
    std::vector<BadInput> bad;
    bad.push_back({"empty", "", "", ""});
    bad.push_back({"bad signature", "PNG89a" + good.substr(6), "", "bad-signature.gif"});
    bad.push_back({"header only", good.substr(0, 10), "", "header-only.gif"});
    bad.push_back({"cut short before the frames", good.substr(0, 13 + 3 * 4),
                   "first frame's pixels", "cut-short-before-the-frames.gif"});
    // The first of the noise's blocks of 255 bytes is not all there, and giflib reads a block
    // whole before it expands any of its pixels.
    const NoisyPicture noisy = noisyPicture(1);
    bad.push_back({"cut short before the first row", noisy.bytes.substr(0, noisy.noiseStarts + 100),
                   "first frame's pixels", "cut-short-before-the-first-row.gif"});
    GifSpec spec = threeFrames();
    spec.width = 0;
    bad.push_back({"zero width", writeGif(spec), "size is out of range", "zero-width.gif"});
    spec.width = 5000;
    bad.push_back({"wider than the limit", writeGif(spec), "size is out of range",
                   "wider-than-the-limit.gif"});
    // A frame may reach past the picture, but not claim more pixels than the limit: a few
    // bytes of compressed data would otherwise have four billion of them expanded.
    spec = oneFrame({{0, 0, 65535, 65535}, std::string(1, '\1')});
    spec.width = spec.height = 1;
    bad.push_back(
            {"frame of 4 G pixels", writeGif(spec), "too many pixels", "frame-of-4-g-pixels.gif"});
    bad.push_back({"zero-width frame", writeGif(oneFrame({{0, 0, 0, 4}, {}})), "no pixels",
                   "zero-width-frame.gif"});
    spec = oneFrame(whole);
    spec.globalColours = 2;
    spec.frames[0].codeSize = 2;
    spec.frames[0].indices[5] = 3;
    bad.push_back({"pixel beyond the table", writeGif(spec), "not in the table",
                   "pixel-beyond-the-table.gif"});
    GifFrameSpec frame = whole;
    frame.transparent = 9;
    bad.push_back({"transparent index beyond the table", writeGif(oneFrame(frame)),
                   "transparent colour", "transparent-beyond-the-table.gif"});
    for (int codeSize : {0, 13}) {
        frame = whole;
        frame.codeSize = codeSize;
        bad.push_back({"code size " + std::to_string(codeSize), writeGif(oneFrame(frame)), "",
                       "code-size-" + std::to_string(codeSize) + ".gif"});
    }
    frame = whole;
    frame.interlaced = true;
    bad.push_back({"interlaced, 4 rows", writeGif(oneFrame(frame)), "interlaced",
                   "interlaced-4-rows.gif"});
    for (auto [length, why] : {std::pair{2, "short"}, std::pair{5, "long"}}) {
        spec = threeFrames();
        spec.loopBlockLength = length;
        bad.push_back({std::string("looping block too ") + why, writeGif(spec), "looping block",
                       "looping-block-" + std::to_string(length) + ".gif"});
    }
    spec = threeFrames();
    spec.frames.clear();
    bad.push_back({"no frames", writeGif(spec), "no frames", "no-frames.gif"});
    // The two limits on the file as a whole make seeds too large to mutate.
    spec.frames = std::vector<GifFrameSpec>(GifLimits::MaxFrames + 1,
                                            {{0, 0, 1, 1}, std::string(1, '\1')});
    bad.push_back({"too many frames", writeGif(spec), "too many frames", ""});
    std::string tooLarge = good;
    tooLarge.resize(good.size() + GifLimits::MaxInputBytes, '\0');
    bad.push_back({"too large", std::move(tooLarge), "too large", ""});
    return bad;
}

namespace {

// Frames that reach past the picture's edges, and one with no colour table at all.
std::vector<OddInput> oddFrames()
{
    std::vector<OddInput> odd;
    // The second frame reaches past the right and bottom edges and is then cleared to
    // the background, the third past the corner.
    GifSpec spec = threeFrames();
    spec.frames[1] = {{2, 1, 4, 4}, indices("2323232323232323")};
    spec.frames[1].disposal = 2;
    spec.frames[2] = {{3, 3, 2, 2}, std::string(4, '\2')};
    odd.push_back({"frames past the edges",
                   writeGif(spec),
                   "frames-past-the-edges.gif",
                   {"1111 1111 1111 1111", "1111 1123 1123 1123", "1111 11.. 11.. 11.2"}});
    // Larger than the picture, and placed off its corner, so that only its top-left part
    // is seen.
    spec = oneFrame({{1, 2, 5, 5}, indices("1111122222333331111122222")});
    odd.push_back({"first frame larger than the picture",
                   writeGif(spec),
                   "first-frame-larger-than-the-picture.gif",
                   {".... .... .111 .222"}});
    // Interlaced, its nine rows stored in the order 0, 8, 4, 2, 6, 1, 3, 5, 7; only rows 0
    // to 2 are seen.
    spec = threeFrames();
    spec.frames[1] = {{1, 1, 3, 9}, indices("222111111000111333111111111")};
    spec.frames[1].interlaced = true;
    spec.frames.pop_back();
    odd.push_back({"interlaced frame past the edges",
                   writeGif(spec),
                   "interlaced-frame-past-the-edges.gif",
                   {"1111 1111 1111 1111", "1111 1222 1333 1000"}});
    // Beyond the bottom-right corner, and cleared to the background after it.
    spec = threeFrames();
    spec.frames[1].rect = {10, 3, 4, 1};
    spec.frames[1].disposal = 2;
    odd.push_back({"frame wholly outside",
                   writeGif(spec),
                   "frame-wholly-outside.gif",
                   {"1111 1111 1111 1111", "1111 1111 1111 1111", "3111 3111 3111 3111"}});
    // No table anywhere for the first frame, whose index 1 is transparent; the second
    // brings a table of its own.
    spec = threeFrames();
    spec.globalColours = 0;
    spec.frames[0] = {{0, 0, 4, 4}, indices("0100010001000100"), 1};
    spec.frames[1] = {{1, 1, 2, 2}, std::string(4, '\3')};
    spec.frames[1].localColours = 4;
    spec.frames.pop_back();
    odd.push_back({"no colour table",
                   writeGif(spec),
                   "no-colour-table.gif",
                   {"k.kk k.kk k.kk k.kk", "k.kk k33k k33k k.kk"}});
    return odd;
}

// Files that end too soon: before the trailer, between frames, and within a frame's
// descriptor or its pixels.
std::vector<OddInput> cutShort()
{
    std::vector<OddInput> odd;
    const std::string good = writeGif(threeFrames());
    const std::vector<std::string> three
            = {"1111 1111 1111 1111", "2222 1111 1111 1111", "3222 3111 3111 3111"};
    odd.push_back({"no trailer", good.substr(0, good.size() - 1), "no-trailer.gif", three});
    // The third frame's control extension (8 bytes), descriptor (10), code size and data,
    // before the trailer. ImageMagick shows the frames before it where the data ends within
    // the extension, but refuses the file where it ends within the descriptor.
    const std::size_t third
            = good.size() - 1 - (8 + 10 + 1 + compressedPixels(std::string(4, '\3'), 2).size());
    odd.push_back({"cut short between frames",
                   good.substr(0, third + 4),
                   "cut-short-between-frames.gif",
                   {three[0], three[1]}});
    odd.push_back({"cut short within a descriptor",
                   good.substr(0, third + 8 + 5),
                   "cut-short-within-a-descriptor.gif",
                   {three[0], three[1]},
                   good});
    for (auto [layers, which] : {std::pair{1, "first"}, std::pair{2, "second"}}) {
        const NoisyPicture noisy = noisyPicture(layers);
        const std::size_t middle = (noisy.noiseStarts + noisy.noiseEnds) / 2;
        odd.push_back({std::string("cut short within the ") + which + " frame",
                       noisy.bytes.substr(0, middle),
                       std::string("cut-short-within-the-") + which + "-frame.gif",
                       {},
                       noisy.bytes});
    }
    return odd;
}

} // namespace

std::vector<OddInput> oddGifs()
{
    std::vector<OddInput> odd = oddFrames();
    for (OddInput &input : cutShort())
        odd.push_back(std::move(input));
    return odd;
}

namespace {

// The header's checksum a byte short, so that it takes in the next chunk's first byte.
std::string withBadHeaderChecksum(std::string png)
{
    // This is 29, the first of the checksum's four bytes. Removing it moves the other three down,
    // and the first length byte of the next chunk takes the fourth place. The header's own data is
    // untouched.
    constexpr std::size_t HeaderChecksum = 8 + 4 + 4 + 13; // signature, length, type, data
    return png.erase(HeaderChecksum, 1);
}

} // namespace

std::vector<BadInput> badPngs()
{
    const std::string twoPixels = twoPixelPng();
    // Sizes are given as width, then height. A row of two pixels takes 9 bytes, so the 2 x 4
    // picture with 9 bytes has one row of four. The 30000 x 30000 picture asks for 900 million
    // pixels with one byte of data, so it has to be refused by its header. ABCD counts as critical
    // because its first letter is a capital.
    return {
            {"empty", "", "the data ends too soon", "empty.png"},
            {"not a PNG", "GIF89a and some more bytes", "", "not-a-png.png"},
            {"signature only", pngSignature, "the data ends too soon", "signature-only.png"},
            {"cut short", twoPixels.substr(0, twoPixels.size() - 20), "the data ends too soon",
             "cut-short.png"},
            {"zero width", png(header(0, 1), std::string(5, '\0')), "", "zero-width.png"},
            {"wider than the limit", png(header(5000, 1), std::string(1, '\0')), "",
             "wider-than-the-limit.png"},
            {"2 GiB of pixels asked for", png(header(30000, 30000), std::string(1, '\0')), "",
             "2-gib-of-pixels.png"},
            {"bad header checksum", withBadHeaderChecksum(twoPixels), "",
             "bad-header-checksum.png"},
            {"too little pixel data", png(header(2, 4), std::string(9, '\0')), "",
             "too-little-pixel-data.png"},
            {"broken compressed data",
             pngSignature + chunk("IHDR", header(2, 1)) + chunk("IDAT", "not zlib at all")
                     + chunk("IEND", {}),
             "", "broken-compressed-data.png"},
            {"unknown critical chunk",
             pngSignature + chunk("IHDR", header(2, 1)) + chunk("ABCD", "x") + chunk("IEND", {}),
             "", "unknown-critical-chunk.png"},
    };
}

namespace {

// A description of a TTestForm whose one object, of this name and class, has this line.
std::string objectWith(const std::string &object, const std::string &line)
{
    return "object Test: TTestForm\n object " + object + "\n  " + line + "\n end\nend";
}

std::string panel(const std::string &line)
{
    return objectWith("Panel: TPanel", line);
}

std::string image(const std::string &line)
{
    return objectWith("Picture: TImage", line);
}

} // namespace

std::vector<BadInput> badDescriptions()
{
    // The line number is part of each expected error, so adding a line to a description means
    // changing it. Most descriptions lack objects for some of the form's fields; that is reported
    // only at the form's end, as "field without an object" shows, so an earlier fault is met
    // first. Text after the final 'end' is reported even before the missing fields. The colour
    // 16777216 is one above the highest allowed.
    return {
            {"another class", "object Test: TForm9\nend", "line 1: Test describes a TForm9",
             "another-class.form"},
            {"unknown class", "object Test: TTestForm\n object X: TGauge\n end\nend",
             "line 2: unknown class TGauge", "unknown-class.form"},
            {"picture class as a control",
             "object Test: TTestForm\n object X: TPngImage\n end\nend",
             "line 2: unknown class TPngImage", "picture-class-as-a-control.form"},
            {"unknown property", panel("Colour = 5"), "line 3: TPanel has no property Colour",
             "unknown-property.form"},
            {"unknown part", panel("Pen.Width = 5"), "line 3: TPanel has no part Pen",
             "unknown-part.form"},
            {"unknown enum value", panel("Align = alMiddle"),
             "line 3: unknown value alMiddle for Align", "unknown-enum-value.form"},
            {"unknown set member", "object Test: TTestForm\n BorderIcons = [biHelp]\nend",
             "line 2: unknown set member biHelp", "unknown-set-member.form"},
            {"unknown handler", "object Test: TTestForm\n OnActivate = FormShow\nend",
             "line 2: TTestForm has no handler FormShow", "unknown-handler.form"},
            {"method that is no handler", "object Test: TTestForm\n OnActivate = setCaption\nend",
             "line 2: TTestForm has no handler setCaption", ""},
            {"number for a text", panel("TabStop = 1"), "line 3: unsuitable value for TabStop",
             "number-for-a-text.form"},
            {"text for a number", panel("Left = '5'"), "line 3: unsuitable value for Left",
             "text-for-a-number.form"},
            {"number out of range", panel("Left = 99999999999"), "line 3: number out of range",
             "number-out-of-range.form"},
            // No property of these kinds takes such a number: no screen, font or colour has it.
            {"font height of -2 GiB",
             "object Scaled: TTestForm\n  ClientWidth = 160\n  ClientHeight = 80\n"
             "  Font.Height = -2147483648\n  Font.Name = 'Tahoma'\nend",
             "line 4: number out of range for Height, which takes -32767 to 32767", ""},
            {"colour of more than 24 bits", panel("Color = 16777216"),
             "line 3: number out of range for Color, which takes 0 to 16777215",
             "colour-of-more-than-24-bits.form"},
            {"no pixels per inch", "object Test: TTestForm\n PixelsPerInch = 0\nend",
             "line 2: number out of range for PixelsPerInch, which takes 1 to 32767",
             "no-pixels-per-inch.form"},
            {"read-only property", panel("Font = 5"), "line 3: unsuitable value for Font",
             "read-only-property.form"},
            {"missing =", panel("Left 5"), "line 3: '=' expected", "missing-equals.form"},
            {"unterminated string", "object Test: TTestForm\n Caption = 'abc\nend",
             "line 2: unterminated string", "unterminated-string.form"},
            {"stray character", panel("Left = @"), "line 3: unexpected character '@'",
             "stray-character.form"},
            {"missing end", "object Test: TTestForm\n object Panel: TPanel\n end\n",
             "line 4: 'end' expected", "missing-end.form"},
            {"text after the end", "object Test: TTestForm\nend\nend",
             "line 3: text after the final 'end'", "text-after-the-end.form"},
            {"empty", "", "line 1: 'object' expected", "empty.form"},
            {"same name twice",
             "object Test: TTestForm\n object Panel: TPanel\n end\n object Panel: TPanel\n "
             "end\nend",
             "line 4: a component named Panel already exists", "same-name-twice.form"},
            {"object without a field", "object Test: TTestForm\n object Stray: TPanel\n end\nend",
             "line 2: TTestForm has no field Stray", "object-without-a-field.form"},
            {"field without an object", "object Test: TTestForm\n Caption = 'Empty'\nend",
             "line 3: the field Panel of TTestForm has no object in the description",
             "field-without-an-object.form"},
            {"field of another class", "object Test: TTestForm\n object Go: TPanel\n end\nend",
             "line 2: the field Go cannot hold a TPanel", "field-of-another-class.form"},
            {"control outside a control",
             "object Test: TTestForm\n object Ticker: TTimer\n  object Panel: TPanel\n  end\n "
             "end\nend",
             "line 3: a TPanel needs a control to live in", "control-outside-a-control.form"},
            {"picture not embedded", image("Picture.Graphic = TPngImage('missing.png')"),
             "line 3: Resource missing.png not found", "picture-not-embedded.form"},
            {"picture of an unknown class", image("Picture.Graphic = TBitmap('portrait.png')"),
             "line 3: unknown picture class TBitmap", "picture-of-an-unknown-class.form"},
            {"picture that is no PNG", image("Picture.Graphic = TPngImage('running_man.gif')"),
             "line 3: Cannot read the PNG picture", "picture-that-is-no-png.form"},
    };
}

// Each pixel's index is the number of the row it belongs to, so once decoded, row 5 must show
// colour 5, and a row put in the wrong place shows at once. With nine rows every pass has at least
// one, and the first has two, 0 and 8. The length 9 is passed because the data begins with a zero
// byte, which would otherwise end the string.
std::string interlacedGif()
{
    GifSpec spec;
    spec.width = 1;
    spec.height = 9;
    // The indices go up to 8, so a table of 8 colours would be one short; GIF tables come in
    // powers of two, and 16 is the next.
    spec.globalColours = 16;
    // Rows arrive in the order 0, 8, 4, 2, 6, 1, 3, 5, 7.
    spec.frames = {{{0, 0, 1, 9}, std::string("\x00\x08\x04\x02\x06\x01\x03\x05\x07", 9)}};
    spec.frames[0].interlaced = true;
    return writeGif(spec);
}

std::string twoPixelPng()
{
    // One row: a filter byte and two pixels of four bytes make 9. The length is given because the
    // data contains zero bytes, the first of them at the very start.
    return png(header(2, 1), std::string("\0\xff\0\0\xff\0\0\xff\x80", 9));
}

// Sound, and varied on purpose in what it asks of the reader: a doubled quote within a string,
// text beyond ASCII, a set, a negative number, a dotted property, a button nested in a panel with
// a handler, an embedded picture and a timer, which is no control. A field added to the form needs
// its object here too, or loading fails.
std::string goodDescription()
{
    return R"(object Test: TTestForm
  Caption = 'It''s 教材'
  BorderIcons = [biSystemMenu]
  object Panel: TPanel
    Left = 5
    Top = -4
    Color = clBlue
    Font.Height = -20
    object Go: TButton
      OnClick = PanelButtonClick
    end
  end
  object Picture: TImage
    AutoSize = True
    Picture.Graphic = TPngImage('portrait.png')
  end
  object Ticker: TTimer
    Enabled = False
    Interval = 250
  end
end)";
}

} // namespace Crafted
