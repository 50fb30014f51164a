// What a screen reader learns about the window through Qt's accessibility
// interfaces: every control's role and name, reached from the window itself.

#include "pellorytest.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QTest>

using namespace std::chrono_literals;

namespace {

struct Spoken
{
    QString control;
    QAccessible::Role role;
    QString name;
};

// Everything on the window that a screen reader speaks, and what it says.
const QList<Spoken> spokenControls = {
        {"Form9", QAccessible::Window, QString::fromUtf8("Maldrec教材  Pellory")},
        {"Button2", QAccessible::PushButton, "Reset"},
        {"btnStart", QAccessible::PushButton, "Start"},
        {"Button1", QAccessible::PushButton, "Close"},
        {"cbMan", QAccessible::CheckBox, "Running Man"},
        {"txtTime", QAccessible::StaticText, "1:00"},
        {"Image1", QAccessible::Graphic, "Portrait"},
        {"imgRun", QAccessible::Graphic, "Running man"},
};

// Panes hold other nodes and are passed over; every other node is spoken.
bool isPane(QAccessible::Role role)
{
    return role == QAccessible::Client || role == QAccessible::Pane;
}

} // namespace

class AccessibilityTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup() { window.reset(); }
    void controls_data();
    void controls();
    void everyControlIsReachedFromTheWindow();
    void clockNamesTheTimeShown();
    void checkBoxStateAndRunningMan();

private:
    // The object a screen reader talks to: a button control's native button, or the control.
    QObject *spoken(const QString &name) const
    {
        if (name == window->form->objectName())
            return window->form;
        QWidget *control = window->form->findChild<QWidget *>(name);
        if (auto *button = qobject_cast<TButtonControl *>(control))
            return button->nativeButton();
        return control;
    }
    static QAccessibleInterface *accessible(QObject *object)
    {
        return QAccessible::queryAccessibleInterface(object);
    }

    std::unique_ptr<WindowFixture> window;
};

void AccessibilityTest::init()
{
    window = std::make_unique<WindowFixture>();
    window->form->show();
    QVERIFY(QTest::qWaitForWindowExposed(window->form));
}

void AccessibilityTest::controls_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("name");
    for (const Spoken &expected : spokenControls)
        QTest::newRow(qPrintable(expected.control))
                << expected.control << int(expected.role) << expected.name;
}

void AccessibilityTest::controls()
{
    QFETCH(QString, control);
    QFETCH(int, role);
    QFETCH(QString, name);
    QObject *object = spoken(control);
    QVERIFY(object);
    QAccessibleInterface *interface = accessible(object);
    QVERIFY(interface && interface->isValid());
    QCOMPARE(interface->role(), QAccessible::Role(role));
    QCOMPARE(interface->text(QAccessible::Name), name);
}

// A screen reader walks down from the window: each step must lead back up to
// where it came from, and the nodes it speaks are exactly the controls above.
void AccessibilityTest::everyControlIsReachedFromTheWindow()
{
    QStringList found;
    QList<QAccessibleInterface *> pending = {accessible(window->form)};
    while (!pending.isEmpty()) {
        QAccessibleInterface *node = pending.takeFirst();
        for (int i = 0; i < node->childCount(); ++i) {
            QAccessibleInterface *child = node->child(i);
            QVERIFY(child && child->isValid());
            QCOMPARE(child->parent()->object(), node->object());
            QCOMPARE(node->indexOfChild(child), i);
            pending << child;
        }
        if (!isPane(node->role()))
            found << QStringLiteral("%1 %2").arg(node->role()).arg(node->text(QAccessible::Name));
    }

    QStringList expected;
    for (const Spoken &control : spokenControls)
        expected << QStringLiteral("%1 %2").arg(control.role).arg(control.name);
    found.sort();
    expected.sort();
    QCOMPARE(found, expected);
}

// The label's name is the time it shows, and follows the countdown.
void AccessibilityTest::clockNamesTheTimeShown()
{
    QAccessibleInterface *clock = accessible(window->form->txtTime);
    window->form->btnStart->Click();
    window->clock.advance(1000ms);
    QCOMPARE(window->shown(), "0:59");
    QCOMPARE(clock->text(QAccessible::Name), "0:59");
    QCOMPARE(clock->text(QAccessible::Value), "0:59");
    window->form->Button2->Click();
    QCOMPARE(clock->text(QAccessible::Name), "1:00");
}

// The check box tells whether it is checked, and the running man is hidden
// from screen readers exactly while he is hidden on screen.
void AccessibilityTest::checkBoxStateAndRunningMan()
{
    QAccessibleInterface *checkBox = accessible(window->form->cbMan->nativeButton());
    QAccessibleInterface *runningMan = accessible(window->form->imgRun);
    QVERIFY(!checkBox->state().checked);
    QVERIFY(runningMan->state().invisible);

    window->form->cbMan->setChecked(true);
    QVERIFY(checkBox->state().checked);
    QVERIFY(!runningMan->state().invisible);

    window->form->cbMan->setChecked(false);
    QVERIFY(!checkBox->state().checked);
    QVERIFY(runningMan->state().invisible);
}

PELLORY_TEST_MAIN(AccessibilityTest)
#include "tst_accessibility.moc"
