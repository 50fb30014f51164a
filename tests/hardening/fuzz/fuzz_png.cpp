// The PNG decoder and the drawing of what it decoded.

#include "fuzzing.h"
#include "platform/pngimage.h"

#include <QGuiApplication>
#include <QPainter>
#include <QtEndian>

#include <zlib.h>

namespace {

void decodeAndDraw(const QByteArray &file)
{
    fuzzing::expectOnlyExceptions([&] {
        TPngImage picture;
        picture.loadFromData(file);
        QImage shown(picture.size().boundedTo(QSize(256, 256)),
                     QImage::Format_ARGB32_Premultiplied);
        shown.fill(Qt::green);
        QPainter painter(&shown);
        picture.draw(painter, QPoint(0, 0));
    });
}

// Nearly every mutation breaks a chunk's checksum, and libpng stops right there;
// with the checksums put right the mutations reach the chunks' contents.
QByteArray withChecksumsRight(QByteArray file)
{
    qsizetype at = 8;
    while (at + 12 <= file.size()) {
        const quint32 length = qFromBigEndian<quint32>(file.constData() + at);
        if (length > quint32(file.size() - at - 12))
            break;
        const auto *body = reinterpret_cast<const Bytef *>(file.constData() + at + 4);
        const auto crc = quint32(crc32(0, body, uInt(length + 4)));
        qToBigEndian(crc, file.data() + at + 8 + length);
        at += 12 + qsizetype(length);
    }
    return file;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzzing::startApplication<QGuiApplication>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray file = fuzzing::bytes(data, size);
    decodeAndDraw(file);
    if (const QByteArray mended = withChecksumsRight(file); mended != file)
        decodeAndDraw(mended);
    return 0;
}
