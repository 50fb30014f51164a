/*
 * Turns a GifSpec into the bytes of a GIF: writeGif puts down the header, the global colour table
 * and the looping extension, then has putFrame add each frame with its own table and pixel data.
 * Values are written largely unchecked, so a spec can describe a broken file as easily as a good
 * one. The helpers append to one shared buffer, so the order of calls is the order in the file.
 */
#include "gifwriter.h"

namespace {

void put16(QByteArray &out, int value)
{
    out += char(value & 0xFF);
    out += char((value >> 8) & 0xFF);
}

// The smallest power of two that holds the entries, at least 1: 4 entries give 2, 5 give 3. GIF
// headers store this less one.
int tableBits(int entries)
{
    int bits = 1;
    while ((1 << bits) < entries)
        ++bits;
    return bits;
}

// Fills the table up to the power of two its header announces, so 5 entries write 8 colours.
void putTable(QByteArray &out, int entries)
{
    for (int i = 0; i < (1 << tableBits(entries)); ++i) {
        const unsigned c = colourOf(i);
        out += char((c >> 16) & 0xFF);
        out += char((c >> 8) & 0xFF);
        out += char(c & 0xFF);
    }
}

// LZW data that never grows its code width: a clear code before the table
// would need a wider code, so every pixel is sent as a literal.
QByteArray lzw(const QByteArray &indices, int codeSize)
{
    const int clear = 1 << codeSize;
    const int width = codeSize + 1;
    QByteArray bytes;
    quint32 buffer = 0;
    int bits = 0;
    auto put = [&](int code) {
        buffer |= quint32(code) << bits;
        for (bits += width; bits >= 8; bits -= 8, buffer >>= 8)
            bytes += char(buffer & 0xFF);
    };
    // After a clear the next free code is clear + 2, and each pixel but the first adds one. At
    // code size 2, two pixels reach 7, and a third would reach 8 and widen the codes. The qMax
    // keeps the modulo below from dividing by zero at code size 1.
    const int run = qMax(1, clear - 2);
    for (qsizetype i = 0; i < indices.size(); ++i) {
        if (i % run == 0)
            put(clear);
        put(quint8(indices[i]));
    }
    put(clear + 1);
    if (bits > 0)
        bytes += char(buffer & 0xFF);
    QByteArray blocks;
    for (qsizetype at = 0; at < bytes.size(); at += 255) {
        const QByteArray block = bytes.mid(at, 255);
        blocks += char(block.size());
        blocks += block;
    }
    return blocks + '\0';
}

void putFrame(QByteArray &out, const GifFrameSpec &frame, int tableEntries)
{
    out += "\x21\xF9\x04";
    out += char((frame.disposal << 2) | (frame.transparent >= 0 ? 1 : 0));
    put16(out, frame.delay);
    out += char(qMax(0, frame.transparent));
    out += '\0';
    out += ',';
    put16(out, frame.rect.x());
    put16(out, frame.rect.y());
    put16(out, frame.rect.width());
    put16(out, frame.rect.height());
    int packed = frame.interlaced ? 0x40 : 0;
    if (frame.localColours > 0)
        packed |= 0x80 | (tableBits(frame.localColours) - 1);
    out += char(packed);
    if (frame.localColours > 0)
        putTable(out, frame.localColours);
    const int entries = frame.localColours > 0 ? frame.localColours : tableEntries;
    // GIF pixel data starts at code size 2 even for a two-colour table.
    const int codeSize = frame.codeSize >= 0 ? frame.codeSize : qMax(2, tableBits(entries));
    out += char(codeSize);
    out += lzw(frame.indices, qBound(1, codeSize, 11));
}

} // namespace

QByteArray writeGif(const GifSpec &spec)
{
    QByteArray out("GIF89a");
    put16(out, spec.width);
    put16(out, spec.height);
    out += char(spec.globalColours > 0 ? 0x80 | 0x70 | (tableBits(spec.globalColours) - 1) : 0x70);
    out += char(spec.background);
    out += '\0';
    if (spec.globalColours > 0)
        putTable(out, spec.globalColours);
    if (spec.loopCount >= 0) {
        out += "\x21\xFF\x0BNETSCAPE2.0";
        QByteArray block("\x01");
        put16(block, spec.loopCount);
        // The length byte is taken after this, so it matches the data even when the block is cut
        // or padded.
        block.resize(spec.loopBlockLength, '\0');
        out += char(block.size()) + block + '\0';
    }
    for (const GifFrameSpec &frame : spec.frames)
        putFrame(out, frame, spec.globalColours);
    return out + ';';
}
