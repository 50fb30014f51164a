#pragma once

// Writes PNG files chunk by chunk, so that tests can make every form of the
// format and every kind of broken file.

#include <QByteArray>

QByteArray bigEndian(quint32 value);
// A chunk with its length and checksum.
QByteArray chunk(const QByteArray &type, const QByteArray &data);
QByteArray header(quint32 width, quint32 height, int depth = 8, int colourType = 6,
                  int interlace = 0);
QByteArray compressed(const QByteArray &data);

inline const QByteArray pngSignature("\x89PNG\r\n\x1a\n", 8);

// A PNG of the given header and raw rows (each starting with its filter byte).
QByteArray png(const QByteArray &ihdr, const QByteArray &rows, const QByteArray &extra = {});
