#pragma once

#include "platform/backend.h"
#include "qtcanvas.h"

#include <QAbstractButton>
#include <QPointer>
#include <QRegion>
#include <QString>
#include <QWidget>

// The widgets that stand for the controls on Qt, and the peers that drive
// them. Push buttons and check boxes are Qt's own; the controls the components
// paint themselves are widgets that hand their events up. A form's window is
// in qtwindow.

// A control that its component paints: a panel, a label or a picture.
class DrawnWidget : public QWidget
{
    Q_OBJECT

public:
    DrawnWidget(ControlKind kind, QWidget *parent, PeerEvents &events);

    ControlKind kind() const { return kind_; }
    // What static text shows, for screen readers; they hear of every change.
    const QString &text() const { return text_; }
    void setText(const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ControlKind kind_;
    PeerEvents &events_;
    QString text_;
};

// The widget that stands for a control, whatever the peer's interface.
class QtWidgetPeer
{
public:
    QWidget *widget() const { return widget_; }

protected:
    explicit QtWidgetPeer(QWidget *widget) : widget_(widget) { }
    ~QtWidgetPeer();

    QPointer<QWidget> widget_;
};

// What every peer does with its widget.
template<class Interface>
class QtPeer : public Interface, public QtWidgetPeer
{
public:
    explicit QtPeer(QWidget *widget) : QtWidgetPeer(widget) { }

    void setBounds(const Rect &bounds) override
    {
        widget_->setGeometry(bounds.left, bounds.top, bounds.width, bounds.height);
    }
    void setVisible(bool visible) override { widget_->setVisible(visible); }
    void setFont(const FontSpec &font, Rgb colour) override;
    void setAccessibleName(const std::string &name) override
    {
        widget_->setAccessibleName(QString::fromStdString(name));
    }
    void invalidate(const std::vector<Rect> &areas) override;
    bool hasFocus() const override { return widget_->hasFocus(); }
    void takeFocus() override { widget_->setFocus(Qt::TabFocusReason); }
    void sendToBack() override { widget_->lower(); }
    void post(std::function<void()> call) override
    {
        QMetaObject::invokeMethod(widget_, std::move(call), Qt::QueuedConnection);
    }
};

// A panel, a label or a picture, painted by its component.
class QtControlPeer : public QtPeer<Peer>
{
public:
    QtControlPeer(ControlKind kind, QWidget *parent, PeerEvents &events);

    void setText(const std::string &text) override;
};

// Qt's own push button or check box.
class QtButtonPeer : public QtPeer<ButtonPeer>
{
public:
    QtButtonPeer(ButtonKind kind, QWidget *parent, PeerEvents &events);

    void setText(const std::string &text) override;
    void setTabStop(bool tabStop) override;
    void press() override { button()->click(); }
    bool isChecked() const override { return button()->isChecked(); }
    void setChecked(bool checked) override { button()->setChecked(checked); }

private:
    QAbstractButton *button() const { return static_cast<QAbstractButton *>(widget_.data()); }
};

template<class Interface>
void QtPeer<Interface>::setFont(const FontSpec &font, Rgb colour)
{
    widget_->setFont(ToQFont(font));
    QPalette textColours = widget_->palette();
    textColours.setColor(QPalette::WindowText, ToQColor(colour));
    textColours.setColor(QPalette::ButtonText, ToQColor(colour));
    widget_->setPalette(textColours);
}

template<class Interface>
void QtPeer<Interface>::invalidate(const std::vector<Rect> &areas)
{
    QRegion region;
    for (const Rect &area : areas)
        region += QRect(area.left, area.top, area.width, area.height);
    widget_->update(region);
}
