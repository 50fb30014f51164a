#include "xtools.h"

#include <QProcess>
#include <QRegularExpression>
#include <QtDebug>

using namespace Qt::StringLiterals;

namespace XTools {

namespace {

// A loaded machine can be slow to start a process; a tool that takes longer has hung.
constexpr int ToolTimeout = 20000;

QString id(WId window)
{
    return QString::number(window);
}

// xprop and xwininfo escape what the locale cannot show, such as the caption's CJK characters.
QProcessEnvironment utf8Environment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    return environment;
}

int field(const QString &text, const QString &label)
{
    const QRegularExpression pattern(QRegularExpression::escape(label) + u":\\s*(-?\\d+)"_s);
    const QRegularExpressionMatch match = pattern.match(text);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

QRect geometry(WId window)
{
    const QString info = run(u"xwininfo"_s, {u"-id"_s, id(window)});
    return QRect(field(info, u"Absolute upper-left X"_s), field(info, u"Absolute upper-left Y"_s),
                 field(info, u"Width"_s), field(info, u"Height"_s));
}

} // namespace

QString run(const QString &tool, const QStringList &arguments, int quietExitCode)
{
    QProcess process;
    process.setProcessEnvironment(utf8Environment());
    process.start(tool, arguments);
    const bool finished
            = process.waitForFinished(ToolTimeout) && process.exitStatus() == QProcess::NormalExit;
    if (finished && process.exitCode() == 0)
        return QString::fromUtf8(process.readAllStandardOutput());
    if (!finished || process.exitCode() != quietExitCode) {
        qWarning().noquote() << tool << arguments.join(u' ')
                             << "failed:" << process.readAllStandardError();
    }
    return {};
}

QRect clientGeometry(WId window)
{
    return geometry(window);
}

// The frame as the window manager tells it (left, right, top, bottom around the
// client): what the user sees. The manager's own frame window may be larger, with
// invisible borders for resizing, as Mutter's is.
QRect frameGeometry(WId window)
{
    const QStringList extents = property(window, u"_NET_FRAME_EXTENTS"_s).split(u", "_s);
    const QRect client = clientGeometry(window);
    if (extents.size() != 4)
        return client;
    return client.adjusted(-extents[0].toInt(), -extents[2].toInt(), extents[1].toInt(),
                           extents[3].toInt());
}

QString property(WId window, const QString &name)
{
    const QString printed = run(u"xprop"_s, {u"-notype"_s, u"-id"_s, id(window), name});
    // "NAME = value" for most properties, "NAME:" and one line per field for size hints.
    const QRegularExpression pattern(QRegularExpression::escape(name) + u"( = |:)(.*)"_s,
                                     QRegularExpression::DotMatchesEverythingOption);
    return pattern.match(printed).captured(2).trimmed();
}

WId activeWindow()
{
    // Having no active window is no failure either.
    return run(u"xdotool"_s, {u"getactivewindow"_s}, 1).trimmed().toULongLong();
}

WId windowOfProcess(qint64 pid)
{
    // The process also owns an unmapped helper window; only the mapped one is its window.
    // xdotool ends with 1 when it finds nothing, which here is no failure.
    const QString found = run(
            u"xdotool"_s, {u"search"_s, u"--onlyvisible"_s, u"--pid"_s, QString::number(pid)}, 1);
    const QStringList windows = found.split(u'\n', Qt::SkipEmptyParts);
    return windows.size() == 1 ? windows.first().toULongLong() : 0;
}

QImage grab(WId window)
{
    QProcess dump;
    QProcess convert;
    dump.setStandardOutputProcess(&convert);
    dump.start(u"xwd"_s, {u"-silent"_s, u"-id"_s, id(window)});
    convert.start(u"xwdtopnm"_s, {});
    // The picture is larger than a pipe holds: the converter's output has to be read
    // while it runs, which only waiting for the converter itself does.
    if (!convert.waitForFinished(ToolTimeout) || !dump.waitForFinished(ToolTimeout)
        || dump.exitCode() != 0 || convert.exitCode() != 0) {
        qWarning().noquote() << "grabbing window" << window
                             << "failed:" << dump.readAllStandardError()
                             << convert.readAllStandardError();
        return {};
    }
    return QImage::fromData(convert.readAllStandardOutput(), "PPM");
}

void click(WId window, QPoint clientPosition)
{
    run(u"xdotool"_s,
        {u"mousemove"_s, u"--window"_s, id(window), QString::number(clientPosition.x()),
         QString::number(clientPosition.y()), u"click"_s, u"1"_s});
}

void key(const QString &keys)
{
    run(u"xdotool"_s, {u"key"_s, keys});
}

void moveWindow(WId window, QPoint clientPosition)
{
    run(u"xdotool"_s,
        {u"windowmove"_s, id(window), QString::number(clientPosition.x()),
         QString::number(clientPosition.y())});
}

void activate(WId window)
{
    run(u"xdotool"_s, {u"windowactivate"_s, id(window)});
}

void minimize(WId window)
{
    run(u"xdotool"_s, {u"windowminimize"_s, id(window)});
}

} // namespace XTools
