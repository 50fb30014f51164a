#pragma once

#include <algorithm>

// Points, sizes and rectangles in pixels, as the controls and their platform
// share them. A rectangle is its top-left corner and its size; it holds the
// pixels from left to right() - 1 and from top to bottom() - 1.

struct Point
{
    int x = 0;
    int y = 0;

    bool operator==(const Point &) const = default;
};

struct Size
{
    int width = 0;
    int height = 0;

    bool operator==(const Size &) const = default;
};

struct Rect
{
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    bool operator==(const Rect &) const = default;

    int right() const { return left + width; }
    int bottom() const { return top + height; }
    Point topLeft() const { return {left, top}; }
    Size size() const { return {width, height}; }
    bool isEmpty() const { return width <= 0 || height <= 0; }

    bool contains(const Rect &other) const
    {
        return other.left >= left && other.top >= top && other.right() <= right()
                && other.bottom() <= bottom();
    }

    // The pixels both hold; empty where they share none.
    Rect intersected(const Rect &other) const
    {
        const int l = std::max(left, other.left), t = std::max(top, other.top);
        const int r = std::min(right(), other.right()), b = std::min(bottom(), other.bottom());
        return {l, t, std::max(r - l, 0), std::max(b - t, 0)};
    }

    // The smallest rectangle that holds both; an empty one adds nothing.
    Rect united(const Rect &other) const
    {
        if (other.isEmpty())
            return *this;
        if (isEmpty())
            return other;
        const int l = std::min(left, other.left), t = std::min(top, other.top);
        return {l, t, std::max(right(), other.right()) - l, std::max(bottom(), other.bottom()) - t};
    }
};
