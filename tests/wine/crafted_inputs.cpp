// The crafted bad inputs of the decoders' and the reader's tests, on this platform: each is
// rejected with an EReadError that says what the Linux tests expect it to say. The inputs are
// the seeds of the fuzz corpora, and make_seeds writes beside them a table of what each one's
// error must hold, one "FILE<TAB>MESSAGE" line each (an empty MESSAGE where the library words
// it), so that these checks need nothing that builds them.
//
//   crafted_inputs FUZZ_DIR     reads FUZZ_DIR/crafted/KIND.txt and FUZZ_DIR/corpus/KIND/FILE
//
// It prints a line for every file that fails and a count at the end; it exits with 1 if any
// failed or a table is missing or empty.

#include "platform/application.h"
#include "platform/formreader.h"
#include "platform/gifimage.h"
#include "platform/pngimage.h"
#include "platform/sysutils.h"
#include "testform.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>

namespace {

struct Kind
{
    const char *name;
    // How every message of this kind begins, where the Linux tests check it.
    std::string prefix;
    std::function<void(std::string_view)> read;
};

const Kind kinds[] = {
        {"gif", "Cannot read the GIF picture: ",
         [](std::string_view data) { TGIFImage().loadFromData(data); }},
        {"png", "Cannot read the PNG picture: ",
         [](std::string_view data) { TPngImage().loadFromData(data); }},
        // The reader's faults are read into the test window, as the Linux tests read them;
        // each message names the line, which the table holds.
        {"form", "",
         [](std::string_view data) {
             TTestForm form;
             FormReader(data).read(form, form.publishedMembers());
         }},
};

std::optional<std::string> contentsOf(const std::filesystem::path &path)
{
    std::ifstream file(path, std::ios::binary);
    std::string data(std::istreambuf_iterator<char>(file), {});
    if (!file)
        return std::nullopt;
    return data;
}

// What reading the file said, or why that is wrong.
std::string problemWith(const Kind &kind, const std::string &data, const std::string &expected)
{
    try {
        kind.read(data);
        return "accepted";
    } catch (const EReadError &error) {
        const std::string &message = error.Message();
        if (!message.starts_with(kind.prefix) || message.find(expected) == std::string::npos)
            return "said \"" + message + "\"";
        return {};
    } catch (const std::exception &error) {
        return std::string("raised another error: ") + error.what();
    }
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: crafted_inputs FUZZ_DIR\n");
        return 2;
    }
    // The form reader makes the windows it describes.
    TApplication application(argc, argv);
    application.Initialize();
    const std::filesystem::path fuzz = argv[1];
    int checked = 0, rejected = 0;
    bool tablesFound = true;
    for (const Kind &kind : kinds) {
        const std::filesystem::path tablePath
                = fuzz / "crafted" / (std::string(kind.name) + ".txt");
        std::ifstream table(tablePath);
        int rows = 0;
        for (std::string line; std::getline(table, line); ++rows) {
            const std::size_t tab = line.find('\t');
            const std::string file = line.substr(0, tab);
            const std::string expected = tab == std::string::npos ? "" : line.substr(tab + 1);
            const std::optional<std::string> data = contentsOf(fuzz / "corpus" / kind.name / file);
            const std::string problem = data ? problemWith(kind, *data, expected) : "not found";
            if (problem.empty())
                ++rejected;
            else
                std::printf("FAIL %s/%s, which should say \"%s\": %s\n", kind.name, file.c_str(),
                            expected.c_str(), problem.c_str());
            ++checked;
        }
        if (rows == 0) {
            std::printf("FAIL no crafted inputs in %s\n", tablePath.generic_string().c_str());
            tablesFound = false;
        }
    }
    std::printf("%d crafted inputs, %d rejected as they should be\n", checked, rejected);
    return tablesFound && rejected == checked ? 0 : 1;
}
