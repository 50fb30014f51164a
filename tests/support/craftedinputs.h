#pragma once

// Crafted inputs, each written once: the decoders' and the reader's tests check
// what becomes of them, and make_seeds writes them into the fuzz corpora
// (tests/hardening/fuzz/corpus), where the fuzzers start from them.

#include <QByteArray>
#include <QList>
#include <QString>

struct BadInput
{
    QString name; // the test's row
    QByteArray bytes;
    QString message; // a part of the error's text; empty where the library words it
    QString seed; // its file in the fuzz corpus; empty where it is no useful seed
};

namespace Crafted {

// Rejected with an error naming the GIF picture.
QList<BadInput> badGifs();
// Rejected with an error naming the PNG picture.
QList<BadInput> badPngs();
// Descriptions of a TTestForm, rejected with an error naming the line.
QList<BadInput> badDescriptions();

// A 1 x 9 interlaced GIF whose row y has colour y.
QByteArray interlacedGif();
// Two pixels: opaque red, half-transparent blue.
QByteArray twoPixelPng();
// A TTestForm with a caption, border icons, a panel holding a button with a
// handler, a picture, and a stopped timer.
QString goodDescription();

} // namespace Crafted
