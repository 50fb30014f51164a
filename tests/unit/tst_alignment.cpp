/*
 * Checks where aligned controls end up, first in the real window as its controls are shown, hidden
 * and resized, then in a bare panel filled from table rows. In the window, one change follows
 * another, and each expected rectangle builds on the changes before it. The table rows instead
 * start from a new parent and align their controls in a single pass, so that the order in which
 * the engine takes them can be seen.
 */
#include "pellorytest.h"

#include <QTest>

// The alignment engine on the real window and on small hand-made parents. The
// layout with the running man ticked: tst_runningman.
class AlignmentTest : public QObject
{
    Q_OBJECT

private slots:
    void rearrangesOnShowHideResizeAndText();
    void order_data();
    void order();
};

void AlignmentTest::rearrangesOnShowHideResizeAndText()
{
    WindowFixture window;
    TForm9 *form = window.form;
    // Hiding it first gives a known start. btnStart then reaches down to 48 + 136 = 184; once
    // cbMan is shown again it takes 24 of that, leaving 112.
    form->cbMan->setVisible(false);
    QCOMPARE(geometry(form->btnStart), QRect(0, 48, 129, 136));
    QCOMPARE(geometry(form->cbMan), QRect(0, 160, 129, 24));
    form->cbMan->setVisible(true);
    QCOMPARE(geometry(form->btnStart), QRect(0, 48, 129, 112));

    form->Button2->setHeight(60);
    // The top moves down to 60 while the bottom stays at 160, so 100 remain.
    QCOMPARE(geometry(form->btnStart), QRect(0, 60, 129, 100));
    form->Panel3->setWidth(200);
    // The label gives way to the wider panel: it starts at 200 and keeps the rest of the width,
    // 432. Button1 stays at the right edge of Panel1, at 200 - 72 = 128.
    QCOMPARE(geometry(form->txtTime), QRect(200, 0, 432, 236));
    QCOMPARE(geometry(form->Panel1), QRect(0, 184, 200, 52));
    QCOMPARE(geometry(form->Button1), QRect(128, 0, 72, 52));
    // The widgets on the screen are where the controls are.
    QCOMPARE(widget(form->Button1)->geometry(), QRect(128, 0, 72, 52));

    // A label that is not aligned just takes the size of its text.
    form->txtTime->setAlign(TControl::alNone);
    form->txtTime->setCaption("0:5");
    const QFontMetrics metrics(ToQFont(form->txtTime->font()->spec()));
    QCOMPARE(geometry(form->txtTime).size(),
             QSize(metrics.horizontalAdvance("0:5"), metrics.height()));
}

// Controls given as "align left top width height"; the parent is 100 x 80.
void AlignmentTest::order_data()
{
    QTest::addColumn<QStringList>("controls");
    QTest::addColumn<QList<QRect>>("placed");
    QTest::newRow("bottom: the lower one goes nearest the edge")
            << QStringList{"alBottom 0 10 5 20", "alBottom 0 60 5 20"}
            << QList<QRect>{QRect(0, 40, 100, 20), QRect(0, 60, 100, 20)};
    QTest::newRow("top: the higher one goes first")
            << QStringList{"alTop 0 50 5 10", "alTop 0 5 5 20"}
            << QList<QRect>{QRect(0, 20, 100, 10), QRect(0, 0, 100, 20)};
    // The outer left control takes 0 to 20 and the inner one follows at 20. On the right, the one
    // at 80 takes 85 to 100 and the other ends where it begins, at 75.
    QTest::newRow("left and right: the outer one goes first")
            << QStringList{"alLeft 30 0 10 5", "alLeft 0 0 20 5", "alRight 50 0 10 5",
                           "alRight 80 0 15 5"}
            << QList<QRect>{QRect(20, 0, 10, 80), QRect(0, 0, 20, 80), QRect(75, 0, 10, 80),
                            QRect(85, 0, 15, 80)};
    QTest::newRow("top and bottom before left, right and client")
            << QStringList{"alClient 0 0 1 1", "alLeft 0 0 30 5", "alTop 0 0 5 10",
                           "alBottom 0 0 5 10"}
            << QList<QRect>{QRect(30, 10, 70, 60), QRect(0, 10, 30, 60), QRect(0, 0, 100, 10),
                            QRect(0, 70, 100, 10)};
    // After the first 90 only 10 are left, yet the second keeps its width of 30 and the client
    // control starts at 120, outside the parent, with its own 25.
    QTest::newRow("too little room: own width at the left edge")
            << QStringList{"alLeft 0 0 90 5", "alLeft 90 0 30 5", "alClient 0 0 25 7"}
            << QList<QRect>{QRect(0, 0, 90, 80), QRect(90, 0, 30, 80), QRect(120, 0, 25, 80)};
    QTest::newRow("too little room: own height at the top edge")
            << QStringList{"alTop 0 0 5 70", "alTop 0 70 5 30", "alClient 0 0 25 7"}
            << QList<QRect>{QRect(0, 0, 100, 70), QRect(0, 70, 100, 30), QRect(0, 100, 100, 7)};
    QTest::newRow("hidden controls are skipped and keep their bounds")
            << QStringList{"alTop 0 0 5 10 hidden", "alTop 0 20 5 10"}
            << QList<QRect>{QRect(0, 0, 5, 10), QRect(0, 0, 100, 10)};
}

void AlignmentTest::order()
{
    QFETCH(QStringList, controls);
    QFETCH(QList<QRect>, placed);
    TForm form;
    TPanel parent(&form);
    parent.setBounds(0, 0, 100, 80);
    QList<TPanel *> panels;
    for (const QString &description : controls) {
        // The parts are the alignment, four numbers and perhaps the word hidden.
        const QStringList f = description.split(' ');
        auto *panel = new TPanel(&parent);
        panel->setVisible(!f.contains("hidden"));
        panel->setBounds(f[1].toInt(), f[2].toInt(), f[3].toInt(), f[4].toInt());
        panels << panel;
    }
    // Aligning them all at once, as after reading a form.
    {
        // Without the pause, each setAlign could move controls while others are still unaligned,
        // and the positions that decide the order would be lost. It ends with the block, before
        // AlignControls runs.
        AlignmentPause pause;
        // The names must stand in the order of the TAlign values, because the index is cast to the
        // enum.
        const QStringList aligns = {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient"};
        for (int i = 0; i < panels.size(); ++i)
            panels[i]->setAlign(TControl::TAlign(aligns.indexOf(controls[i].section(' ', 0, 0))));
    }
    AlignControls(&parent);
    for (int i = 0; i < panels.size(); ++i)
        QCOMPARE(geometry(panels[i]), placed[i]);
}

PELLORY_TEST_MAIN(AlignmentTest)
#include "tst_alignment.moc"
