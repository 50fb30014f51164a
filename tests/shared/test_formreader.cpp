// The reader of form descriptions: what it builds from one, how it scales a
// window laid out for another font, and the faults it names by their line.

#include "craftedinputs.h"
#include "readerror.h"
#include "testform.h"
#include "testprogram.h"
#include "ufPellory_withoutImage1.h"

#include "platform/formreader.h"

#include <gtest/gtest.h>

#include <string>

using namespace testport;

namespace {

// Windows need the application and its platform.
class FormReading : public testing::Test
{
protected:
    TestProgram program;
};

} // namespace

TEST_F(FormReading, ReadsObjectsPropertiesFieldsAndHandlers)
{
    TTestForm form;
    FormReader(Crafted::goodDescription()).read(form, form.publishedMembers());
    EXPECT_EQ(form.name(), "Test");
    EXPECT_EQ(form.caption(), "It's 教材");
    EXPECT_EQ(PeerOf(&form).text(), "It's 教材");
    EXPECT_EQ(form.borderIcons(), TForm::TBorderIcons(TForm::biSystemMenu));

    ASSERT_TRUE(form.Panel);
    EXPECT_EQ(PeerOf(form.Panel).bounds().topLeft(), (Point{5, -4}));
    EXPECT_EQ(form.Panel->color(), clBlue);
    EXPECT_EQ(form.Panel->font()->height(), -20);
    EXPECT_EQ(form.Panel->parent(), &form);
    EXPECT_EQ(PeerOf(form.Panel).parent(), &PeerOf(&form));

    ASSERT_TRUE(form.Go);
    EXPECT_EQ(form.Go->parent(), form.Panel);
    EXPECT_EQ(dynamic_cast<TButton *>(form.findComponent("Go")), form.Go);
    form.Go->Click();
    EXPECT_EQ(form.clicks, 1);

    ASSERT_TRUE(form.Picture);
    EXPECT_TRUE(form.Picture->picture()->graphic());
    EXPECT_EQ(form.Picture->width(), 60);

    ASSERT_TRUE(form.Ticker);
    EXPECT_EQ(form.Ticker->interval(), 250);
    EXPECT_FALSE(form.Ticker->isEnabled());
}

// TScaledForm was laid out for a font whose "0" is 16 pixels high; ours is 13.
TEST_F(FormReading, ADifferentFontHeightScalesTheWindow)
{
    TScaledForm form;
    form.readDescription();
    EXPECT_EQ(program.backend.measureText(form.font()->spec(), "0").height, 13);
    EXPECT_EQ(PeerOf(&form).bounds().size(), (Size{130, 65}));
    EXPECT_EQ(PeerOf(form.Side).bounds(), (Rect{0, 0, 26, 65}));
    EXPECT_EQ(PeerOf(form.Loose).bounds(), (Rect{52, 13, 39, 26}));
}

// The window class as it would be had one of its fields been left unpublished
// (ufPellory_withoutImage1.h, made from the real one by the build): the
// description's object finds no field to go in, and reading says which.
TEST_F(FormReading, AFieldTheWindowClassLacksIsNamed)
{
    TForm9WithoutImage1 form;
    const std::string message = readError([&form] { form.readDescription(); });
    EXPECT_NE(message.find("TForm9 has no field Image1"), std::string::npos) << message;
}

namespace {

class FormFaults : public FormReading, public testing::WithParamInterface<BadInput>
{ };

} // namespace

// Each fault names its line.
TEST_P(FormFaults, AreNamedWithTheirLine)
{
    TTestForm form;
    const std::string message = readError(
            [&form] { FormReader(GetParam().bytes).read(form, form.publishedMembers()); });
    EXPECT_NE(message.find(GetParam().message), std::string::npos) << message;
}

INSTANTIATE_TEST_SUITE_P(Crafted, FormFaults, testing::ValuesIn(Crafted::badDescriptions()),
                         [](const auto &info) { return caseName(info.param); });
