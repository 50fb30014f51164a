/*
 * Builds a PNG in memory: the rows are deflated, each part is framed as a chunk, and the chunks
 * are joined behind the signature. Values are written as given, unchecked.
 */
#include "pngwriter.h"

#include <QtEndian>

#include <zlib.h>

QByteArray bigEndian(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

QByteArray chunk(const QByteArray &type, const QByteArray &data)
{
    const QByteArray body = type + data;
    // The checksum covers type and data but not the length, which counts the data alone: 0 for
    // IEND.
    const auto crc = quint32(
            crc32(0, reinterpret_cast<const Bytef *>(body.constData()), uInt(body.size())));
    return bigEndian(quint32(data.size())) + body + bigEndian(crc);
}

QByteArray header(quint32 width, quint32 height, int depth, int colourType, int interlace)
{
    const char rest[] = {char(depth), char(colourType), 0, 0, char(interlace)};
    // The explicit size keeps the zero bytes; 4 + 4 + 5 makes 13.
    return bigEndian(width) + bigEndian(height) + QByteArray(rest, sizeof rest);
}

QByteArray compressed(const QByteArray &data)
{
    uLongf size = compressBound(uLong(data.size()));
    QByteArray out(qsizetype(size), '\0');
    compress(reinterpret_cast<Bytef *>(out.data()), &size,
             reinterpret_cast<const Bytef *>(data.constData()), uLong(data.size()));
    // compress() has replaced the worst-case bound in size with the length written, so this cuts
    // the unused tail.
    out.resize(qsizetype(size));
    return out;
}

QByteArray png(const QByteArray &ihdr, const QByteArray &rows, const QByteArray &extra)
{
    // extra goes in unframed, so it must already be whole chunks.
    return pngSignature + chunk("IHDR", ihdr) + extra + chunk("IDAT", compressed(rows))
            + chunk("IEND", {});
}
