#pragma once

#include "events.h"
#include "graphics.h"

#include <QWidget>

#include <optional>

class TWinControl;

// A top-level window whose content is read from its form description.
class TForm : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ windowTitle WRITE setWindowTitle)
    Q_PROPERTY(int Left READ left WRITE setLeft)
    Q_PROPERTY(int Top READ top WRITE setTop)
    Q_PROPERTY(int ClientWidth READ width WRITE setClientWidth)
    Q_PROPERTY(int ClientHeight READ height WRITE setClientHeight)
    Q_PROPERTY(Graphics::TColor Color READ color WRITE setColor)
    Q_PROPERTY(TFont *Font READ formFont CONSTANT)
    Q_PROPERTY(TFormBorderStyle BorderStyle READ borderStyle WRITE setBorderStyle)
    Q_PROPERTY(TBorderIcons BorderIcons READ borderIcons WRITE setBorderIcons)
    Q_PROPERTY(TPosition Position READ position WRITE setPosition)
    Q_PROPERTY(int PixelsPerInch READ pixelsPerInch WRITE setPixelsPerInch)
    Q_PROPERTY(int TextHeight READ textHeight WRITE setTextHeight)
    Q_PROPERTY(TNotifyEvent OnActivate READ onActivate WRITE setOnActivate)

public:
    enum TFormBorderStyle { bsSizeable, bsSingle };
    Q_ENUM(TFormBorderStyle)
    enum TBorderIcon { biSystemMenu = 1, biMinimize = 2, biMaximize = 4 };
    Q_DECLARE_FLAGS(TBorderIcons, TBorderIcon)
    Q_FLAG(TBorderIcons)
    enum TPosition { poDesigned, poDefault };
    Q_ENUM(TPosition)

    explicit TForm(QWidget *parent = nullptr);

    // Builds the window from the description stored under its class name.
    void readDescription();
    void Close();

    // The outer window's top-left corner, in screen coordinates.
    int left() const;
    void setLeft(int left);
    int top() const;
    void setTop(int top);
    void setClientWidth(int width);
    void setClientHeight(int height);
    TColor color() const { return color_; }
    void setColor(TColor color);
    TFont *formFont() const { return font_; }
    TFormBorderStyle borderStyle() const { return borderStyle_; }
    void setBorderStyle(TFormBorderStyle style) { borderStyle_ = style; }
    TBorderIcons borderIcons() const { return borderIcons_; }
    void setBorderIcons(TBorderIcons icons) { borderIcons_ = icons; }
    TPosition position() const { return position_; }
    void setPosition(TPosition position) { position_ = position; }
    int pixelsPerInch() const { return pixelsPerInch_; }
    void setPixelsPerInch(int dpi) { pixelsPerInch_ = dpi; }
    int textHeight() const { return textHeight_; }
    void setTextHeight(int height) { textHeight_ = height; }
    TNotifyEvent onActivate() const { return onActivate_; }
    void setOnActivate(const TNotifyEvent &handler) { onActivate_ = handler; }

    // The focused control, if any.
    TWinControl *activeControl() const;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void loaded();
    void applyFrame();
    void scaleToScreen();
    void scaleBy(int numerator, int denominator);
    void activated();
    void moveFrameTo(QPoint corner);
    void applyMove();

    TColor color_ = Graphics::clBtnFace;
    TFont *font_;
    TFormBorderStyle borderStyle_ = bsSizeable;
    TBorderIcons borderIcons_ = {biSystemMenu, biMinimize, biMaximize};
    TPosition position_ = poDesigned;
    int pixelsPerInch_ = 96;
    int textHeight_ = 13;
    TNotifyEvent onActivate_;
    std::optional<QPoint> pendingCorner_;
};
Q_DECLARE_OPERATORS_FOR_FLAGS(TForm::TBorderIcons)
