// Writes the crafted seeds of the fuzz corpora: the good and the broken files
// of the decoders' tests and the faults of the reader's, each under a name
// that says what it is. Usage: make_seeds SOURCE_DIR CORPUS_DIR

#include "gifwriter.h"
#include "pngwriter.h"

#include <QDir>
#include <QFile>

#include <cstdio>
#include <utility>
#include <vector>

namespace {

// Set by main before the first seed is written; write() puts its files below this directory.
QDir corpus;

// Makes the harness's subdirectory on demand and replaces a file of the same name. A file that
// can't be opened, or takes fewer bytes than given, ends the program with status 1 and leaves the
// seeds already written in place.
void write(const QString &harness, const QString &name, const QByteArray &data)
{
    corpus.mkpath(harness);
    QFile file(corpus.filePath(harness + '/' + name));
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size()) {
        fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
        exit(1);
    }
}

// Exits on a file it can't open, so that a wrong SOURCE_DIR doesn't turn into empty seeds.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        fprintf(stderr, "cannot read %s\n", qPrintable(path));
        exit(1);
    }
    return file.readAll();
}

// LZW data for a run of colour 0, as giflib's encoder writes it: each code
// stands for one more pixel than the one before, and a full table starts over.
QByteArray lzwOfColourZero(qint64 pixels, int codeSize)
{
    // With codeSize 2, codes 0 to 3 are colours, 4 clears the table, 5 ends the data and 6 is the
    // first free code; codes start out 3 bits wide.
    const int clear = 1 << codeSize;
    const int end = clear + 1;
    int nextCode = end + 1;
    int width = codeSize + 1;
    QByteArray bytes;
    quint32 buffer = 0;
    int bits = 0;
    // Codes are packed from the low bit up and whole bytes leave at once, so at most 7 bits wait
    // between calls.
    auto put = [&](int code) {
        buffer |= quint32(code) << bits;
        for (bits += width; bits >= 8; bits -= 8, buffer >>= 8)
            bytes += char(buffer & 0xFF);
        // A decoder is one table entry behind, so this must see nextCode before the sent code's
        // own new entry is counted. With codeSize 2, codes 0, 6 and 7 go out in 3 bits; nextCode
        // is 8 by the third, so the code after it takes 4.
        if (nextCode >= 1 << width && code <= 4095)
            ++width;
    };
    std::vector<int> longer(4096, -1); // the code of a code's run made one pixel longer
    put(clear);
    // The code for the pixels seen but not yet sent. It starts as the first pixel, which is why
    // the loop begins at 1 and why pixels must be at least 1.
    int run = 0;
    for (qint64 i = 1; i < pixels; ++i) {
        // Nothing is sent while the table knows a longer run. Six pixels with codeSize 2 go out as
        // codes 0, 6 and 7, for runs of 1, 2 and 3.
        if (longer[size_t(run)] >= 0) {
            run = longer[size_t(run)];
            continue;
        }
        put(run);
        // Clearing at 4095 keeps the width within 12 bits, the most GIF allows. The clear code
        // still goes out at the old width, so the reset has to follow it, and longer is emptied
        // because its codes mean nothing to a decoder after a clear. With codeSize 2 one table
        // lasts 4090 codes, or 8,366,095 pixels.
        if (nextCode >= 4095) {
            put(clear);
            nextCode = end + 1;
            width = codeSize + 1;
            longer.assign(4096, -1);
        } else {
            longer[size_t(run)] = nextCode++;
        }
        run = 0;
    }
    // The run still held covers the last pixels, which would otherwise be missing.
    put(run);
    put(end);
    if (bits > 0)
        bytes += char(buffer & 0xFF);
    QByteArray blocks;
    // A block's length is a single byte, hence the 255; a block of length 0 ends the data.
    for (qsizetype at = 0; at < bytes.size(); at += 255) {
        const QByteArray block = bytes.mid(at, 255);
        blocks += char(block.size()) + block;
    }
    return blocks + '\0';
}

// Full-size frames of one colour pack 64 MB of pixels each into 12 KB: twenty of them
// asked for 1.3 GB, within the limits on sides, frame count and file size.
QByteArray fullSizeFrames(int count)
{
    // The lengths are given because the literals hold zero bytes, at which a plain C string would
    // end.
    QByteArray gif("GIF89a\x00\x10\x00\x10\xF0\x00\x00", 13);
    gif += QByteArray("\x00\x00\x00\xFF\xFF\xFF", 6);
    // Compressed once and then repeated, as lzwOfColourZero steps through all 16,777,216 pixels.
    const QByteArray frame
            = QByteArray(",\0\0\0\0\x00\x10\x00\x10\0\x02", 11) + lzwOfColourZero(4096 * 4096, 2);
    for (int i = 0; i < count; ++i)
        gif += frame;
    return gif + ';';
}

// Faults that a GifSpec can express go through writeGif; the others are cut or patched into the
// finished bytes. The variables spec and frame are reused from case to case, so a moved line may
// pick up changes made for another seed.
void gifSeeds()
{
    const QByteArray good = writeGif(threeFrames());
    write("gif", "three-frames.gif", good);
    write("gif", "plays-twice.gif", writeGif(threeFrames(2)));
    write("gif", "plays-once.gif", writeGif(threeFrames(-1)));
    for (int disposal = 0; disposal < 4; ++disposal) {
        GifSpec spec = threeFrames();
        spec.frames[1].disposal = disposal;
        spec.frames[1].transparent = 0;
        // The single pixel has the transparent index and paints nothing, so the third picture
        // shows just what the second frame's disposal left behind.
        spec.frames[2] = {QRect(3, 3, 1, 1), QByteArray(1, 0), 0};
        write("gif", QString("disposal-%1.gif").arg(disposal), writeGif(spec));
    }
    GifSpec interlaced;
    interlaced.width = 1;
    interlaced.height = 9;
    interlaced.globalColours = 16;
    // Rows are given in stored order, since the writer doesn't reorder them: 0 and 8, then 4, then
    // 2 and 6, then the odd ones. Each row's colour is its own number, so a misplaced row shows.
    // Nine rows are the fewest that give the first pass two.
    interlaced.frames
            = {{QRect(0, 0, 1, 9), QByteArray("\x00\x08\x04\x02\x06\x01\x03\x05\x07", 9)}};
    interlaced.frames[0].interlaced = true;
    write("gif", "interlaced.gif", writeGif(interlaced));
    // Index 5 exists in the local table of 8 colours but not in the default global one of 4.
    GifFrameSpec local{QRect(1, 1, 2, 2), QByteArray(4, 5)};
    local.localColours = 8;
    write("gif", "local-colours.gif", writeGif(oneFrame(local)));

    write("gif", "bad-signature.gif", QByteArray("PNG89a").append(good.mid(6)));
    write("gif", "cut-short.gif", good.left(good.size() - 12));
    write("gif", "header-only.gif", good.left(10));
    GifSpec spec = threeFrames();
    spec.width = 0;
    write("gif", "zero-width.gif", writeGif(spec));
    spec.width = 5000;
    write("gif", "wider-than-the-limit.gif", writeGif(spec));
    write("gif", "frame-wholly-outside.gif",
          writeGif(oneFrame({QRect(10, 0, 4, 4), QByteArray(16, 1)})));
    write("gif", "frame-partly-outside.gif",
          writeGif(oneFrame({QRect(2, 2, 4, 4), QByteArray(16, 1)})));
    write("gif", "zero-width-frame.gif", writeGif(oneFrame({QRect(0, 0, 0, 4), {}})));
    const GifFrameSpec whole{QRect(0, 0, 4, 4), QByteArray(16, 1)};
    spec = oneFrame(whole);
    spec.globalColours = 0;
    write("gif", "no-colour-table.gif", writeGif(spec));
    // Index 3 is still a valid literal at code size 2, where the clear code is 4, but the table
    // has just 2 colours.
    spec.globalColours = 2;
    spec.frames[0].codeSize = 2;
    spec.frames[0].indices[5] = 3;
    write("gif", "pixel-beyond-the-table.gif", writeGif(spec));
    GifFrameSpec frame = whole;
    frame.transparent = 9;
    write("gif", "transparent-beyond-the-table.gif", writeGif(oneFrame(frame)));
    // The writer stores these sizes as they are and packs the pixels with the nearest size it can
    // handle, 1 or 11.
    for (int codeSize : {0, 13}) {
        frame = whole;
        frame.codeSize = codeSize;
        write("gif", QString("code-size-%1.gif").arg(codeSize), writeGif(oneFrame(frame)));
    }
    // In four rows the second pass, which begins at row 4, is empty.
    frame = whole;
    frame.interlaced = true;
    write("gif", "interlaced-4-rows.gif", writeGif(oneFrame(frame)));
    // The usual block has 3 bytes: 2 cuts off the loop count's high byte, 5 adds two zeros.
    for (int length : {2, 5}) {
        spec = threeFrames();
        spec.loopBlockLength = length;
        write("gif", QString("looping-block-%1.gif").arg(length), writeGif(spec));
    }
    spec = threeFrames();
    spec.frames.clear();
    write("gif", "no-frames.gif", writeGif(spec));
    write("gif", "found-twenty-full-size-frames.gif", fullSizeFrames(20));
}

// Rows of a 3 x 3 picture of every colour type and depth, each row with its own filter.
QByteArray rowsOf(int depth, int colourType, int interlace)
{
    const int samples = colourType == 2 ? 3 : colourType == 4 ? 2 : colourType == 6 ? 4 : 1;
    // Rounded up to whole bytes: three 1-bit samples take 1 byte, three RGBA pixels of 16 bits
    // take 24.
    const int rowBytes = (3 * samples * depth + 7) / 8;
    QByteArray rows;
    // Interlaced, the seven passes of a 3 x 3 picture hold 6 rows in all.
    for (int y = 0; y < (interlace ? 6 : 3); ++y) {
        // PNG has filters 0 to 4, so the sixth row of an interlaced picture starts again at 0.
        rows += char(y % 5);
        for (int x = 0; x < rowBytes; ++x)
            rows += char(x * 37 + y * 11);
    }
    return rows;
}

void pngSeeds()
{
    // One filter byte and two pixels of four bytes make the 9.
    const QByteArray twoPixels = png(header(2, 1), QByteArray("\0\xff\0\0\xff\0\0\xff\x80", 9));
    write("png", "rgba.png", twoPixels);
    const QList<QPair<int, QList<int>>> depths
            = {{0, {1, 2, 4, 8, 16}}, {2, {8, 16}}, {3, {1, 2, 4, 8}}, {4, {8, 16}}, {6, {8, 16}}};
    // Sixteen entries cover every index of up to 4 bits. The tRNS chunk must come after PLTE, and
    // gives alpha to the first two entries; the rest stay opaque.
    const QByteArray palette
            = chunk("PLTE", QByteArray(3 * 16, '\x40')) + chunk("tRNS", QByteArray("\x00\x80", 2));
    for (const auto &[colourType, list] : depths) {
        for (int depth : list) {
            for (int interlace : {0, 1}) {
                write("png",
                      QString("type-%1-depth-%2%3.png")
                              .arg(colourType)
                              .arg(depth)
                              .arg(interlace ? "-interlaced" : ""),
                      png(header(3, 3, depth, colourType, interlace),
                          rowsOf(depth, colourType, interlace),
                          colourType == 3 ? palette : QByteArray()));
            }
        }
    }
    write("png", "empty.png", {});
    write("png", "not-a-png.png", "GIF89a and some more bytes");
    write("png", "signature-only.png", pngSignature);
    write("png", "cut-short.png", twoPixels.left(twoPixels.size() - 20));
    write("png", "zero-width.png", png(header(0, 1), QByteArray(5, '\0')));
    write("png", "wider-than-the-limit.png", png(header(5000, 1), QByteArray(1, '\0')));
    // At four bytes a pixel this would be 3.6 billion bytes, more than a signed 32-bit size can
    // hold.
    write("png", "2-gib-of-pixels.png", png(header(30000, 30000), QByteArray(1, '\0')));
    write("png", "bad-header-checksum.png", QByteArray(twoPixels).replace(29, 1, "\x00"));
    // Four rows of 9 bytes would be 36; this is enough for one.
    write("png", "too-little-pixel-data.png", png(header(2, 4), QByteArray(9, '\0')));
    // Put together from single chunks, so that the IDAT text goes in as it stands.
    write("png", "broken-compressed-data.png",
          pngSignature + chunk("IHDR", header(2, 1)) + chunk("IDAT", "not zlib at all")
                  + chunk("IEND", {}));
    // The capital first letter is what marks a chunk as critical in PNG.
    write("png", "unknown-critical-chunk.png",
          pngSignature + chunk("IHDR", header(2, 1)) + chunk("ABCD", "x") + chunk("IEND", {}));
}

// The reader's test faults, and the real descriptions with their root class renamed to
// the harness's window.
void formSeeds(const QString &source)
{
    // The line under test takes the place of %1, inside a panel in the window.
    const QString panel = "object Test: TTestForm\n object P: TPanel\n  %1\n end\nend";
    const QList<QPair<QString, QString>> texts = {
            {"good", R"(object Test: TTestForm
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
  object Ticker: TTimer
    Enabled = False
    Interval = 250
  end
end)"},
            {"another-class", "object Test: TForm9\nend"},
            {"unknown-class", "object Test: TTestForm\n object X: TGauge\n end\nend"},
            {"picture-class-as-a-control",
             "object Test: TTestForm\n object X: TPngImage\n end\nend"},
            {"unknown-property", panel.arg("Colour = 5")},
            {"unknown-part", panel.arg("Pen.Width = 5")},
            {"unknown-enum-value", panel.arg("Align = alMiddle")},
            {"unknown-set-member", "object Test: TTestForm\n BorderIcons = [biHelp]\nend"},
            {"unknown-handler", "object Test: TTestForm\n OnActivate = FormShow\nend"},
            {"number-for-a-text", panel.arg("TabStop = 1")},
            {"text-for-a-number", panel.arg("Left = '5'")},
            {"number-out-of-range", panel.arg("Left = 99999999999")},
            {"read-only-property", panel.arg("Font = 5")},
            {"missing-equals", panel.arg("Left 5")},
            {"unterminated-string", "object Test: TTestForm\n Caption = 'abc\nend"},
            {"stray-character", panel.arg("Left = @")},
            {"missing-end", "object Test: TTestForm\n object P: TPanel\n end\n"},
            {"text-after-the-end", "object Test: TTestForm\nend\nend"},
            {"empty", ""},
            {"same-name-twice",
             "object Test: TTestForm\n object P: TPanel\n end\n object P: TPanel\n end\nend"},
            {"field-of-another-class", "object Test: TTestForm\n object Wrong: TPanel\n end\nend"},
            {"control-outside-a-control",
             "object Test: TTestForm\n object T: TTimer\n  object P: TPanel\n  end\n end\nend"},
            {"picture-not-embedded",
             "object Test: TTestForm\n object I: TImage\n  "
             "Picture.Graphic = TPngImage('missing.png')\n end\nend"},
            {"picture-of-an-unknown-class",
             "object Test: TTestForm\n object I: TImage\n  "
             "Picture.Graphic = TBitmap('portrait.png')\n end\nend"},
            {"picture-that-is-no-png",
             "object Test: TTestForm\n object I: TImage\n  "
             "Picture.Graphic = TPngImage('running_man.gif')\n end\nend"},
    };
    // The harness decodes its input as UTF-8, so the Chinese caption arrives intact.
    for (const auto &[name, text] : texts)
        write("form", name + ".form", text.toUtf8());
    for (const auto &[file, rootClass] :
         {std::pair{"src/ufPellory.form", "TForm9"},
          std::pair{"tests/forms/TScaledForm.form", "TScaledForm"}}) {
        QByteArray text = readFile(source + '/' + file);
        // The colon before and the newline after keep longer class names from matching; a file
        // with CRLF line ends would go out unchanged.
        text.replace(": " + QByteArray(rootClass) + '\n', ": TTestForm\n");
        write("form", QString(file).section('/', -1), text);
    }
}

} // namespace

// Wrong usage returns 2, while a file that can't be read or written exits with 1. The corpus
// directory has to be set before the seed functions run.
int main(int argc, char *argv[])
{
    if (argc != 3) {
        fprintf(stderr, "usage: make_seeds SOURCE_DIR CORPUS_DIR\n");
        return 2;
    }
    const QString source = QString::fromLocal8Bit(argv[1]);
    corpus = QDir(QString::fromLocal8Bit(argv[2]));
    gifSeeds();
    pngSeeds();
    formSeeds(source);
    write("gif", "running_man.gif", readFile(source + "/res/running_man.gif"));
    write("png", "portrait.png", readFile(source + "/res/portrait.png"));
    return 0;
}
