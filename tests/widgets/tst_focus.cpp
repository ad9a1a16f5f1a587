// SPDX-License-Identifier: MIT
// The focus always shows: a ring at least 2 px wide around the focused
// control, at least 3:1 against the window around it (WCAG 2.2's focus
// appearance), in the classic style and in Fusion, light, dark and high
// contrast; in the error box too.
#include "Contrast.h"
#include "Dialogs.h"
#include "Unit1.h"
#include "support/Form1Fixture.h"
#include "support/OffscreenMain.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>

#include <memory>

class TestFocus : public Form1Fixture
{
    Q_OBJECT

private slots:
    void ringShows_data();
    void ringShows();
    void cleanup();

private:
    // The style under test, given to the window and its controls alone: the
    // application's stays as it started.
    std::unique_ptr<QStyle> FStyle;
};

void TestFocus::cleanup()
{
    Form1Fixture::cleanup();
    FStyle.reset();
    QApplication::setPalette(QPalette());
}

void TestFocus::ringShows_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<QPalette>("palette"); // the application's; empty: the one it has
    QTest::addColumn<QString>("control");  // the form's, or the error box's button

    for (const char *Style : {"Windows", "Fusion"})
        for (const auto &[Name, Palette] :
             {std::pair{"light", QPalette()},
              std::pair{"dark", QPalette(QColor(0x45, 0x45, 0x45), QColor(0x35, 0x35, 0x35))},
              std::pair{"high contrast", QPalette(Qt::white, Qt::white)},
              std::pair{"high contrast, dark", QPalette(Qt::black, Qt::black)}})
            for (const char *Control : {"Edit1", "Button1", "error box OK"})
                QTest::addRow("%s, %s, %s", Style, Name, Control) << Style << Palette << Control;
}

void TestFocus::ringShows()
{
    QFETCH(QString, style);
    QFETCH(QPalette, palette);
    QFETCH(QString, control);

    FStyle.reset(QStyleFactory::create(style));
    TErrorBox Box(Form1, "radix", "Not a number.");
    const bool InBox = control == "error box OK";
    QWidget *Window = InBox ? static_cast<QWidget *>(&Box) : Form1;
    Window->setStyle(FStyle.get());
    for (QWidget *Widget : Window->findChildren<QWidget *>())
        Widget->setStyle(FStyle.get());
    if (palette != QPalette()) {
        QApplication::setPalette(palette);
        QTRY_COMPARE(Form1->Label1->palette().color(QPalette::WindowText),
                     palette.color(QPalette::WindowText));
    }
    QWidget *Focused = InBox ? Box.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)
                             : Form1->findChild<QWidget *>(control);
    if (InBox) {
        Box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&Box));
        Box.activateWindow();
    }
    // Tabbed to from another control: the style, set after the window was
    // made, takes the ring away until the focus moves.
    Form1->Button3->setFocus(Qt::TabFocusReason);
    Focused->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), Focused);

    const QImage Shot = Window->grab().toImage();
    const QRect Bounds(Focused->mapTo(Window, QPoint(0, 0)), Focused->size());
    // Across the middle of each edge, outwards: the two pixels just outside
    // the control, against the window two pixels further out.
    const struct
    {
        QPoint From, Outwards;
    } Edges[] = {{{Bounds.left(), Bounds.center().y()}, {-1, 0}},
                 {{Bounds.right(), Bounds.center().y()}, {1, 0}},
                 {{Bounds.center().x(), Bounds.top()}, {0, -1}},
                 {{Bounds.center().x(), Bounds.bottom()}, {0, 1}}};
    for (const auto &Edge : Edges) {
        const QColor Around = Shot.pixelColor(Edge.From + 4 * Edge.Outwards);
        for (int Step = 1; Step <= 2; ++Step) {
            const QColor Ring = Shot.pixelColor(Edge.From + Step * Edge.Outwards);
            QVERIFY2(ContrastRatio(Ring, Around) >= 3.0,
                     qPrintable(QStringLiteral("%1 against %2 at %3 px out: %4:1")
                                    .arg(Ring.name(), Around.name())
                                    .arg(Step)
                                    .arg(ContrastRatio(Ring, Around), 0, 'f', 2)));
        }
    }
}

RADIX_OFFSCREEN_MAIN(TestFocus)

#include "tst_focus.moc"
