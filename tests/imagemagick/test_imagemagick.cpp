// The crafted GIFs that break the format's rules, and the running man, each
// set pixel for pixel beside ImageMagick's frames of it: `convert FILE -alpha
// set -coalesce`, which composes every frame over those before it on a canvas
// that starts transparent. ImageMagick refuses a file whose data ends within a
// frame, where browsers show the rows that arrived; what arrived of it is then
// set beside ImageMagick's frames of the file it was cut from.

#include "craftedinputs.h"
#include "gifplayback.h"
#include "testbackend.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

bool imageMagickInstalled()
{
    static const bool installed = std::system("convert -version >/dev/null 2>&1") == 0;
    return installed;
}

// Reads one image of a PAM stream of 8-bit RGBA, as ImageMagick writes them one after
// another; nothing where the stream has ended.
std::optional<Bitmap> readPam(std::istream &in)
{
    std::string word;
    int width = 0, height = 0, depth = 0;
    if (!(in >> word) || word != "P7")
        return std::nullopt;
    while (in >> word && word != "ENDHDR") {
        if (word == "WIDTH")
            in >> width;
        else if (word == "HEIGHT")
            in >> height;
        else if (word == "DEPTH")
            in >> depth;
        else
            std::getline(in, word);
    }
    in.get(); // the line's end
    if (depth != 4 || width <= 0 || height <= 0)
        return std::nullopt;
    Bitmap image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            unsigned char rgba[4];
            if (!in.read(reinterpret_cast<char *>(rgba), 4))
                return std::nullopt;
            image.row(y)[x] = Bitmap::premultiplied({rgba[0], rgba[1], rgba[2]}, rgba[3]);
        }
    }
    return image;
}

struct Coalesced
{
    std::vector<Bitmap> frames; // none where ImageMagick refused the file
    std::string said; // what it wrote to its standard error
};

// ImageMagick's frames of a GIF, each composed over those before it.
Coalesced coalesced(const std::string &gif)
{
    namespace fs = std::filesystem;
    const fs::path file = fs::temp_directory_path()
            / ("pellory-imagemagick-" + std::to_string(getpid()) + ".gif");
    const fs::path said = fs::path(file).replace_extension(".txt");
    if (!(std::ofstream(file, std::ios::binary) << gif))
        ADD_FAILURE() << "cannot write " << file;
    const std::string command = "convert '" + file.string()
            + "' -alpha set -coalesce -depth 8 pam:- 2>'" + said.string() + "'";
    std::string output;
    if (FILE *pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        for (std::size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            output.append(buffer, got);
        pclose(pipe);
    } else {
        ADD_FAILURE() << "cannot run " << command;
    }
    Coalesced result;
    std::istringstream pam(output);
    while (std::optional<Bitmap> frame = readPam(pam))
        result.frames.push_back(std::move(*frame));
    std::ifstream words(said);
    std::getline(words, result.said, '\0');
    fs::remove(file);
    fs::remove(said);
    return result;
}

class AsImageMagick : public testing::Test
{
protected:
    AsImageMagick() { Clock::install(&clock); }
    ~AsImageMagick() override { Clock::install(nullptr); }

    void SetUp() override
    {
        if (!imageMagickInstalled())
            GTEST_SKIP() << "ImageMagick's convert is not installed "
                            "(scripts/lib/deps --tests installs it)";
    }

    std::vector<Bitmap> shown(const std::string &gif)
    {
        TGIFImage picture;
        picture.loadFromData(gif);
        return playThrough(picture, clock);
    }

    ManualClock clock;
};

const std::vector<OddInput> &oddGifs()
{
    static const std::vector<OddInput> inputs = Crafted::oddGifs();
    return inputs;
}

class OddAsImageMagick : public AsImageMagick, public testing::WithParamInterface<std::size_t>
{
protected:
    static const OddInput &input() { return oddGifs()[GetParam()]; }
};

} // namespace

TEST_F(AsImageMagick, TheRunningMan)
{
    const std::string gif(*TestResource("res/running_man.gif"));
    const Coalesced expected = coalesced(gif);
    EXPECT_TRUE(sameFrames(shown(gif), expected.frames)) << expected.said;
}

// Should ImageMagick come to show a file it refuses now, it is compared as it is.
TEST_P(OddAsImageMagick, ShowsWhatItShows)
{
    const Coalesced expected = coalesced(input().bytes);
    if (!expected.frames.empty()) {
        EXPECT_TRUE(sameFrames(shown(input().bytes), expected.frames)) << expected.said;
        return;
    }
    ASSERT_FALSE(input().intact.empty()) << "ImageMagick refuses it: " << expected.said;
    const Coalesced intact = coalesced(input().intact);
    ASSERT_FALSE(intact.frames.empty()) << intact.said;
    EXPECT_TRUE(isCutShortOf(shown(input().bytes), intact.frames));
}

INSTANTIATE_TEST_SUITE_P(Crafted, OddAsImageMagick,
                         testing::Range<std::size_t>(0, oddGifs().size()),
                         [](const auto &info) { return caseName(oddGifs()[info.param]); });
