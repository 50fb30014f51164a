#include "peers.h"

#include "canvas.h"
#include "linux/placement.h"

#include <QAccessible>
#include <QCheckBox>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>

namespace {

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

DrawnWidget::DrawnWidget(PeerKind kind, QWidget *parent, PeerEvents &events)
    : QWidget(parent), kind_(kind), events_(events)
{ }

void DrawnWidget::setText(const QString &text)
{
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

QtPeer::QtPeer(PeerKind kind, QtPeer *parent, PeerEvents &events) : kind_(kind)
{
    QWidget *parentWidget = parent ? parent->widget() : nullptr;
    widget_ = createWidget(parentWidget, events);
    if (!parentWidget)
        return;
    // The window sees every key first, whichever of its widgets has the focus.
    widget_->installEventFilter(parentWidget->window());
    // A widget made inside one already on the screen is shown only when asked.
    if (parentWidget->isVisible())
        widget_->show();
}

QWidget *QtPeer::createWidget(QWidget *parent, PeerEvents &events)
{
    switch (kind_) {
    case PeerKind::Window:
        return new FormWidget(events);
    case PeerKind::PushButton:
    case PeerKind::CheckBox: {
        QAbstractButton *button = kind_ == PeerKind::PushButton
                ? static_cast<QAbstractButton *>(new QPushButton(parent))
                : new QCheckBox(parent);
        QObject::connect(button, &QAbstractButton::clicked, button,
                         [&events] { events.clicked(); });
        return button;
    }
    case PeerKind::StaticText:
    case PeerKind::Graphic: {
        // Controls that paint on their parent lie below those with windows of their own.
        auto *graphic = new DrawnWidget(kind_, parent, events);
        graphic->lower();
        return graphic;
    }
    case PeerKind::Container:
        break;
    }
    return new DrawnWidget(kind_, parent, events);
}

QtPeer::~QtPeer()
{
    delete widget_.data();
}

void QtPeer::setBounds(const Rect &bounds)
{
    const QRect rect(bounds.left, bounds.top, bounds.width, bounds.height);
    if (kind_ != PeerKind::Window)
        widget_->setGeometry(rect);
    else if (sizeable_)
        widget_->resize(rect.size());
    else
        widget_->setFixedSize(rect.size());
}

void QtPeer::setVisible(bool visible)
{
    widget_->setVisible(visible);
}

void QtPeer::setText(const std::string &text)
{
    const QString qtext = QString::fromStdString(text);
    if (kind_ == PeerKind::Window)
        widget_->setWindowTitle(qtext);
    else if (isButton())
        static_cast<QAbstractButton *>(widget_.data())->setText(qtext);
    else if (kind_ == PeerKind::StaticText)
        static_cast<DrawnWidget *>(widget_.data())->setText(qtext);
}

void QtPeer::setFont(const FontSpec &font, Rgb colour)
{
    widget_->setFont(ToQFont(font));
    QPalette textColours = widget_->palette();
    textColours.setColor(QPalette::WindowText, ToQColor(colour));
    textColours.setColor(QPalette::ButtonText, ToQColor(colour));
    widget_->setPalette(textColours);
}

void QtPeer::setAccessibleName(const std::string &name)
{
    widget_->setAccessibleName(QString::fromStdString(name));
}

void QtPeer::invalidate(const std::vector<Rect> &areas)
{
    QRegion region;
    for (const Rect &area : areas)
        region += QRect(area.left, area.top, area.width, area.height);
    widget_->update(region);
}

bool QtPeer::hasFocus() const
{
    return widget_->hasFocus();
}

void QtPeer::setFocus()
{
    widget_->setFocus(Qt::TabFocusReason);
}

void QtPeer::setTabStop(bool tabStop)
{
    if (isButton())
        widget_->setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::NoFocus);
}

void QtPeer::post(std::function<void()> call)
{
    QMetaObject::invokeMethod(widget_, std::move(call), Qt::QueuedConnection);
}

void QtPeer::click()
{
    if (isButton())
        static_cast<QAbstractButton *>(widget_.data())->click();
}

bool QtPeer::isChecked() const
{
    return isButton() && static_cast<QAbstractButton *>(widget_.data())->isChecked();
}

void QtPeer::setChecked(bool checked)
{
    if (isButton())
        static_cast<QAbstractButton *>(widget_.data())->setChecked(checked);
}

void QtPeer::setFrame(const FrameStyle &style)
{
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (style.systemMenu)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (style.minimizeButton)
        flags |= Qt::WindowMinimizeButtonHint;
    if (style.maximizeButton)
        flags |= Qt::WindowMaximizeButtonHint;
    widget_->setWindowFlags(flags);
    sizeable_ = style.sizeable;
    if (!sizeable_)
        widget_->setFixedSize(widget_->size());
    // Left alone, the window manager chooses where a new window goes.
    if (style.placedBySystem)
        widget_->setAttribute(Qt::WA_Moved, false);
}

Point QtPeer::frameTopLeft() const
{
    return {widget_->pos().x(), widget_->pos().y()};
}

void QtPeer::moveFrameTo(Point corner)
{
    MoveFrameTo(widget_, QPoint(corner.x, corner.y));
}

void QtPeer::close()
{
    widget_->close();
}
