#include "qtannouncement.h"

#include <QApplication>

#include <algorithm>

namespace qtport {

QtAnnouncement::QtAnnouncement(QWidget *window) : QWidget(window)
{
    // No size, so it is never drawn and never in the way of the mouse.
    setGeometry(0, 0, 0, 0);
    hide();
}

QWidget *foremostWindow()
{
    if (QWidget *active = QApplication::activeWindow())
        return active;
    const QWidgetList windows = QApplication::topLevelWidgets();
    const auto shown = std::find_if(windows.begin(), windows.end(),
                                    [](const QWidget *window) { return window->isVisible(); });
    return shown == windows.end() ? nullptr : *shown;
}

// Screen readers speak a notification as it is shown: hidden and shown again,
// the node says its new text.
void announceToScreenReaders(const QString &text)
{
    QWidget *window = foremostWindow();
    if (!window)
        return;
    auto *notice = window->findChild<QtAnnouncement *>(QString(), Qt::FindDirectChildrenOnly);
    if (!notice)
        notice = new QtAnnouncement(window);
    notice->hide();
    notice->setAccessibleName(text);
    notice->show();
}

} // namespace qtport
