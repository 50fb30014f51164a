#pragma once

// A GIF picture played through once on the manual clock, and what the tests
// compare its frames with: for the components' suites and the comparison with
// ImageMagick.

#include "manualclock.h"
#include "platform/gifimage.h"

#include <gtest/gtest.h>

#include <vector>

// The picture at each of its frames, from the first, as the animation shows them
// one after another: played once through on clock, which must be the current one.
std::vector<Bitmap> playThrough(TGIFImage &picture, ManualClock &clock);

// Whether the frames are the same, pixel for pixel.
testing::AssertionResult sameFrames(const std::vector<Bitmap> &shown,
                                    const std::vector<Bitmap> &expected);

// Whether shown is what arrived of intact where the data ended within the last
// frame of shown, or after it: the frames before it as intact shows them, then
// that frame's first rows over what its predecessor left (which leaves its
// pixels in place), and the rest of it transparent. One row at least must have
// arrived.
testing::AssertionResult isCutShortOf(const std::vector<Bitmap> &shown,
                                      const std::vector<Bitmap> &intact);
