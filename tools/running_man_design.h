#pragma once

// The running man's layout: the strip, its palette's fixed entries and where each
// frame goes. make_running_man draws the animation to it, and tst_running_man_gif
// checks the committed GIF against it.

#include <QRect>
#include <QtGlobal>

#include <array>

namespace RunningManDesign {

constexpr int ScreenWidth = 512;
constexpr int ScreenHeight = 248;
constexpr int GroundRow = 236; // the lowest row a sole touches
constexpr int TrackLineRow = 237;
constexpr int TrackTopRow = 238;
constexpr int TrackPeriod = 12;

constexpr int PaletteSize = 256;
constexpr int BackgroundIndex = 248;
constexpr int TransparentIndex = 249; // also what players clear the screen to
constexpr int FrameDelay = 25; // hundredths of a second

// As QRgb: 0xAARRGGBB.
constexpr quint32 Black = 0xff000000;
constexpr quint32 BackgroundColour = 0xfffdfdfd;
constexpr quint32 TrackLineColour = 0xff989898;

enum class Stance { Passing, PushOff, Flight, Reach, Landed };

struct Frame
{
    const char *name;
    Stance stance;
    bool farLegLeads; // the stance with the legs and arms swapped
    int headX; // where the centre of the head goes
    int lift; // rows between the ground and the lowest sole
    bool paleTrack; // the track flashes pale as a foot lands
    QRect changes; // where the GIF frame that leads to this scene lies
};

// One stride: the near leg carries the runner through the first step, the far leg through the
// second. The first frame paints the whole strip; the others only where the picture changes.
constexpr std::array<Frame, 10> Frames{{
        {"passing", Stance::Passing, false, 58, 0, false, {0, 0, 512, 248}},
        {"push-off", Stance::PushOff, false, 104, 10, false, {0, 10, 152, 228}},
        {"flight", Stance::Flight, false, 151, 24, false, {31, 10, 174, 228}},
        {"reach", Stance::Reach, false, 197, 20, false, {63, 10, 207, 207}},
        {"landed", Stance::Landed, false, 243, 0, true, {0, 7, 512, 241}},
        {"passing", Stance::Passing, true, 290, 0, false, {0, 7, 512, 241}},
        {"push-off", Stance::PushOff, true, 339, 10, false, {224, 11, 164, 227}},
        {"flight", Stance::Flight, true, 383, 22, false, {268, 11, 195, 217}},
        {"reach", Stance::Reach, true, 425, 16, false, {291, 11, 202, 215}},
        {"landed", Stance::Landed, true, 474, 0, true, {0, 7, 512, 241}},
}};

} // namespace RunningManDesign
