// The alignment rules on the real window and on small hand-made parents; the
// layout with the running man ticked is the running man's suite's.

#include "testprogram.h"

#include "platform/alignment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

using namespace testport;

namespace {

// Where a control is, as it says and as its peer was told.
void expectPlaced(const TControl *control, const Rect &bounds)
{
    // The control and its peer keep bounds separately, so a layout that updates one without
    // telling the other fails here.
    EXPECT_EQ(control->boundsRect(), bounds) << control->name();
    EXPECT_EQ(PeerOf(control).bounds(), bounds) << control->name();
}

// An unknown name throws, so a misspelt table row fails instead of being cast to a number past the
// last alignment.
TControl::TAlign alignNamed(const std::string &name)
{
    // The position in this list becomes the enumerator's value ("alLeft" gives 3), so the names
    // must stand in the order in which TAlign declares them.
    const std::string names[] = {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient"};
    const auto found = std::find(std::begin(names), std::end(names), name);
    if (found == std::end(names))
        throw std::invalid_argument("no alignment " + name);
    return TControl::TAlign(found - std::begin(names));
}

} // namespace

// Each step starts from the layout the one before it left, so the steps cannot be reordered
// without new numbers.
TEST(Alignment, RearrangesOnShowHideResizeAndText)
{
    ClockWindow window;
    TForm9 *form = window.form;
    form->cbMan->setVisible(false);
    // The button fills what the hidden check box gave up, 184 - 48 = 136 rows, while the check box
    // keeps its old bounds. Shown again, it takes its 24 rows back and leaves 112.
    expectPlaced(form->btnStart, {0, 48, 129, 136});
    expectPlaced(form->cbMan, {0, 160, 129, 24});
    form->cbMan->setVisible(true);
    expectPlaced(form->btnStart, {0, 48, 129, 112});

    form->Button2->setHeight(60);
    expectPlaced(form->btnStart, {0, 60, 129, 100});
    form->Panel3->setWidth(200);
    // The clock gets the rest of the window's width, 632 - 200 = 432. Button1's bounds are
    // relative to Panel1, where it keeps its left edge at 128 and grows to 72.
    expectPlaced(form->txtTime, {200, 0, 432, 236});
    expectPlaced(form->Panel1, {0, 184, 200, 52});
    expectPlaced(form->Button1, {128, 0, 72, 52});

    // A label that is not aligned just takes the size of its text.
    form->txtTime->setAlign(TControl::alNone);
    form->txtTime->setCaption("0:5");
    // Measured with the label's own font, so no text size is fixed here; the position 200, 0 is
    // what the last alignment left.
    const TextExtent text = TextRule::measure(form->txtTime->font()->spec(), "0:5");
    expectPlaced(form->txtTime, {200, 0, text.width, text.height});
}

// Controls given as "align left top width height", "hidden" after those that
// are; the parent is 100 x 80.
struct Arrangement
{
    const char *name;
    std::vector<std::string> controls;
    // In the order of the controls above, not the order in which they are placed.
    std::vector<Rect> placed;

    friend void PrintTo(const Arrangement &row, std::ostream *out) { *out << row.name; }
};

class AlignmentOrder : public testing::TestWithParam<Arrangement>
{
protected:
    TestProgram program;
};

TEST_P(AlignmentOrder, PlacesEachWhereItsTurnLeavesIt)
{
    TForm form;
    TPanel parent(&form);
    parent.setBounds(0, 0, 100, 80);
    std::vector<TPanel *> panels;
    std::vector<TControl::TAlign> aligns;
    for (const std::string &description : GetParam().controls) {
        std::istringstream fields(description);
        std::string align, hidden;
        Rect bounds;
        // Without a fifth word the last read fails and leaves "hidden" empty, so the panel is
        // visible.
        fields >> align >> bounds.left >> bounds.top >> bounds.width >> bounds.height >> hidden;
        // Kept aside until every panel has its written bounds, because those bounds decide whose
        // turn comes first.
        aligns.push_back(alignNamed(align));
        auto *panel = new TPanel(&parent);
        panel->setVisible(hidden != "hidden");
        panel->setBounds(bounds.left, bounds.top, bounds.width, bounds.height);
        panels.push_back(panel);
    }
    // Aligning them all at once, as after reading a form.
    {
        AlignmentSuspension suspension;
        for (std::size_t i = 0; i < panels.size(); ++i)
            panels[i]->setAlign(aligns[i]);
    }
    AlignControls(&parent);
    // Stops the test on a row with unequal lists, since the loop below indexes both.
    ASSERT_EQ(panels.size(), GetParam().placed.size());
    for (std::size_t i = 0; i < panels.size(); ++i) {
        SCOPED_TRACE(GetParam().controls[i]);
        EXPECT_EQ(panels[i]->boundsRect(), GetParam().placed[i]);
        EXPECT_EQ(PeerOf(panels[i]).bounds(), GetParam().placed[i]);
    }
}

// Panels on one side go in order of their outer edge: of two bottom panels, the one ending at 80
// takes rows 60-79 and the other gets 40-59. Top and bottom take the full width first, then left
// and right share the height between them, and the client gets the rest, 70 x 60 in the fourth
// row. When room runs out a panel keeps its own size and may pass the parent's edge: after 90 + 30
// columns the client stands at 120, still 25 wide.
INSTANTIATE_TEST_SUITE_P(
        Alignment, AlignmentOrder,
        testing::Values(
                Arrangement{"BottomTheLowerOneGoesNearestTheEdge",
                            {"alBottom 0 10 5 20", "alBottom 0 60 5 20"},
                            {{0, 40, 100, 20}, {0, 60, 100, 20}}},
                Arrangement{"TopTheHigherOneGoesFirst",
                            {"alTop 0 50 5 10", "alTop 0 5 5 20"},
                            {{0, 20, 100, 10}, {0, 0, 100, 20}}},
                Arrangement{"LeftAndRightTheOuterOneGoesFirst",
                            {"alLeft 30 0 10 5", "alLeft 0 0 20 5", "alRight 50 0 10 5",
                             "alRight 80 0 15 5"},
                            {{20, 0, 10, 80}, {0, 0, 20, 80}, {75, 0, 10, 80}, {85, 0, 15, 80}}},
                Arrangement{"TopAndBottomBeforeLeftRightAndClient",
                            {"alClient 0 0 1 1", "alLeft 0 0 30 5", "alTop 0 0 5 10",
                             "alBottom 0 0 5 10"},
                            {{30, 10, 70, 60}, {0, 10, 30, 60}, {0, 0, 100, 10}, {0, 70, 100, 10}}},
                Arrangement{"TooLittleRoomOwnWidthAtTheLeftEdge",
                            {"alLeft 0 0 90 5", "alLeft 90 0 30 5", "alClient 0 0 25 7"},
                            {{0, 0, 90, 80}, {90, 0, 30, 80}, {120, 0, 25, 80}}},
                Arrangement{"TooLittleRoomOwnHeightAtTheTopEdge",
                            {"alTop 0 0 5 70", "alTop 0 70 5 30", "alClient 0 0 25 7"},
                            {{0, 0, 100, 70}, {0, 70, 100, 30}, {0, 100, 100, 7}}},
                Arrangement{"HiddenControlsAreSkippedAndKeepTheirBounds",
                            {"alTop 0 0 5 10 hidden", "alTop 0 20 5 10"},
                            {{0, 0, 5, 10}, {0, 0, 100, 10}}}),
        [](const testing::TestParamInfo<Arrangement> &info) { return info.param.name; });
