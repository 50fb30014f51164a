#include "fontconfigfonts.h"

#include <QFont>

#include <fontconfig/fontconfig.h>

#include <system_error>
#include <thread>

namespace qtport {

namespace {

// Joined when the fonts are first needed, or at the latest when the program ends.
struct ReaderThread
{
    ~ReaderThread() { wait(); }
    void wait()
    {
        if (thread.joinable())
            thread.join();
    }
    std::thread thread;
} reader;

} // namespace

// Fontconfig reads its configuration and the font cache when the first font is
// looked up, which takes milliseconds while the window waits to be built. Read
// on another processor while Qt connects to the display, it is ready when the
// first font is needed. Where no thread can be had, Qt reads it as it always
// does.
void readFontConfigurationEarly()
{
    try {
        reader.thread = std::thread([] { FcInit(); });
    } catch (const std::system_error &) { }
}

void substituteFonts()
{
    reader.wait();
    QFont::insertSubstitution(QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans Condensed"));
}

} // namespace qtport
