#pragma once

// The portrait's size, backdrop and what its PNG says about colour and pixel size:
// make_portrait writes them and tst_portrait checks the committed file for them.

#include <QtGlobal>

namespace PortraitDesign {

constexpr int Width = 60;
constexpr int Height = 65;
constexpr quint32 Background = 0xff80ff80; // as QRgb: the window's light green

constexpr quint32 Gamma = 45455; // hundred-thousandths: the gamma that goes with sRGB
constexpr quint32 PixelsPerMetre = 3778; // 96 dots an inch

} // namespace PortraitDesign
