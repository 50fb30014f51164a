// What a screen reader learns about the window through Qt's accessibility
// interfaces: every control's role and name, reached from the window itself,
// their states, extents and focus, and the node that says the countdown is
// over. What the window gives its platform for screen readers is tested on the
// tests' backend, tests/shared/test_accessibility.cpp.

#include "pellorytest.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QTest>

#include <utility>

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

// Every node below the window, the window included.
QList<QAccessibleInterface *> nodes(QWidget *window)
{
    QList<QAccessibleInterface *> found = {QAccessible::queryAccessibleInterface(window)};
    for (qsizetype next = 0; next < found.size(); ++next) {
        for (int i = 0; i < found[next]->childCount(); ++i)
            found << found[next]->child(i);
    }
    return found;
}

} // namespace

class AccessibilityTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup() { window_.reset(); }
    void controls_data();
    void controls();
    void everyControlIsReachedFromTheWindow();
    void clockNamesTheTimeShown();
    void checkBoxStateAndRunningMan();
    void oneNodeHasTheFocus();
    void extentsAreWhatIsSeen();
    void theEndOfTheCountdownIsAnnounced();

private:
    // The object a screen reader talks to: a button control's native button, or the control.
    QObject *spoken(const QString &name) const
    {
        if (name == text(window_->form->name()))
            return window_->window();
        const TControl *control = controlNamed(window_->form, name);
        return control ? widget(control) : nullptr;
    }
    static QAccessibleInterface *accessible(QObject *object)
    {
        return QAccessible::queryAccessibleInterface(object);
    }

    std::unique_ptr<WindowFixture> window_;
};

void AccessibilityTest::init()
{
    window_ = std::make_unique<WindowFixture>();
    window_->form->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_->window()));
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
    QList<QAccessibleInterface *> pending = {accessible(window_->window())};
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

// The label's name, value and text are the time it shows, and follow the countdown.
void AccessibilityTest::clockNamesTheTimeShown()
{
    QAccessibleInterface *clock = accessible(widget(window_->form->txtTime));
    QAccessibleTextInterface *shown = clock->textInterface();
    QVERIFY(shown);
    QCOMPARE(shown->text(0, shown->characterCount()), "1:00");
    window_->form->btnStart->Click();
    window_->clock.advance(1000ms);
    QCOMPARE(clock->text(QAccessible::Name), "0:59");
    QCOMPARE(clock->text(QAccessible::Value), "0:59");
    QCOMPARE(shown->text(0, shown->characterCount()), "0:59");
    QCOMPARE(shown->text(2, 4), "59");
    window_->form->Button2->Click();
    QCOMPARE(clock->text(QAccessible::Name), "1:00");
}

// The check box tells whether it is checked, and the running man is hidden
// from screen readers exactly while he is hidden on screen.
void AccessibilityTest::checkBoxStateAndRunningMan()
{
    QAccessibleInterface *checkBox = accessible(widget(window_->form->cbMan));
    QAccessibleInterface *runningMan = accessible(widget(window_->form->imgRun));
    QVERIFY(!checkBox->state().checked);
    QVERIFY(runningMan->state().invisible);

    window_->form->cbMan->setChecked(true);
    QVERIFY(checkBox->state().checked);
    QVERIFY(!runningMan->state().invisible);

    window_->form->cbMan->setChecked(false);
    QVERIFY(!checkBox->state().checked);
    QVERIFY(runningMan->state().invisible);
}

// Each button and check box is one node, and exactly one node has the focus
// as Tab moves it round.
void AccessibilityTest::oneNodeHasTheFocus()
{
    window_->window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_->window()));
    for (const char *control : {"Reset", "Start", "Running Man", "Close", "Reset"}) {
        QStringList focused;
        for (QAccessibleInterface *node : nodes(window_->window())) {
            if (node->state().focused)
                focused << node->text(QAccessible::Name);
        }
        QCOMPARE(focused, QStringList{control});
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
}

// A control tells where it is seen, and the node found at a point of the window
// is the control drawn there.
void AccessibilityTest::extentsAreWhatIsSeen()
{
    TForm9 *form = window_->form;
    const QPoint origin = window_->window()->mapToGlobal(QPoint(0, 0));
    // The portrait reaches above and below its panel, which shows 52 of its rows.
    QCOMPARE(accessible(widget(form->Image1))->rect(),
             QRect(origin + QPoint(2, 184), QSize(105, 52)));

    const auto drawnAt = [&](QPoint point) {
        QAccessibleInterface *node = accessible(window_->window());
        while (QAccessibleInterface *child
               = node->childAt(origin.x() + point.x(), origin.y() + point.y()))
            node = child;
        return node->object();
    };
    const QList<std::pair<QPoint, QObject *>> controls
            = {{{64, 24}, widget(form->Button2)}, {{64, 104}, widget(form->btnStart)},
               {{64, 172}, widget(form->cbMan)},  {{93, 210}, widget(form->Button1)},
               {{29, 210}, widget(form->Image1)}, {{380, 118}, widget(form->txtTime)}};
    for (const auto &[point, control] : controls)
        QCOMPARE(drawnAt(point), control);

    // With the running man shown, the time lies beyond the window's edge.
    form->cbMan->setChecked(true);
    QAccessibleInterface *clock = accessible(widget(form->txtTime));
    QVERIFY(clock->state().offscreen);
    QVERIFY(clock->rect().isEmpty());
    QCOMPARE(drawnAt({380, 118}), widget(form->imgRun));
}

// The beep at zero is also said, for those who cannot hear it.
void AccessibilityTest::theEndOfTheCountdownIsAnnounced()
{
    window_->form->btnStart->Click();
    window_->clock.advance(60s);
    QCOMPARE(window_->beeps, 1);
    QStringList notifications;
    for (QAccessibleInterface *node : nodes(window_->window())) {
        if (node->role() == QAccessible::Notification && !node->state().invisible)
            notifications << node->text(QAccessible::Name);
    }
    QCOMPARE(notifications, QStringList{"Countdown finished"});
}

PELLORY_TEST_MAIN(AccessibilityTest)
#include "tst_accessibility.moc"
