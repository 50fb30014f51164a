#pragma once

#include "platform/backend.h"

#include <QPointer>
#include <QString>
#include <QWidget>

// The widgets that stand for the components on Qt, and the peer that drives
// them. Push buttons and check boxes are Qt's own; windows and the controls
// the components paint themselves are widgets that hand their events up.

// A top-level window: a form.
class FormWidget : public QWidget
{
    Q_OBJECT

public:
    explicit FormWidget(PeerEvents &events);

protected:
    bool event(QEvent *event) override;
    // Keys pressed on any widget of the window go to the form first.
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    PeerEvents &events_;
};

// A control that its component paints: a panel, a label or a picture.
class DrawnWidget : public QWidget
{
    Q_OBJECT

public:
    DrawnWidget(PeerKind kind, QWidget *parent, PeerEvents &events);

    PeerKind kind() const { return kind_; }
    // What static text shows, for screen readers; they hear of every change.
    const QString &text() const { return text_; }
    void setText(const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    PeerKind kind_;
    PeerEvents &events_;
    QString text_;
};

class QtPeer : public Peer
{
public:
    QtPeer(PeerKind kind, QtPeer *parent, PeerEvents &events);
    ~QtPeer() override;

    QWidget *widget() const { return widget_; }

    void setBounds(const Rect &bounds) override;
    void setVisible(bool visible) override;
    void setText(const std::string &text) override;
    void setFont(const FontSpec &font, Rgb colour) override;
    void setAccessibleName(const std::string &name) override;
    void invalidate(const std::vector<Rect> &areas) override;
    bool hasFocus() const override;
    void setFocus() override;
    void setTabStop(bool tabStop) override;
    void post(std::function<void()> call) override;

    void click() override;
    bool isChecked() const override;
    void setChecked(bool checked) override;

    void setFrame(const FrameStyle &style) override;
    Point frameTopLeft() const override;
    void moveFrameTo(Point corner) override;
    void close() override;

private:
    QWidget *createWidget(QWidget *parent, PeerEvents &events);
    bool isButton() const { return kind_ == PeerKind::PushButton || kind_ == PeerKind::CheckBox; }

    PeerKind kind_;
    QPointer<QWidget> widget_;
    bool sizeable_ = true;
};
