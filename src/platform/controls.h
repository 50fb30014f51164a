#pragma once

#include "events.h"
#include "graphics.h"

#include <QWidget>

class QAbstractButton;

// The base of every control: bounds, visibility, alignment, colour and font.
// Showing, hiding or resizing a control makes its parent re-arrange its children.
class TControl : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int Left READ x WRITE setLeft)
    Q_PROPERTY(int Top READ y WRITE setTop)
    Q_PROPERTY(int Width READ width WRITE setWidth)
    Q_PROPERTY(int Height READ height WRITE setHeight)
    Q_PROPERTY(bool Visible READ isVisibleFlag WRITE setVisible)
    Q_PROPERTY(TAlign Align READ align WRITE setAlign)
    Q_PROPERTY(Graphics::TColor Color READ color WRITE setColor)
    Q_PROPERTY(TFont *Font READ controlFont CONSTANT)
    Q_PROPERTY(QString AccessibleName READ accessibleName WRITE setAccessibleName)

public:
    enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
    Q_ENUM(TAlign)

    explicit TControl(QWidget *parent);

    void setBounds(int left, int top, int width, int height);
    void setLeft(int left) { setBounds(left, y(), width(), height()); }
    void setTop(int top) { setBounds(x(), top, width(), height()); }
    void setWidth(int width) { setBounds(x(), y(), width, height()); }
    void setHeight(int height) { setBounds(x(), y(), width(), height); }

    // The control's own flag, not whether it is on screen right now.
    bool isVisibleFlag() const { return !isHidden(); }
    void setVisible(bool visible) override;

    TAlign align() const { return align_; }
    void setAlign(TAlign align);
    TColor color() const { return color_; }
    void setColor(TColor color);
    TFont *controlFont() const { return font_; }

protected:
    void requestAlign();
    virtual void fontChanged();

private:
    TAlign align_ = alNone;
    TColor color_ = Graphics::clBtnFace;
    TFont *font_;
};

// A control with a window of its own: it can take the focus, and it always
// lies above the graphic controls that share its parent.
class TWinControl : public TControl
{
    Q_OBJECT
    Q_PROPERTY(int TabOrder READ tabOrder WRITE setTabOrder)
    Q_PROPERTY(bool TabStop READ tabStop WRITE setTabStop)

public:
    explicit TWinControl(QWidget *parent);

    int tabOrder() const { return tabOrder_; }
    void setTabOrder(int order) { tabOrder_ = order; }
    bool tabStop() const { return tabStop_; }
    virtual void setTabStop(bool tabStop) { tabStop_ = tabStop; }
    bool canFocus() const;

private:
    int tabOrder_ = 0;
    bool tabStop_ = false;
};

// A control that draws on its parent's surface and never takes the focus.
class TGraphicControl : public TControl
{
    Q_OBJECT

public:
    explicit TGraphicControl(QWidget *parent);
};

class TLabel : public TGraphicControl
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ caption WRITE setCaption)
    Q_PROPERTY(TAlignment Alignment READ alignment WRITE setAlignment)
    Q_PROPERTY(TTextLayout Layout READ layout WRITE setLayout)
    Q_PROPERTY(bool AutoSize READ autoSize WRITE setAutoSize)
    Q_PROPERTY(bool Transparent READ transparent WRITE setTransparent)

public:
    enum TAlignment { taLeftJustify, taRightJustify, taCenter };
    Q_ENUM(TAlignment)
    enum TTextLayout { tlTop, tlCenter, tlBottom };
    Q_ENUM(TTextLayout)

    Q_INVOKABLE explicit TLabel(QWidget *parent);

    QString caption() const { return caption_; }
    void setCaption(const QString &caption);
    TAlignment alignment() const { return alignment_; }
    void setAlignment(TAlignment alignment);
    TTextLayout layout() const { return layout_; }
    void setLayout(TTextLayout layout);
    bool autoSize() const { return autoSize_; }
    void setAutoSize(bool autoSize);
    bool transparent() const { return transparent_; }
    void setTransparent(bool transparent);

protected:
    void paintEvent(QPaintEvent *event) override;
    void fontChanged() override;

private:
    void adjustBounds();
    QPoint textOrigin() const;

    QString caption_;
    TAlignment alignment_ = taLeftJustify;
    TTextLayout layout_ = tlTop;
    bool autoSize_ = true;
    bool transparent_ = false;
};

class TImage : public TGraphicControl
{
    Q_OBJECT
    Q_PROPERTY(TPicture *Picture READ picture CONSTANT)
    Q_PROPERTY(bool AutoSize READ autoSize WRITE setAutoSize)
    Q_PROPERTY(bool Transparent READ transparent WRITE setTransparent)

public:
    Q_INVOKABLE explicit TImage(QWidget *parent);

    TPicture *picture() const { return picture_; }
    bool autoSize() const { return autoSize_; }
    void setAutoSize(bool autoSize);
    bool transparent() const { return transparent_; }
    void setTransparent(bool transparent);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void pictureChanged(QRect area = QRect());

    TPicture *picture_;
    bool autoSize_ = false;
    bool transparent_ = false;
};

class TPanel : public TWinControl
{
    Q_OBJECT
    Q_PROPERTY(TBevelCut BevelOuter READ bevelOuter WRITE setBevelOuter)
    Q_PROPERTY(bool ParentBackground READ parentBackground WRITE setParentBackground)

public:
    enum TBevelCut { bvNone, bvLowered, bvRaised };
    Q_ENUM(TBevelCut)

    Q_INVOKABLE explicit TPanel(QWidget *parent);

    TBevelCut bevelOuter() const { return bevelOuter_; }
    void setBevelOuter(TBevelCut bevel);
    bool parentBackground() const { return parentBackground_; }
    void setParentBackground(bool parentBackground);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TBevelCut bevelOuter_ = bvRaised;
    bool parentBackground_ = true;
};

// A native button of the system's style, filling the control.
class TButtonControl : public TWinControl
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ caption WRITE setCaption)
    Q_PROPERTY(TNotifyEvent OnClick READ onClick WRITE setOnClick)

public:
    QString caption() const;
    void setCaption(const QString &caption);
    TNotifyEvent onClick() const { return onClick_; }
    void setOnClick(const TNotifyEvent &handler) { onClick_ = handler; }
    void setTabStop(bool tabStop) override;

    QAbstractButton *nativeButton() const { return native_; }

protected:
    TButtonControl(QWidget *parent, QAbstractButton *native);
    void resizeEvent(QResizeEvent *event) override;
    void click();

private:
    QAbstractButton *native_;
    TNotifyEvent onClick_;
};

class TButton : public TButtonControl
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit TButton(QWidget *parent);

    // What Enter and Space do on a focused button.
    void Click();
};

// Two states only; its click event fires whenever the state changes.
class TCheckBox : public TButtonControl
{
    Q_OBJECT
    Q_PROPERTY(bool Checked READ isChecked WRITE setChecked)

public:
    Q_INVOKABLE explicit TCheckBox(QWidget *parent);

    bool isChecked() const;
    void setChecked(bool checked);
};
