// Writes the crafted seeds of the fuzz corpora: the good and the broken files
// of the decoders' tests and the faults of the reader's, each under a name
// that says what it is; and beside the corpus folder, in crafted/, a table per
// harness of the crafted bad inputs' files and what each one's error must say,
// "FILE<TAB>MESSAGE" a line, for the tests that cannot make the inputs
// themselves (the Windows build's). Usage: make_seeds SOURCE_DIR CORPUS_DIR

#include "craftedinputs.h"
#include "gifwriter.h"
#include "pngwriter.h"

#include <QDir>
#include <QFile>

#include <cstdio>
#include <utility>
#include <vector>

namespace {

QDir corpus;
QDir tables;

void writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size()) {
        fprintf(stderr, "cannot write %s\n", qPrintable(path));
        exit(1);
    }
}

void write(const QString &harness, const QString &name, const QByteArray &data)
{
    corpus.mkpath(harness);
    writeFile(corpus.filePath(harness + '/' + name), data);
}

// The crafted bad inputs of the tests that make useful seeds, and their table.
void writeBad(const QString &harness, const QList<BadInput> &inputs)
{
    QByteArray table;
    for (const BadInput &bad : inputs) {
        if (bad.seed.isEmpty())
            continue;
        if (bad.message.contains('\t') || bad.message.contains('\n')) {
            fprintf(stderr, "the message of %s does not fit in a table\n", qPrintable(bad.name));
            exit(1);
        }
        write(harness, bad.seed, bad.bytes);
        table += bad.seed.toUtf8() + '\t' + bad.message.toUtf8() + '\n';
    }
    tables.mkpath(".");
    writeFile(tables.filePath(harness + ".txt"), table);
}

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
    const int clear = 1 << codeSize;
    const int end = clear + 1;
    int nextCode = end + 1;
    int width = codeSize + 1;
    QByteArray bytes;
    quint32 buffer = 0;
    int bits = 0;
    auto put = [&](int code) {
        buffer |= quint32(code) << bits;
        for (bits += width; bits >= 8; bits -= 8, buffer >>= 8)
            bytes += char(buffer & 0xFF);
        if (nextCode >= 1 << width && code <= 4095)
            ++width;
    };
    std::vector<int> longer(4096, -1); // the code of a code's run made one pixel longer
    put(clear);
    int run = 0;
    for (qint64 i = 1; i < pixels; ++i) {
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
    QByteArray blocks;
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
    QByteArray gif("GIF89a\x00\x10\x00\x10\xF0\x00\x00", 13);
    gif += QByteArray("\x00\x00\x00\xFF\xFF\xFF", 6);
    const QByteArray frame
            = QByteArray(",\0\0\0\0\x00\x10\x00\x10\0\x02", 11) + lzwOfColourZero(4096 * 4096, 2);
    for (int i = 0; i < count; ++i)
        gif += frame;
    return gif + ';';
}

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
        spec.frames[2] = {QRect(3, 3, 1, 1), QByteArray(1, 0), 0};
        write("gif", QString("disposal-%1.gif").arg(disposal), writeGif(spec));
    }
    write("gif", "interlaced.gif", Crafted::interlacedGif());
    GifFrameSpec local{QRect(1, 1, 2, 2), QByteArray(4, 5)};
    local.localColours = 8;
    write("gif", "local-colours.gif", writeGif(oneFrame(local)));

    writeBad("gif", Crafted::badGifs());
    write("gif", "found-twenty-full-size-frames.gif", fullSizeFrames(20));
}

// Rows of a 3 x 3 picture of every colour type and depth, each row with its own filter.
QByteArray rowsOf(int depth, int colourType, int interlace)
{
    const int samples = colourType == 2 ? 3 : colourType == 4 ? 2 : colourType == 6 ? 4 : 1;
    const int rowBytes = (3 * samples * depth + 7) / 8;
    QByteArray rows;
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
    const QList<QPair<int, QList<int>>> depths
            = {{0, {1, 2, 4, 8, 16}}, {2, {8, 16}}, {3, {1, 2, 4, 8}}, {4, {8, 16}}, {6, {8, 16}}};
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
    writeBad("png", Crafted::badPngs());
}

// The reader's test faults, and the real descriptions, which the harness reads
// into the windows they name.
void formSeeds(const QString &source)
{
    write("form", "good.form", Crafted::goodDescription().toUtf8());
    writeBad("form", Crafted::badDescriptions());
    for (const char *file : {"src/ufPellory.form", "tests/unit/forms/TScaledForm.form"})
        write("form", QString(file).section('/', -1), readFile(source + '/' + file));
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 3) {
        fprintf(stderr, "usage: make_seeds SOURCE_DIR CORPUS_DIR\n");
        return 2;
    }
    const QString source = QString::fromLocal8Bit(argv[1]);
    corpus = QDir(QString::fromLocal8Bit(argv[2]));
    // Outside the corpus, where the fuzzers would take the tables for inputs.
    tables = QDir(QDir::cleanPath(corpus.absoluteFilePath("../crafted")));
    gifSeeds();
    pngSeeds();
    formSeeds(source);
    write("gif", "running_man.gif", readFile(source + "/res/running_man.gif"));
    write("png", "portrait.png", readFile(source + "/res/portrait.png"));
    return 0;
}
