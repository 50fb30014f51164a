#pragma once

#include "qtpeers.h"

namespace qtport {

// A form's window on Qt: the widget that hands its events up, and the peer that
// gives it its frame, moves it and closes it.

// A top-level window: a form.
class QtFormWidget : public QWidget
{
    Q_OBJECT

public:
    explicit QtFormWidget(PeerEvents &events);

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

// A form's top-level window.
class QtWindowPeer : public QtPeer, public WindowPeer
{
public:
    explicit QtWindowPeer(PeerEvents &events);

    void setBounds(const Rect &bounds) override;
    void setText(const std::string &text) override;
    void setFrame(const FrameStyle &style) override;
    Point frameTopLeft() const override;
    void moveFrameTo(Point corner) override;
    void closeWindow() override;

private:
    bool sizeable_ = true;
};

} // namespace qtport
