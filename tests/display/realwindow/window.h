#pragma once

// What the tests of the window on a real display share: where its controls lie
// in the client area, as the user sees them, and how to wait for it to settle.

#include "pellorytest.h"
#include "xtools.h"

#include <QFile>
#include <QHash>
#include <QList>
#include <QRect>
#include <QTest>

// Generous: on a loaded machine the window manager and a starting program can be slow.
constexpr int Patience = 15000;

// The places come from tests/support/window-points, which the benchmark and the
// fault scripts read too, so a control that moves is moved for all of them at once.
// The build names the file in WINDOW_POINTS.
namespace WindowPoints {

inline QString path()
{
    return QStringLiteral(WINDOW_POINTS);
}

inline QList<int> numbers(QStringView name, qsizetype count)
{
    static const QHash<QString, QList<int>> all = [] {
        QHash<QString, QList<int>> read;
        QFile file(path());
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            qFatal("window points: cannot read %s", qPrintable(file.fileName()));
        while (!file.atEnd()) {
            const QStringList fields = QString::fromUtf8(file.readLine()).simplified().split(u' ');
            if (fields.first().isEmpty() || fields.first().startsWith(u'#'))
                continue;
            QList<int> values;
            for (const QString &field : fields.mid(1))
                values.append(field.toInt());
            read.insert(fields.first(), values);
        }
        return read;
    }();
    const QList<int> found = all.value(name.toString());
    if (found.size() != count)
        qFatal("window points: %s needs %d numbers in %s", qPrintable(name.toString()), int(count),
               qPrintable(path()));
    return found;
}

inline QPoint point(QStringView name)
{
    const QList<int> v = numbers(name, 2);
    return {v[0], v[1]};
}

inline QSize size(QStringView name)
{
    const QList<int> v = numbers(name, 2);
    return {v[0], v[1]};
}

inline QRect rect(QStringView name)
{
    const QList<int> v = numbers(name, 4);
    return {v[0], v[1], v[2], v[3]};
}

} // namespace WindowPoints

inline const QSize ClientSize = WindowPoints::size(u"ClientSize");
inline const QPoint ResetButton = WindowPoints::point(u"ResetButton");
inline const QPoint StartButton = WindowPoints::point(u"StartButton");
inline const QPoint CheckBox = WindowPoints::point(u"CheckBox");
inline const QPoint CloseButton = WindowPoints::point(u"CloseButton");
inline const QRect ClockArea = WindowPoints::rect(u"ClockArea");
inline const QRect LeftColumn = WindowPoints::rect(u"LeftColumn");

// Active, and shown by the X server where the program put it: a click aimed
// before the activation handler's move has landed would miss.
inline bool settled(TForm *form)
{
    QWidget *window = widget(form);
    return QTest::qWaitForWindowActive(window, Patience)
            && QTest::qWaitFor(
                    [window] {
                        return XTools::frameGeometry(window->winId()).topLeft() == window->pos();
                    },
                    Patience);
}
