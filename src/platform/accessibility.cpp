#include "accessibility.h"

#include "controls.h"
#include "forms.h"

#include <QAccessibleWidget>

namespace {

class LabelAccessible : public QAccessibleWidget
{
public:
    explicit LabelAccessible(TLabel *label) : QAccessibleWidget(label, QAccessible::StaticText) { }

    // The caption is both what the label is called and what it shows; a name
    // set on purpose still wins.
    QString text(QAccessible::Text kind) const override
    {
        const QString caption = static_cast<TLabel *>(widget())->caption();
        if (kind == QAccessible::Name && widget()->accessibleName().isEmpty())
            return caption;
        if (kind == QAccessible::Value)
            return caption;
        return QAccessibleWidget::text(kind);
    }
};

QAccessibleInterface *describeControl(const QString &, QObject *object)
{
    // As a window rather than a pane, screen readers announce its caption when it is entered.
    if (auto *form = qobject_cast<TForm *>(object))
        return new QAccessibleWidget(form, QAccessible::Window);
    if (auto *label = qobject_cast<TLabel *>(object))
        return new LabelAccessible(label);
    if (auto *image = qobject_cast<TImage *>(object))
        return new QAccessibleWidget(image, QAccessible::Graphic);
    return nullptr;
}

} // namespace

void InstallAccessibleControls()
{
    QAccessible::installFactory(describeControl);
}

void CaptionChanged(TLabel *label)
{
    QAccessibleEvent event(label, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}
