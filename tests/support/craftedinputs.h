#pragma once

// Crafted inputs, each written once: the decoders' and the reader's tests check
// what becomes of them, and make_seeds writes them into the fuzz corpora
// (tests/hardening/fuzz/corpus), where the fuzzers start from them. Nothing
// here needs a toolkit, so that the tests of every platform check the same.

#include <ostream>
#include <string>
#include <vector>

struct BadInput
{
    std::string name; // the test's case
    std::string bytes;
    std::string message; // a part of the error's text, UTF-8; empty where the library words it
    std::string seed; // its file in the fuzz corpus; empty where it is no useful seed
};

// A picture that breaks the format's rules in a way that browsers forgive, and
// what is shown of it.
struct OddInput
{
    std::string name; // the test's case
    std::string bytes;
    std::string seed; // its file in the fuzz corpus
    // The picture at each of its frames, row after row, a character a pixel and a
    // space between rows: a digit is that entry of the colour table (colourOf), 'k'
    // opaque black, '.' transparent. Empty where the data ends within a frame's
    // pixels.
    std::vector<std::string> frames;
    // Where the data ends within a frame, or its descriptor, which ImageMagick
    // refuses: the file it was cut from, of whose frames those before the end are
    // shown, and the rows that arrived of the last.
    std::string intact = {};
};

// Its name as a test case's: the words run together, each capitalised ("cut short": CutShort).
std::string caseName(const std::string &name);
inline std::string caseName(const BadInput &input)
{
    return caseName(input.name);
}
inline std::string caseName(const OddInput &input)
{
    return caseName(input.name);
}

// Shown by their names where a test reports them, and not by their bytes.
inline void PrintTo(const BadInput &input, std::ostream *out)
{
    *out << input.name;
}
inline void PrintTo(const OddInput &input, std::ostream *out)
{
    *out << input.name;
}

namespace Crafted {

// Rejected with an error naming the GIF picture.
std::vector<BadInput> badGifs();
// Shown as browsers and ImageMagick show them.
std::vector<OddInput> oddGifs();
// Rejected with an error naming the PNG picture.
std::vector<BadInput> badPngs();
// Descriptions of a TTestForm, rejected with an error naming the line.
std::vector<BadInput> badDescriptions();

// A 1 x 9 interlaced GIF whose row y has colour y.
std::string interlacedGif();
// Two pixels: opaque red, half-transparent blue.
std::string twoPixelPng();
// A TTestForm with a caption, border icons, a panel holding a button with a
// handler, a picture, and a stopped timer; in UTF-8, as descriptions are.
std::string goodDescription();

} // namespace Crafted
