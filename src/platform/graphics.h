#pragma once

#include "backend.h"
#include "classes.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// 24-bit RGB with red in the low byte; the named ones below it are the system's.
enum TColor : int {
    clBlue = 0xFF0000,
    clWindowText = int(0xFF000008),
    clBtnFace = int(0xFF00000F),
};

// The colour as the screen shows it; the system's colours come from the platform.
Rgb ColorToRGB(TColor color);

// The names descriptions give colours, and the numbers they may write instead.
extern const EnumNames ColorNames;
constexpr IntRange ColorNumbers{0, 0xFFFFFF};

// A control's font. Its height is a negative pixel count of the character
// height, without internal leading.
class TFont : public TObject
{
    PUBLISHED_CLASS(TFont)

public:
    const std::string &name() const { return name_; }
    void setName(const std::string &name);
    int height() const { return height_; }
    void setHeight(int height);
    TColor color() const { return color_; }
    void setColor(TColor color);

    FontSpec spec() const { return {name_, height_}; }
    void setOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }

private:
    void changed();

    std::string name_ = "Tahoma";
    int height_ = -11;
    TColor color_ = clWindowText;
    std::function<void()> onChange_;
};

// A decoded picture that can draw itself.
class TGraphic : public TObject
{
    PUBLISHED_CLASS(TGraphic)

public:
    // Throws EReadError, saying what is wrong, for data it cannot read.
    virtual void loadFromData(std::string_view data) = 0;
    virtual Size size() const = 0;
    virtual void draw(Canvas &canvas, Point topLeft) = 0;

    // Whether the picture's transparent parts let what lies behind show through.
    bool transparent() const { return transparent_; }
    virtual void setTransparent(bool transparent) { transparent_ = transparent; }

    // Called when the picture's look changes, with the areas to paint again, in
    // the picture's coordinates; none means it may be another picture
    // altogether, of another size.
    void setOnChange(std::function<void(const std::vector<Rect> &areas)> onChange)
    {
        onChange_ = std::move(onChange);
    }

protected:
    void changed(const std::vector<Rect> &areas = {})
    {
        if (onChange_)
            onChange_(areas);
    }

private:
    bool transparent_ = false;
    std::function<void(const std::vector<Rect> &)> onChange_;
};

// Holds a control's graphic, whatever its class.
class TPicture : public TObject
{
    PUBLISHED_CLASS(TPicture)

public:
    TGraphic *graphic() const { return graphic_.get(); }
    void setGraphic(std::unique_ptr<TGraphic> graphic);

    // Called when the picture changes, as TGraphic's is.
    void setOnChange(std::function<void(const std::vector<Rect> &areas)> onChange)
    {
        onChange_ = std::move(onChange);
    }

private:
    std::unique_ptr<TGraphic> graphic_;
    std::function<void(const std::vector<Rect> &)> onChange_;
};
