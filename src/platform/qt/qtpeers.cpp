/*
 * Carries calls from the components down to Qt widgets and hands painting and clicks back up
 * through PeerEvents. The control and button peers make their widget, pass it through adopted() to
 * hook it to its window's key filter, and keep it in widget_. The widgets refer to the PeerEvents
 * without owning it, so it must outlive them.
 */
#include "qtpeers.h"

#include "qtcanvas.h"

#include <QAccessible>
#include <QCheckBox>
#include <QPushButton>
#include <QRegion>

namespace qtport {

QtDrawnWidget::QtDrawnWidget(ControlKind kind, QWidget *parent, PeerEvents &events)
    : QWidget(parent), kind_(kind), events_(events)
{ }

void QtDrawnWidget::setText(const QString &text)
{
    // The old text is kept for the update event below, which reports both what went and what came.
    const QString old = std::exchange(text_, text);
    // Screen readers follow the text both as the control's name and as its text.
    QAccessibleEvent renamed(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&renamed);
    QAccessibleTextUpdateEvent changed(this, 0, old, text);
    QAccessible::updateAccessibility(&changed);
}

void QtDrawnWidget::paintEvent(QPaintEvent *)
{
    paintWidget(this, events_);
}

QtPeer::~QtPeer()
{
    // A parent widget deletes its children, so this one may be gone already; the QPointer is then
    // null and the delete does nothing.
    delete widget_.data();
}

void QtPeer::setFont(const FontSpec &font, Rgb colour)
{
    widget_->setFont(toQFont(font));
    QPalette textColours = widget_->palette();
    // Labels and check boxes draw their text in WindowText, push buttons in ButtonText, so both
    // roles are set.
    textColours.setColor(QPalette::WindowText, toQColor(colour));
    textColours.setColor(QPalette::ButtonText, toQColor(colour));
    widget_->setPalette(textColours);
}

void QtPeer::invalidate(const std::vector<Rect> &areas)
{
    QRegion region;
    for (const Rect &area : areas)
        region += QRect(area.left, area.top, area.width, area.height);
    widget_->update(region);
}

namespace {

// A widget made inside one already on the screen is shown only when asked; the
// window sees every key first, whichever of its widgets has the focus.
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
    : QtPeer(adopted(new QtDrawnWidget(kind, parent, events)))
{ }

void QtControlPeer::setText(const std::string &text)
{
    static_cast<QtDrawnWidget *>(widget_.data())->setText(QString::fromStdString(text));
}

namespace {

QAbstractButton *makeButton(ButtonKind kind, QWidget *parent, PeerEvents &events)
{
    QAbstractButton *button = kind == ButtonKind::PushButton
            ? static_cast<QAbstractButton *>(new QPushButton(parent))
            : new QCheckBox(parent);
    // click() emits clicked as the user's own click does, so press() is reported too; setChecked()
    // emits none.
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
    // StrongFocus takes the focus by Tab and by mouse; NoFocus refuses both.
    widget_->setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::NoFocus);
}

} // namespace qtport
