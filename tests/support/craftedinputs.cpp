#include "craftedinputs.h"

#include "gifwriter.h"
#include "platform/gifdecoder.h"
#include "pngwriter.h"

namespace Crafted {

QList<BadInput> badGifs()
{
    const QByteArray good = writeGif(threeFrames());
    const GifFrameSpec whole{QRect(0, 0, 4, 4), QByteArray(16, 1)};
    QList<BadInput> bad;
    bad.append({"empty", QByteArray(), "", ""});
    bad.append(
            {"bad signature", QByteArray("PNG89a").append(good.mid(6)), "", "bad-signature.gif"});
    bad.append({"cut short", good.left(good.size() - 12), "", "cut-short.gif"});
    bad.append({"header only", good.left(10), "", "header-only.gif"});
    GifSpec spec = threeFrames();
    spec.width = 0;
    bad.append({"zero width", writeGif(spec), "size is out of range", "zero-width.gif"});
    spec.width = 5000;
    bad.append({"wider than the limit", writeGif(spec), "size is out of range",
                "wider-than-the-limit.gif"});
    bad.append({"frame wholly outside", writeGif(oneFrame({QRect(10, 0, 4, 4), QByteArray(16, 1)})),
                "outside the picture", "frame-wholly-outside.gif"});
    bad.append({"frame partly outside", writeGif(oneFrame({QRect(2, 2, 4, 4), QByteArray(16, 1)})),
                "outside the picture", "frame-partly-outside.gif"});
    bad.append({"zero-width frame", writeGif(oneFrame({QRect(0, 0, 0, 4), {}})), "no pixels",
                "zero-width-frame.gif"});
    spec = oneFrame(whole);
    spec.globalColours = 0;
    bad.append({"no colour table", writeGif(spec), "no colour table", "no-colour-table.gif"});
    spec.globalColours = 2;
    spec.frames[0].codeSize = 2;
    spec.frames[0].indices[5] = 3;
    bad.append({"pixel beyond the table", writeGif(spec), "not in the table",
                "pixel-beyond-the-table.gif"});
    GifFrameSpec frame = whole;
    frame.transparent = 9;
    bad.append({"transparent index beyond the table", writeGif(oneFrame(frame)),
                "transparent colour", "transparent-beyond-the-table.gif"});
    for (int codeSize : {0, 13}) {
        frame = whole;
        frame.codeSize = codeSize;
        bad.append({QString("code size %1").arg(codeSize), writeGif(oneFrame(frame)), "",
                    QString("code-size-%1.gif").arg(codeSize)});
    }
    frame = whole;
    frame.interlaced = true;
    bad.append({"interlaced, 4 rows", writeGif(oneFrame(frame)), "interlaced",
                "interlaced-4-rows.gif"});
    for (auto [length, why] : {std::pair{2, "short"}, std::pair{5, "long"}}) {
        spec = threeFrames();
        spec.loopBlockLength = length;
        bad.append({QString("looping block too %1").arg(why), writeGif(spec), "looping block",
                    QString("looping-block-%1.gif").arg(length)});
    }
    spec = threeFrames();
    spec.frames.clear();
    bad.append({"no frames", writeGif(spec), "no frames", "no-frames.gif"});
    // The two limits on the file as a whole make seeds too large to mutate.
    spec.frames
            = QList<GifFrameSpec>(GifLimits::MaxFrames + 1, {QRect(0, 0, 1, 1), QByteArray(1, 1)});
    bad.append({"too many frames", writeGif(spec), "too many frames", ""});
    bad.append({"too large", good + QByteArray(GifLimits::MaxInputBytes, '\0'), "too large", ""});
    return bad;
}

QList<BadInput> badPngs()
{
    const QByteArray twoPixels = twoPixelPng();
    return {
            {"empty", QByteArray(), "the data ends too soon", "empty.png"},
            {"not a PNG", QByteArray("GIF89a and some more bytes"), "", "not-a-png.png"},
            {"signature only", pngSignature, "the data ends too soon", "signature-only.png"},
            {"cut short", twoPixels.left(twoPixels.size() - 20), "the data ends too soon",
             "cut-short.png"},
            {"zero width", png(header(0, 1), QByteArray(5, '\0')), "", "zero-width.png"},
            {"wider than the limit", png(header(5000, 1), QByteArray(1, '\0')), "",
             "wider-than-the-limit.png"},
            {"2 GiB of pixels asked for", png(header(30000, 30000), QByteArray(1, '\0')), "",
             "2-gib-of-pixels.png"},
            {"bad header checksum", QByteArray(twoPixels).replace(29, 1, "\x00"), "",
             "bad-header-checksum.png"},
            {"too little pixel data", png(header(2, 4), QByteArray(9, '\0')), "",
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

QList<BadInput> badDescriptions()
{
    const QString panel = "object Test: TTestForm\n object Panel: TPanel\n  %1\n end\nend";
    const QString image = "object Test: TTestForm\n object Picture: TImage\n  %1\n end\nend";
    return {
            {"another class", "object Test: TForm9\nend", "line 1: Test describes a TForm9",
             "another-class.form"},
            {"unknown class", "object Test: TTestForm\n object X: TGauge\n end\nend",
             "line 2: unknown class TGauge", "unknown-class.form"},
            {"picture class as a control",
             "object Test: TTestForm\n object X: TPngImage\n end\nend",
             "line 2: unknown class TPngImage", "picture-class-as-a-control.form"},
            {"unknown property", panel.arg("Colour = 5").toUtf8(),
             "line 3: TPanel has no property Colour", "unknown-property.form"},
            {"unknown part", panel.arg("Pen.Width = 5").toUtf8(), "line 3: TPanel has no part Pen",
             "unknown-part.form"},
            {"unknown enum value", panel.arg("Align = alMiddle").toUtf8(),
             "line 3: unknown value alMiddle for Align", "unknown-enum-value.form"},
            {"unknown set member", "object Test: TTestForm\n BorderIcons = [biHelp]\nend",
             "line 2: unknown set member biHelp", "unknown-set-member.form"},
            {"unknown handler", "object Test: TTestForm\n OnActivate = FormShow\nend",
             "line 2: TTestForm has no handler FormShow", "unknown-handler.form"},
            {"method that is no handler", "object Test: TTestForm\n OnActivate = setCaption\nend",
             "line 2: TTestForm has no handler setCaption", ""},
            {"number for a text", panel.arg("TabStop = 1").toUtf8(),
             "line 3: unsuitable value for TabStop", "number-for-a-text.form"},
            {"text for a number", panel.arg("Left = '5'").toUtf8(),
             "line 3: unsuitable value for Left", "text-for-a-number.form"},
            {"number out of range", panel.arg("Left = 99999999999").toUtf8(),
             "line 3: number out of range", "number-out-of-range.form"},
            // No property of these kinds takes such a number: no screen, font or colour has it.
            {"font height of -2 GiB",
             "object Scaled: TTestForm\n  ClientWidth = 160\n  ClientHeight = 80\n"
             "  Font.Height = -2147483648\n  Font.Name = 'Tahoma'\nend",
             "line 4: number out of range for Height, which takes -32767 to 32767", ""},
            {"colour of more than 24 bits", panel.arg("Color = 16777216").toUtf8(),
             "line 3: number out of range for Color, which takes 0 to 16777215",
             "colour-of-more-than-24-bits.form"},
            {"no pixels per inch", "object Test: TTestForm\n PixelsPerInch = 0\nend",
             "line 2: number out of range for PixelsPerInch, which takes 1 to 32767",
             "no-pixels-per-inch.form"},
            {"read-only property", panel.arg("Font = 5").toUtf8(),
             "line 3: unsuitable value for Font", "read-only-property.form"},
            {"missing =", panel.arg("Left 5").toUtf8(), "line 3: '=' expected",
             "missing-equals.form"},
            {"unterminated string", "object Test: TTestForm\n Caption = 'abc\nend",
             "line 2: unterminated string", "unterminated-string.form"},
            {"stray character", panel.arg("Left = @").toUtf8(), "line 3: unexpected character '@'",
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
            {"picture not embedded",
             image.arg("Picture.Graphic = TPngImage('missing.png')").toUtf8(),
             "line 3: Resource missing.png not found", "picture-not-embedded.form"},
            {"picture of an unknown class",
             image.arg("Picture.Graphic = TBitmap('portrait.png')").toUtf8(),
             "line 3: unknown picture class TBitmap", "picture-of-an-unknown-class.form"},
            {"picture that is no PNG",
             image.arg("Picture.Graphic = TPngImage('running_man.gif')").toUtf8(),
             "line 3: Cannot read the PNG picture", "picture-that-is-no-png.form"},
    };
}

QByteArray interlacedGif()
{
    GifSpec spec;
    spec.width = 1;
    spec.height = 9;
    spec.globalColours = 16;
    // Rows arrive in the order 0, 8, 4, 2, 6, 1, 3, 5, 7.
    spec.frames = {{QRect(0, 0, 1, 9), QByteArray("\x00\x08\x04\x02\x06\x01\x03\x05\x07", 9)}};
    spec.frames[0].interlaced = true;
    return writeGif(spec);
}

QByteArray twoPixelPng()
{
    return png(header(2, 1), QByteArray("\0\xff\0\0\xff\0\0\xff\x80", 9));
}

QString goodDescription()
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
