#include "forms.h"

#include "alignment.h"
#include "controls.h"
#include "formreader.h"
#include "navigation.h"
#include "placement.h"
#include "sysutils.h"

#include <QFile>
#include <QKeyEvent>
#include <QPainter>

#include <utility>

namespace {

int muldiv(int value, int numerator, int denominator)
{
    return int(qRound64(double(value) * numerator / denominator));
}

} // namespace

TForm::TForm(QWidget *parent) : QWidget(parent), font_(new TFont(this))
{
    connect(font_, &TFont::changed, this, [this] { setFont(font_->toQFont()); });
    setFont(font_->toQFont());
}

void TForm::readDescription()
{
    const QString name = QString::fromLatin1(metaObject()->className());
    QFile description(QStringLiteral(":/forms/") + name);
    if (!description.open(QIODevice::ReadOnly))
        throw EReadError(QStringLiteral("Resource %1 not found").arg(name));
    {
        AlignmentPause pause;
        FormReader(QString::fromUtf8(description.readAll())).read(this);
    }
    loaded();
}

void TForm::Close()
{
    close();
}

int TForm::left() const
{
    return pendingCorner_ ? pendingCorner_->x() : pos().x();
}

void TForm::setLeft(int left)
{
    moveFrameTo({left, top()});
}

int TForm::top() const
{
    return pendingCorner_ ? pendingCorner_->y() : pos().y();
}

void TForm::setTop(int top)
{
    moveFrameTo({left(), top});
}

// On the screen, Left and Top set one after the other, as a handler does, make
// one move: the window goes straight to its place once the handler is done, not
// there by way of a half-way point. Qt's idea of the position may lag behind the
// screen's, so the move is made even where Qt believes the window to be there.
void TForm::moveFrameTo(QPoint corner)
{
    if (!isVisible()) {
        move(corner);
        return;
    }
    if (!pendingCorner_)
        QMetaObject::invokeMethod(this, &TForm::applyMove, Qt::QueuedConnection);
    pendingCorner_ = corner;
}

void TForm::applyMove()
{
    if (pendingCorner_)
        MoveFrameTo(this, *std::exchange(pendingCorner_, std::nullopt));
}

void TForm::setClientWidth(int width)
{
    resize(width, height());
}

void TForm::setClientHeight(int height)
{
    resize(width(), height);
}

void TForm::setColor(TColor color)
{
    color_ = color;
    update();
}

void TForm::loaded()
{
    applyFrame();
    scaleToScreen();
    AlignControls(this);
    for (TWinControl *container : findChildren<TWinControl *>())
        AlignControls(container);
    for (QWidget *widget : findChildren<QWidget *>())
        widget->installEventFilter(this);
}

void TForm::applyFrame()
{
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (borderIcons_ & biSystemMenu)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (borderIcons_ & biMinimize)
        flags |= Qt::WindowMinimizeButtonHint;
    if (borderIcons_ & biMaximize)
        flags |= Qt::WindowMaximizeButtonHint;
    setWindowFlags(flags);
    if (borderStyle_ == bsSingle)
        setFixedSize(size());
    // Left alone, the window manager chooses where a new window goes.
    if (position_ == poDefault)
        setAttribute(Qt::WA_Moved, false);
}

// The description was laid out for a font of textHeight pixels at
// pixelsPerInch; a screen or font that differs scales the whole window.
void TForm::scaleToScreen()
{
    const int dpi = logicalDpiY();
    if (dpi != pixelsPerInch_)
        font_->setHeight(muldiv(font_->height(), dpi, pixelsPerInch_));
    const int measured = QFontMetrics(font()).height();
    if (measured != textHeight_)
        scaleBy(measured, textHeight_);
}

void TForm::scaleBy(int numerator, int denominator)
{
    for (TControl *control : findChildren<TControl *>()) {
        const QRect bounds = control->geometry();
        control->setGeometry(muldiv(bounds.x(), numerator, denominator),
                             muldiv(bounds.y(), numerator, denominator),
                             muldiv(bounds.width(), numerator, denominator),
                             muldiv(bounds.height(), numerator, denominator));
    }
    const QSize client(muldiv(width(), numerator, denominator),
                       muldiv(height(), numerator, denominator));
    if (borderStyle_ == bsSingle)
        setFixedSize(client);
    else
        resize(client);
}

TWinControl *TForm::activeControl() const
{
    return FocusedControl(this);
}

bool TForm::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        activated();
    return QWidget::event(event);
}

// The activation event is for the focus coming to this window from no other
// window of the program; coming back from another program does not count.
void TForm::activated()
{
    static QPointer<TForm> activeForm;
    if (activeForm == this)
        return;
    activeForm = this;
    if (!activeControl())
        SelectNext(this, nullptr, true, true);
    Dispatch(onActivate_, this);
}

// The keys that move the focus or press the focused button work whichever
// control has the focus.
bool TForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && DialogKey(this, *static_cast<QKeyEvent *>(event)))
        return true;
    return QWidget::eventFilter(watched, event);
}

void TForm::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), ColorToQColor(color_));
}

void TForm::resizeEvent(QResizeEvent *)
{
    AlignControls(this);
}
