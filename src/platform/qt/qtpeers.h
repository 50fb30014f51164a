#pragma once

#include "platform/backend.h"

#include <QAbstractButton>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace qtport {

// The widgets that stand for the controls on Qt, and the peers that drive
// them. Push buttons and check boxes are Qt's own; the controls the components
// paint themselves are widgets that hand their events up. A form's window is
// in qtwindow.

// A control that its component paints: a panel, a label or a picture.
class QtDrawnWidget : public QWidget
{
    Q_OBJECT

public:
    QtDrawnWidget(ControlKind kind, QWidget *parent, PeerEvents &events);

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

// What every peer does with the widget that stands for its control.
class QtPeer : public virtual Peer
{
public:
    QWidget *widget() const { return widget_; }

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

protected:
    explicit QtPeer(QWidget *widget) : widget_(widget) { }
    ~QtPeer() override;

    QPointer<QWidget> widget_;
};

// A panel, a label or a picture, painted by its component.
class QtControlPeer : public QtPeer
{
public:
    QtControlPeer(ControlKind kind, QWidget *parent, PeerEvents &events);

    void setText(const std::string &text) override;
};

// Qt's own push button or check box.
class QtButtonPeer : public QtPeer, public ButtonPeer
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

} // namespace qtport
