#include "forms.h"

#include "alignment.h"
#include "controls.h"
#include "formreader.h"
#include "placement.h"
#include "sysutils.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>
#include <utility>

namespace {

// The controls inside container in tab order, each followed by those inside it.
QList<TWinControl *> tabOrderList(QWidget *container)
{
    QList<TWinControl *> children;
    for (QObject *child : container->children()) {
        if (auto *control = qobject_cast<TWinControl *>(child))
            children.append(control);
    }
    std::stable_sort(children.begin(), children.end(),
                     [](auto *a, auto *b) { return a->tabOrder() < b->tabOrder(); });
    QList<TWinControl *> list;
    for (TWinControl *control : children)
        list << control << tabOrderList(control);
    return list;
}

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
    for (QWidget *widget = QApplication::focusWidget(); widget && widget != this;
         widget = widget->parentWidget()) {
        if (auto *control = qobject_cast<TWinControl *>(widget))
            return control->window() == this ? control : nullptr;
    }
    return nullptr;
}

void TForm::selectNext(QWidget *container, TWinControl *current, bool forward, bool checkTabStop)
{
    const QList<TWinControl *> list = tabOrderList(container);
    const qsizetype count = list.size();
    const qsizetype start = list.indexOf(current);
    for (qsizetype step = 1; step <= count; ++step) {
        const qsizetype index = start < 0 ? (forward ? step - 1 : count - step)
                                          : (start + (forward ? step : count - step)) % count;
        TWinControl *candidate = list[index];
        // The arrow keys keep to the container's own children and ignore tab stops.
        const bool eligible
                = checkTabStop ? candidate->tabStop() : candidate->parentWidget() == container;
        if (eligible && candidate->canFocus()) {
            candidate->setFocus(Qt::TabFocusReason);
            return;
        }
    }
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
        selectNext(this, nullptr, true, true);
    Dispatch(onActivate_, this);
}

bool TForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && dialogKey(*static_cast<QKeyEvent *>(event)))
        return true;
    return QWidget::eventFilter(watched, event);
}

// The keys that move the focus or press the focused button, whichever control has the focus.
bool TForm::dialogKey(const QKeyEvent &key)
{
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    TWinControl *active = activeControl();
    switch (key.key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        selectNext(this, active, key.key() == Qt::Key_Tab && !(key.modifiers() & Qt::ShiftModifier),
                   true);
        return true;
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
        if (active)
            selectNext(active->parentWidget(), active,
                       key.key() == Qt::Key_Right || key.key() == Qt::Key_Down, false);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (auto *button = qobject_cast<TButton *>(active);
            button && !(key.modifiers() & Qt::ShiftModifier)) {
            button->Click();
            return true;
        }
        return false;
    default:
        return false;
    }
}

void TForm::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), ColorToQColor(color_));
}

void TForm::resizeEvent(QResizeEvent *)
{
    AlignControls(this);
}
