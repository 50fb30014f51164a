#include "announcement.h"

#include <QApplication>

#include <algorithm>

Announcement::Announcement(QWidget *window) : QWidget(window)
{
    // No size, so it is never drawn and never in the way of the mouse.
    setGeometry(0, 0, 0, 0);
    hide();
}

QWidget *ForemostWindow()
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
void AnnounceToScreenReaders(const QString &text)
{
    QWidget *window = ForemostWindow();
    if (!window)
        return;
    auto *announcement = window->findChild<Announcement *>(QString(), Qt::FindDirectChildrenOnly);
    if (!announcement)
        announcement = new Announcement(window);
    announcement->hide();
    announcement->setAccessibleName(text);
    announcement->show();
}
