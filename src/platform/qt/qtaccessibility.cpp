#include "qtaccessibility.h"

#include "qtannouncement.h"
#include "qtpeers.h"
#include "qtwindow.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QCheckBox>

namespace qtport {

namespace {

// The part of a widget that its window shows: what its ancestors do not cut
// off, in screen coordinates; empty for a hidden widget or one laid out
// beyond its parent's edge.
QRect visiblePart(const QWidget *widget)
{
    if (!widget->isVisible())
        return {};
    QRect part = widget->rect();
    for (const QWidget *inner = widget; !inner->isWindow(); inner = inner->parentWidget()) {
        const QWidget *outer = inner->parentWidget();
        part &= QRect(widget->mapFrom(outer, QPoint(0, 0)), outer->size());
    }
    if (part.isEmpty())
        return {};
    return QRect(widget->mapToGlobal(part.topLeft()), part.size());
}

// A control as screen readers find it: where it is seen, and not showing
// where it is not seen at all.
class ControlAccessible : public QAccessibleWidget
{
public:
    ControlAccessible(QWidget *widget, QAccessible::Role seenAs) : QAccessibleWidget(widget, seenAs)
    { }

    QRect rect() const override { return visiblePart(widget()); }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        if (!state.invisible && rect().isEmpty())
            state.offscreen = true;
        return state;
    }
};

// The widgets inside a container, in the order they were made.
QList<QWidget *> accessibleChildren(const QWidget *parent)
{
    QList<QWidget *> children;
    for (QObject *object : parent->children()) {
        auto *child = qobject_cast<QWidget *>(object);
        if (child && !child->isWindow())
            children << child;
    }
    return children;
}

// The window and its panels.
class ContainerAccessible : public ControlAccessible
{
public:
    using ControlAccessible::ControlAccessible;

    int childCount() const override { return int(accessibleChildren(widget()).size()); }
    QAccessibleInterface *child(int index) const override
    {
        const QList<QWidget *> children = accessibleChildren(widget());
        if (index < 0 || index >= children.size())
            return nullptr;
        return QAccessible::queryAccessibleInterface(children[index]);
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child ? int(accessibleChildren(widget()).indexOf(child->object())) : -1;
    }
    // The child drawn at a point is the topmost one there, the last in stacking order.
    QAccessibleInterface *childAt(int x, int y) const override
    {
        const QList<QWidget *> children = accessibleChildren(widget());
        for (auto child = children.crbegin(); child != children.crend(); ++child) {
            QAccessibleInterface *node = QAccessible::queryAccessibleInterface(*child);
            if (node && node->rect().contains(x, y))
                return node;
        }
        return nullptr;
    }
};

// "&Start" is shown as "Start" with S underlined; "&&" is a plain "&".
QString withoutMnemonic(QString text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&')
            text.remove(i, 1);
    }
    return text;
}

// A push button or a check box, Qt's own.
class ButtonAccessible : public ControlAccessible
{
public:
    explicit ButtonAccessible(QAbstractButton *button)
        : ControlAccessible(button,
                            qobject_cast<QCheckBox *>(button) ? QAccessible::CheckBox
                                                              : QAccessible::PushButton)
    { }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name && widget()->accessibleName().isEmpty())
            return withoutMnemonic(button()->text());
        return ControlAccessible::text(kind);
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = ControlAccessible::state();
        state.pressed = button()->isDown();
        state.checkable = button()->isCheckable();
        state.checked = button()->isChecked();
        return state;
    }
    QStringList actionNames() const override
    {
        return QStringList(button()->isCheckable() ? toggleAction() : pressAction())
                + ControlAccessible::actionNames();
    }
    void doAction(const QString &action) override
    {
        if (action == pressAction() || action == toggleAction())
            button()->click();
        else
            ControlAccessible::doAction(action);
    }

private:
    QAbstractButton *button() const { return static_cast<QAbstractButton *>(widget()); }
};

// Static text is called what it shows, and offers it as text, which a screen
// reader can read like any other.
class LabelAccessible : public ControlAccessible, public QAccessibleTextInterface
{
public:
    explicit LabelAccessible(QtDrawnWidget *label)
        : ControlAccessible(label, QAccessible::StaticText)
    { }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return ControlAccessible::interface_cast(type);
    }
    QString text(QAccessible::Text kind) const override
    {
        // A name set on purpose still wins.
        if (kind == QAccessible::Name && widget()->accessibleName().isEmpty())
            return caption();
        if (kind == QAccessible::Value)
            return caption();
        return ControlAccessible::text(kind);
    }

    QString text(int startOffset, int endOffset) const override
    {
        return caption().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(caption().size()); }
    // Nothing of the caption can be selected, and it has no cursor.
    void selection(int, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = 0;
    }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override { }
    void removeSelection(int) override { }
    void setSelection(int, int, int) override { }
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override { }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint &) const override { return -1; }
    void scrollToSubstring(int, int) override { }
    QString attributes(int, int *startOffset, int *endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

private:
    QString caption() const { return static_cast<QtDrawnWidget *>(widget())->text(); }
};

QAccessibleInterface *describeControl(const QString &, QObject *object)
{
    // As a window rather than a pane, screen readers announce its caption when it is entered.
    if (auto *form = qobject_cast<QtFormWidget *>(object))
        return new ContainerAccessible(form, QAccessible::Window);
    if (auto *drawn = qobject_cast<QtDrawnWidget *>(object)) {
        switch (drawn->kind()) {
        case ControlKind::StaticText:
            return new LabelAccessible(drawn);
        case ControlKind::Graphic:
            return new ControlAccessible(drawn, QAccessible::Graphic);
        case ControlKind::Container:
            break;
        }
        return new ContainerAccessible(drawn, QAccessible::Pane);
    }
    if (auto *button = qobject_cast<QAbstractButton *>(object); button
        && (qobject_cast<QtDrawnWidget *>(button->parentWidget())
            || qobject_cast<QtFormWidget *>(button->parentWidget()))) {
        return new ButtonAccessible(button);
    }
    if (auto *notice = qobject_cast<QtAnnouncement *>(object))
        return new QAccessibleWidget(notice, QAccessible::Notification);
    return nullptr;
}

} // namespace

void installAccessibleControls()
{
    QAccessible::installFactory(describeControl);
}

} // namespace qtport
