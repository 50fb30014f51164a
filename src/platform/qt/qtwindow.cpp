/*
 * Stands for a form's top-level window: QtFormWidget reports activation, keys, painting, closing
 * and size to PeerEvents, and QtWindowPeer drives the window. Keys come through one event filter,
 * which the window installs on itself and adopted() installs on the controls. Sizing depends on
 * sizeable_, which setFrame() sets and setBounds() reads.
 */
#include "qtwindow.h"

#include "qtcanvas.h"
#include "qtkeys.h"
#include "x11/x11placement.h"

#include <QKeyEvent>

namespace qtport {

QtFormWidget::QtFormWidget(PeerEvents &events) : events_(events)
{
    installEventFilter(this);
}

bool QtFormWidget::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        events_.activated();
    return QWidget::event(event);
}

bool QtFormWidget::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true ends the event here, so a key the form has used never reaches the focused
    // widget.
    if (event->type() == QEvent::KeyPress
        && events_.keyPressed(toKeyPress(*static_cast<QKeyEvent *>(event))))
        return true;
    return QWidget::eventFilter(watched, event);
}

void QtFormWidget::paintEvent(QPaintEvent *)
{
    paintWidget(this, events_);
}

void QtFormWidget::closeEvent(QCloseEvent *event)
{
    // Qt hides the window only after this handler returns, so closed() runs before that.
    QWidget::closeEvent(event);
    events_.closed();
}

void QtFormWidget::resizeEvent(QResizeEvent *)
{
    events_.resized({width(), height()});
}

QtWindowPeer::QtWindowPeer(PeerEvents &events) : QtPeer(new QtFormWidget(events)) { }

void QtWindowPeer::setBounds(const Rect &bounds)
{
    // Only the size is used here; the position goes through moveFrameTo().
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
    // CustomizeWindowHint drops Qt's default decorations, leaving just the hints added here.
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (style.systemMenu)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (style.minimizeButton)
        flags |= Qt::WindowMinimizeButtonHint;
    if (style.maximizeButton)
        flags |= Qt::WindowMaximizeButtonHint;
    // Changing the flags of a visible window hides it until it is shown again.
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
    // For a top-level window pos() includes the frame, unlike geometry().
    return {widget_->pos().x(), widget_->pos().y()};
}

void QtWindowPeer::moveFrameTo(Point corner)
{
    placeFrame(widget_, QPoint(corner.x, corner.y));
}

void QtWindowPeer::closeWindow()
{
    widget_->close();
}

} // namespace qtport
