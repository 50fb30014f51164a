/*
 * Joins Qt widgets to the components in both directions. Widgets turn paint, key, click, resize
 * and close events into calls on a PeerEvents, while the peers pass texts, sizes and frame styles
 * down to their widgets. The PeerEvents is held by reference and has to outlive the widget. For
 * windows, setFrame decides whether the user may resize, and setBounds follows that choice.
 */
#include "peers.h"

#include "canvas.h"
#include "linux/placement.h"

#include <QAccessible>
#include <QCheckBox>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>

namespace {

// Shift+Tab arrives as Key_Backtab and leaves as Tab with shift set, even if the modifiers lack
// Shift; Ctrl+Left leaves as Left with control set. A key not listed still carries its modifiers.
KeyPress toKeyPress(const QKeyEvent &event)
{
    KeyPress key;
    switch (event.key()) {
    case Qt::Key_Tab:
        key.key = KeyPress::Tab;
        break;
    case Qt::Key_Backtab: // Shift+Tab, as Qt names it
        key.key = KeyPress::Tab;
        key.shift = true;
        break;
    case Qt::Key_Left:
        key.key = KeyPress::Left;
        break;
    case Qt::Key_Up:
        key.key = KeyPress::Up;
        break;
    case Qt::Key_Right:
        key.key = KeyPress::Right;
        break;
    case Qt::Key_Down:
        key.key = KeyPress::Down;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        key.key = KeyPress::Enter;
        break;
    default:
        break;
    }
    key.shift = key.shift || event.modifiers() & Qt::ShiftModifier;
    key.control = event.modifiers() & Qt::ControlModifier;
    key.alt = event.modifiers() & Qt::AltModifier;
    return key;
}

void paintWith(QWidget *widget, PeerEvents &events)
{
    QPainter painter(widget);
    QtCanvas canvas(painter);
    events.paint(canvas);
}

} // namespace

FormWidget::FormWidget(PeerEvents &events) : events_(events)
{
    installEventFilter(this);
}

bool FormWidget::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        events_.activated();
    return QWidget::event(event);
}

bool FormWidget::eventFilter(QObject *watched, QEvent *event)
{
    // True stops the key here, so the focused widget never sees it; a key that keyPressed declines
    // goes on as usual. The type is tested first because the cast holds only for key events.
    if (event->type() == QEvent::KeyPress
        && events_.keyPressed(toKeyPress(*static_cast<QKeyEvent *>(event))))
        return true;
    return QWidget::eventFilter(watched, event);
}

void FormWidget::paintEvent(QPaintEvent *)
{
    paintWith(this, events_);
}

void FormWidget::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    events_.closed();
}

void FormWidget::resizeEvent(QResizeEvent *)
{
    events_.resized({width(), height()});
}

DrawnWidget::DrawnWidget(ControlKind kind, QWidget *parent, PeerEvents &events)
    : QWidget(parent), kind_(kind), events_(events)
{ }

void DrawnWidget::setText(const QString &text)
{
    // The new text is stored before the events go out, as a reader may ask for text() while
    // handling them. The old one is kept for the update event, which replaces it from position 0.
    const QString old = std::exchange(text_, text);
    // Screen readers follow the text both as the control's name and as its text.
    QAccessibleEvent renamed(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&renamed);
    QAccessibleTextUpdateEvent changed(this, 0, old, text);
    QAccessible::updateAccessibility(&changed);
}

void DrawnWidget::paintEvent(QPaintEvent *)
{
    paintWith(this, events_);
}

// A widget made inside one already on the screen is shown only when asked; the
// window sees every key first, whichever of its widgets has the focus.
QtWidgetPeer::~QtWidgetPeer()
{
    // Qt deletes child widgets with their parent. The QPointer is null by then and deleting null
    // does nothing, so a parent's widget may go first.
    delete widget_.data();
}

namespace {

QWidget *adopted(QWidget *widget)
{
    QWidget *parent = widget->parentWidget();
    widget->installEventFilter(parent->window());
    if (parent->isVisible())
        widget->show();
    return widget;
}

} // namespace

QtControlPeer::QtControlPeer(ControlKind kind, QWidget *parent, PeerEvents &events)
    : QtPeer(adopted(new DrawnWidget(kind, parent, events)))
{ }

void QtControlPeer::setText(const std::string &text)
{
    static_cast<DrawnWidget *>(widget_.data())->setText(QString::fromStdString(text));
}

namespace {

QAbstractButton *makeButton(ButtonKind kind, QWidget *parent, PeerEvents &events)
{
    QAbstractButton *button = kind == ButtonKind::PushButton
            ? static_cast<QAbstractButton *>(new QPushButton(parent))
            : new QCheckBox(parent);
    // clicked comes from the user and from click(), but not from setChecked(). With the button as
    // context, the connection ends when the button is destroyed.
    QObject::connect(button, &QAbstractButton::clicked, button, [&events] { events.clicked(); });
    return button;
}

} // namespace

QtButtonPeer::QtButtonPeer(ButtonKind kind, QWidget *parent, PeerEvents &events)
    : QtPeer(adopted(makeButton(kind, parent, events)))
{ }

void QtButtonPeer::setText(const std::string &text)
{
    button()->setText(QString::fromStdString(text));
}

void QtButtonPeer::setTabStop(bool tabStop)
{
    // NoFocus refuses the mouse as well as Tab, so clicking such a button leaves the focus where
    // it was.
    widget_->setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::NoFocus);
}

QtWindowPeer::QtWindowPeer(PeerEvents &events) : QtPeer(new FormWidget(events)) { }

void QtWindowPeer::setBounds(const Rect &bounds)
{
    // Only the size is used here; moveFrameTo sets the position. A fixed size pins minimum and
    // maximum alike, so the user cannot drag the edges.
    if (sizeable_)
        widget_->resize(bounds.width, bounds.height);
    else
        widget_->setFixedSize(bounds.width, bounds.height);
}

void QtWindowPeer::setText(const std::string &text)
{
    widget_->setWindowTitle(QString::fromStdString(text));
}

void QtWindowPeer::setFrame(const FrameStyle &style)
{
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (style.systemMenu)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (style.minimizeButton)
        flags |= Qt::WindowMinimizeButtonHint;
    if (style.maximizeButton)
        flags |= Qt::WindowMaximizeButtonHint;
    // Changing the flags hides a window that is already shown, so it has to be shown again
    // afterwards.
    widget_->setWindowFlags(flags);
    sizeable_ = style.sizeable;
    if (!sizeable_)
        widget_->setFixedSize(widget_->size());
    // Left alone, the window manager chooses where a new window goes.
    if (style.placedBySystem)
        widget_->setAttribute(Qt::WA_Moved, false);
}

Point QtWindowPeer::frameTopLeft() const
{
    return {widget_->pos().x(), widget_->pos().y()};
}

void QtWindowPeer::moveFrameTo(Point corner)
{
    MoveFrameTo(widget_, QPoint(corner.x, corner.y));
}

void QtWindowPeer::closeWindow()
{
    widget_->close();
}
