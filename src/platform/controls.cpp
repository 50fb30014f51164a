#include "controls.h"

#include "alignment.h"

#include <QAccessible>
#include <QCheckBox>
#include <QPainter>
#include <QPushButton>
#include <qdrawutil.h>

#include <algorithm>
#include <utility>

TControl::TControl(QWidget *parent) : QWidget(parent), font_(new TFont(this))
{
    connect(font_, &TFont::changed, this, &TControl::fontChanged);
    fontChanged();
}

void TControl::setBounds(int left, int top, int width, int height)
{
    // Qt keeps a widget within QWIDGETSIZE_MAX; values far beyond it, which a
    // description may hold, would overflow on the way there.
    const auto bounded
            = [](int value) { return std::clamp(value, -QWIDGETSIZE_MAX, QWIDGETSIZE_MAX); };
    const QRect bounds(bounded(left), bounded(top), bounded(width), bounded(height));
    if (bounds == geometry())
        return;
    const QSize before = size();
    setGeometry(bounds);
    if (size() != before)
        AlignControls(this);
    requestAlign();
}

void TControl::setVisible(bool visible)
{
    QWidget::setVisible(visible);
    requestAlign();
}

void TControl::setAlign(TAlign align)
{
    align_ = align;
    requestAlign();
}

void TControl::setColor(TColor color)
{
    color_ = color;
    update();
}

void TControl::requestAlign()
{
    if (parentWidget())
        AlignControls(parentWidget());
}

void TControl::fontChanged()
{
    setFont(font_->toQFont());
    QPalette textColours = palette();
    const QColor text = ColorToQColor(font_->color());
    textColours.setColor(QPalette::WindowText, text);
    textColours.setColor(QPalette::ButtonText, text);
    setPalette(textColours);
}

TWinControl::TWinControl(QWidget *parent) : TControl(parent) { }

bool TWinControl::canFocus() const
{
    return isVisible() && isEnabled();
}

TGraphicControl::TGraphicControl(QWidget *parent) : TControl(parent)
{
    lower();
}

TLabel::TLabel(QWidget *parent) : TGraphicControl(parent) { }

void TLabel::setCaption(const QString &caption)
{
    if (caption == caption_)
        return;
    const QString old = std::exchange(caption_, caption);
    adjustBounds();
    update();
    // Screen readers follow the caption both as the label's name and as its text.
    QAccessibleEvent renamed(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&renamed);
    QAccessibleTextUpdateEvent changed(this, 0, old, caption);
    QAccessible::updateAccessibility(&changed);
}

void TLabel::setAlignment(TAlignment alignment)
{
    alignment_ = alignment;
    update();
}

void TLabel::setLayout(TTextLayout layout)
{
    layout_ = layout;
    update();
}

void TLabel::setAutoSize(bool autoSize)
{
    autoSize_ = autoSize;
    adjustBounds();
}

void TLabel::setTransparent(bool transparent)
{
    transparent_ = transparent;
    update();
}

void TLabel::fontChanged()
{
    TControl::fontChanged();
    adjustBounds();
}

// The label takes the size of its text; its alignment may then override that.
void TLabel::adjustBounds()
{
    if (!autoSize_)
        return;
    const QFontMetrics metrics(font());
    setBounds(x(), y(), metrics.horizontalAdvance(caption_), metrics.height());
}

// One line, placed by integer division like the rest of the layout, so an odd
// leftover pixel goes below and right; wider text is cut at both sides.
QPoint TLabel::textOrigin() const
{
    const QFontMetrics metrics(font());
    const int spareWidth = width() - metrics.horizontalAdvance(caption_);
    const int spareHeight = height() - metrics.height();
    const int left = alignment_ == taCenter ? spareWidth / 2
            : alignment_ == taRightJustify  ? spareWidth
                                            : 0;
    const int top = layout_ == tlCenter ? spareHeight / 2 : layout_ == tlBottom ? spareHeight : 0;
    return {left, top + metrics.ascent()};
}

void TLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (!transparent_)
        painter.fillRect(rect(), ColorToQColor(color()));
    painter.setPen(ColorToQColor(controlFont()->color()));
    painter.drawText(textOrigin(), caption_);
}

TImage::TImage(QWidget *parent) : TGraphicControl(parent), picture_(new TPicture(this))
{
    connect(picture_, &TPicture::changed, this, &TImage::pictureChanged);
}

void TImage::setAutoSize(bool autoSize)
{
    autoSize_ = autoSize;
    pictureChanged();
}

void TImage::setTransparent(bool transparent)
{
    transparent_ = transparent;
    if (TGraphic *graphic = picture_->graphic())
        graphic->setTransparent(transparent);
    update();
}

void TImage::pictureChanged(QRect area)
{
    if (TGraphic *graphic = picture_->graphic(); graphic && transparent_)
        graphic->setTransparent(true);
    // A change within the picture, such as an animation's next frame, keeps its size;
    // sizing again would undo the alignment and lay the window out again each time.
    if (autoSize_ && picture_->graphic() && area.isEmpty()) {
        const QSize size = picture_->graphic()->size();
        setBounds(x(), y(), size.width(), size.height());
    }
    // Repainting only what changed keeps each frame of an animation cheap to send
    // to the display.
    if (area.isEmpty())
        update();
    else
        update(area);
}

// Drawn at natural size from the top-left corner; the parent clips it.
void TImage::paintEvent(QPaintEvent *)
{
    if (TGraphic *graphic = picture_->graphic()) {
        QPainter painter(this);
        graphic->draw(painter, QPoint(0, 0));
    }
}

TPanel::TPanel(QWidget *parent) : TWinControl(parent) { }

void TPanel::setBevelOuter(TBevelCut bevel)
{
    bevelOuter_ = bevel;
    update();
}

void TPanel::setParentBackground(bool parentBackground)
{
    parentBackground_ = parentBackground;
    update();
}

// With parent background the panel paints nothing of its own, and its parent's shows through.
void TPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (!parentBackground_)
        painter.fillRect(rect(), ColorToQColor(color()));
    if (bevelOuter_ != bvNone)
        qDrawShadeRect(&painter, rect(), palette(), bevelOuter_ == bvLowered);
}

TButtonControl::TButtonControl(QWidget *parent, QAbstractButton *native)
    : TWinControl(parent), native_(native)
{
    native_->setParent(this);
    setFocusProxy(native_);
    setTabStop(true);
}

QString TButtonControl::caption() const
{
    return native_->text();
}

void TButtonControl::setCaption(const QString &caption)
{
    native_->setText(caption);
}

void TButtonControl::setTabStop(bool tabStop)
{
    TWinControl::setTabStop(tabStop);
    native_->setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::NoFocus);
}

void TButtonControl::resizeEvent(QResizeEvent *)
{
    native_->setGeometry(rect());
}

void TButtonControl::click()
{
    Dispatch(onClick_, this);
}

TButton::TButton(QWidget *parent) : TButtonControl(parent, new QPushButton)
{
    connect(nativeButton(), &QAbstractButton::clicked, this, &TButton::click);
}

void TButton::Click()
{
    nativeButton()->click();
}

TCheckBox::TCheckBox(QWidget *parent) : TButtonControl(parent, new QCheckBox)
{
    connect(nativeButton(), &QAbstractButton::toggled, this, &TCheckBox::click);
}

bool TCheckBox::isChecked() const
{
    return nativeButton()->isChecked();
}

void TCheckBox::setChecked(bool checked)
{
    nativeButton()->setChecked(checked);
}
