// Writes the crafted seeds of the fuzz corpora: the good, the odd and the broken
// files of the decoders' tests and the faults of the reader's, each under a name
// that says what it is; and beside the corpus folder, in crafted/, a table per
// harness of the crafted bad inputs' files and what each one's error must say,
// "FILE<TAB>MESSAGE" a line, for the tests that cannot make the inputs
// themselves (the Windows build's). Usage: make_seeds SOURCE_DIR CORPUS_DIR

#include "craftedinputs.h"
#include "gifwriter.h"
#include "pngwriter.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

fs::path corpus;
fs::path tables;

[[noreturn]] void fail(const std::string &message)
{
    std::fprintf(stderr, "make_seeds: %s\n", message.c_str());
    std::exit(1);
}

void makeFolder(const fs::path &folder)
{
    std::error_code error;
    fs::create_directories(folder, error);
    if (error)
        fail("cannot make " + folder.string() + ": " + error.message());
}

void writeFile(const fs::path &path, const std::string &data)
{
    std::ofstream file(path, std::ios::binary);
    file.write(data.data(), std::streamsize(data.size()));
    file.close();
    if (!file)
        fail("cannot write " + path.string());
}

void write(const std::string &harness, const std::string &name, const std::string &data)
{
    makeFolder(corpus / harness);
    writeFile(corpus / harness / name, data);
}

// The crafted bad inputs of the tests that make useful seeds, and their table.
void writeBad(const std::string &harness, const std::vector<BadInput> &inputs)
{
    std::string table;
    for (const BadInput &bad : inputs) {
        if (bad.seed.empty())
            continue;
        if (bad.message.find_first_of("\t\n") != std::string::npos)
            fail("the message of " + bad.name + " does not fit in a table");
        write(harness, bad.seed, bad.bytes);
        table += bad.seed + '\t' + bad.message + '\n';
    }
    makeFolder(tables);
    writeFile(tables / (harness + ".txt"), table);
}

std::string readFile(const fs::path &path)
{
    std::ifstream file(path, std::ios::binary);
    std::error_code error;
    const std::uintmax_t size = fs::file_size(path, error);
    std::string data(error ? 0 : size, '\0');
    if (error || !file.read(data.data(), std::streamsize(data.size())))
        fail("cannot read " + path.string());
    return data;
}

// LZW data for a run of colour 0, as giflib's encoder writes it: each code
// stands for one more pixel than the one before, and a full table starts over.
std::string lzwOfColourZero(std::int64_t pixels, int codeSize)
{
    const int clear = 1 << codeSize;
    const int end = clear + 1;
    int nextCode = end + 1;
    int width = codeSize + 1;
    std::string bytes;
    std::uint32_t buffer = 0;
    int bits = 0;
    auto put = [&](int code) {
        buffer |= std::uint32_t(code) << bits;
        for (bits += width; bits >= 8; bits -= 8, buffer >>= 8)
            bytes += char(buffer & 0xFF);
        if (nextCode >= 1 << width && code <= 4095)
            ++width;
    };
    std::vector<int> longer(4096, -1); // the code of a code's run made one pixel longer
    put(clear);
    int run = 0;
    for (std::int64_t i = 1; i < pixels; ++i) {
        if (longer[size_t(run)] >= 0) {
            run = longer[size_t(run)];
            continue;
        }
        put(run);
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
    put(run);
    put(end);
    if (bits > 0)
        bytes += char(buffer & 0xFF);
    std::string blocks;
    for (std::size_t at = 0; at < bytes.size(); at += 255) {
        const std::string block = bytes.substr(at, 255);
        blocks += char(block.size()) + block;
    }
    return blocks + '\0';
}

// Full-size frames of one colour pack 64 MB of pixels each into 12 KB: twenty of them
// asked for 1.3 GB, within the limits on sides, frame count and file size.
std::string fullSizeFrames(int count)
{
    std::string gif("GIF89a\x00\x10\x00\x10\xF0\x00\x00", 13);
    gif += std::string("\x00\x00\x00\xFF\xFF\xFF", 6);
    const std::string frame
            = std::string(",\0\0\0\0\x00\x10\x00\x10\0\x02", 11) + lzwOfColourZero(4096 * 4096, 2);
    for (int i = 0; i < count; ++i)
        gif += frame;
    return gif + ';';
}

void gifSeeds()
{
    const std::string good = writeGif(threeFrames());
    write("gif", "three-frames.gif", good);
    write("gif", "plays-twice.gif", writeGif(threeFrames(2)));
    write("gif", "plays-once.gif", writeGif(threeFrames(-1)));
    for (int disposal = 0; disposal < 4; ++disposal) {
        GifSpec spec = threeFrames();
        spec.frames[1].disposal = disposal;
        spec.frames[1].transparent = 0;
        spec.frames[2] = {{3, 3, 1, 1}, std::string(1, '\0'), 0};
        write("gif", "disposal-" + std::to_string(disposal) + ".gif", writeGif(spec));
    }
    write("gif", "interlaced.gif", Crafted::interlacedGif());
    GifFrameSpec local{{1, 1, 2, 2}, std::string(4, '\5')};
    local.localColours = 8;
    write("gif", "local-colours.gif", writeGif(oneFrame(local)));

    for (const OddInput &odd : Crafted::oddGifs())
        write("gif", odd.seed, odd.bytes);
    writeBad("gif", Crafted::badGifs());
    write("gif", "found-twenty-full-size-frames.gif", fullSizeFrames(20));
}

// Rows of a 3 x 3 picture of every colour type and depth, each row with its own filter.
std::string rowsOf(int depth, int colourType, int interlace)
{
    const int samples = colourType == 2 ? 3 : colourType == 4 ? 2 : colourType == 6 ? 4 : 1;
    const int rowBytes = (3 * samples * depth + 7) / 8;
    std::string rows;
    // Interlaced, the seven passes of a 3 x 3 picture hold 6 rows in all.
    for (int y = 0; y < (interlace ? 6 : 3); ++y) {
        rows += char(y % 5);
        for (int x = 0; x < rowBytes; ++x)
            rows += char(x * 37 + y * 11);
    }
    return rows;
}

void pngSeeds()
{
    write("png", "rgba.png", Crafted::twoPixelPng());
    const std::vector<std::pair<int, std::vector<int>>> depths
            = {{0, {1, 2, 4, 8, 16}}, {2, {8, 16}}, {3, {1, 2, 4, 8}}, {4, {8, 16}}, {6, {8, 16}}};
    const std::string palette = chunk("PLTE", std::string(3 * 16, '\x40'))
            + chunk("tRNS", std::string("\x00\x80", 2));
    for (const auto &[colourType, list] : depths) {
        for (int depth : list) {
            for (int interlace : {0, 1}) {
                write("png",
                      "type-" + std::to_string(colourType) + "-depth-" + std::to_string(depth)
                              + (interlace ? "-interlaced" : "") + ".png",
                      png(header(3, 3, depth, colourType, interlace),
                          rowsOf(depth, colourType, interlace),
                          colourType == 3 ? palette : std::string()));
            }
        }
    }
    writeBad("png", Crafted::badPngs());
}

// The reader's test faults, and the real descriptions, which the harness reads
// into the windows they name.
void formSeeds(const fs::path &source)
{
    write("form", "good.form", Crafted::goodDescription());
    writeBad("form", Crafted::badDescriptions());
    for (const char *file : {"src/ufPellory.form", "tests/shared/forms/TScaledForm.form"})
        write("form", fs::path(file).filename().string(), readFile(source / file));
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_seeds SOURCE_DIR CORPUS_DIR\n");
        return 2;
    }
    const fs::path source = argv[1];
    corpus = argv[2];
    // Outside the corpus, where the fuzzers would take the tables for inputs.
    tables = (fs::absolute(corpus) / ".." / "crafted").lexically_normal();
    gifSeeds();
    pngSeeds();
    formSeeds(source);
    write("gif", "running_man.gif", readFile(source / "res/running_man.gif"));
    write("png", "portrait.png", readFile(source / "res/portrait.png"));
    return 0;
}
