// The application object: a start that fails, the error box that handlers'
// errors go to, and the texts it makes for the box.

#include "testprogram.h"

#include "platform/sysutils.h"

#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>

using namespace testport;

namespace {

// A window class that has no description.
class TFormWithoutDescription : public TForm
{
    PUBLISHED_FORM(TFormWithoutDescription)
};

// Handlers that fail in the ways a program's handlers can.
struct Failing : TObject
{
    int calls = 0;

    void raiseError(TObject *) { ++calls, throw EReadError("Something went wrong"); }
    void raiseStdError(TObject *) { ++calls, throw std::runtime_error("plain C++ error"); }
};

// The test program's own name, as its error boxes are captioned.
constexpr const char *ProgramTitle = "test_application";

} // namespace

TEST(TheApplication, AWindowWithoutDescriptionFailsTheStartWithItsErrorBox)
{
    TestProgram program;
    TFormWithoutDescription *form = nullptr;
    program.application.CreateForm(form);
    ASSERT_TRUE(form);
    EXPECT_EQ(program.application.mainForm(), form);
    ASSERT_EQ(program.backend.errorBoxes.size(), 1u);
    const TestBackend::ErrorBox &box = program.backend.errorBoxes[0];
    EXPECT_EQ(box.caption, ProgramTitle);
    EXPECT_EQ(box.text, "Resource TFormWithoutDescription not found.");
    EXPECT_EQ(box.owner, form->peer());
    EXPECT_EQ(program.application.Run(), 1);
    EXPECT_FALSE(form->visible());
}

// Each error goes to the box, over the main window, which takes no input while it is up.
TEST(TheApplication, HandlerErrorsGoToTheErrorBoxUnderTheApplicationsTitle)
{
    ClockWindow window;
    EXPECT_EQ(window.application.title(), ProgramTitle);
    Failing handlers;
    Dispatch(TNotifyEvent(&handlers, &Failing::raiseError), &handlers);
    Dispatch(TNotifyEvent(&handlers, &Failing::raiseStdError), &handlers);
    EXPECT_EQ(handlers.calls, 2);
    const std::vector<TestBackend::ErrorBox> &boxes = window.backend.errorBoxes;
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "Something went wrong.");
    EXPECT_EQ(boxes[1].text, "plain C++ error.");
    for (const TestBackend::ErrorBox &box : boxes) {
        EXPECT_EQ(box.caption, ProgramTitle);
        EXPECT_EQ(box.owner, window.form->peer());
    }
}

struct TextRow
{
    const char *name;
    const char *given;
    const char *made;

    friend void PrintTo(const TextRow &row, std::ostream *out) { *out << row.name; }
};

class ErrorBoxTexts : public testing::TestWithParam<TextRow>
{ };

// A full stop is added unless the message ends in a character no greater than ".".
TEST_P(ErrorBoxTexts, EndAsASentence)
{
    EXPECT_EQ(ErrorBoxText(GetParam().given), GetParam().made);
}

INSTANTIATE_TEST_SUITE_P(
        TheApplication, ErrorBoxTexts,
        testing::Values(
                TextRow{"Letter", "Not enough timers available", "Not enough timers available."},
                TextRow{"Digit", "Error 5", "Error 5."}, TextRow{"QuestionMark", "Why?", "Why?."},
                TextRow{"NonAsciiLetter", "教材", "教材."}, TextRow{"FullStop", "Done.", "Done."},
                TextRow{"ExclamationMark", "Stop!", "Stop!"},
                TextRow{"Parenthesis", "Failed (twice)", "Failed (twice)"},
                TextRow{"Space", "Trailing ", "Trailing "}, TextRow{"Hyphen", "Half-", "Half-"},
                TextRow{"SlashJustAboveTheFullStop", "a/", "a/."}, TextRow{"Empty", "", ""}),
        [](const testing::TestParamInfo<TextRow> &info) { return info.param.name; });

class Titles : public testing::TestWithParam<TextRow>
{ };

// The executable's name, without folder or extension, in lower case after its first letter.
TEST_P(Titles, ComeFromTheExecutablesName)
{
    EXPECT_EQ(ApplicationTitle(GetParam().given), GetParam().made);
}

INSTANTIATE_TEST_SUITE_P(
        TheApplication, Titles,
        testing::Values(TextRow{"Installed", "/usr/bin/Pellory_Small", "Pellory_small"},
                        TextRow{"WithExtension", "Pellory_Small.exe", "Pellory_small"},
                        TextRow{"SeveralDots", "/opt/My.Tool.v2", "My"},
                        TextRow{"AllCapitals", "/x/PELLORY.BIN", "Pellory"},
                        TextRow{"OneLetter", "/bin/x", "x"},
                        TextRow{"DotInTheFolder", "/home/a.b/clock", "clock"},
                        TextRow{"WindowsFolder", "C:\\Program Files\\Pellory_Small.exe",
                                "Pellory_small"},
                        TextRow{"NonAsciiFirstLetter", "/bin/Éclair", "Éclair"}),
        [](const testing::TestParamInfo<TextRow> &info) { return info.param.name; });
