// SPDX-License-Identifier: MIT
// The focus always shows: a ring at least 2 px wide around the focused
// control, at least 3:1 against the window around it (WCAG 2.2's focus
// appearance), in the classic style and in Fusion, light and dark.
#include "Unit1.h"
#include "support/Form1Fixture.h"
#include "support/OffscreenMain.h"

#include <QStyle>
#include <QStyleFactory>
#include <QTest>

#include <algorithm>
#include <cmath>

namespace {
// WCAG's relative luminance, and the contrast ratio of two colours.
double Luminance(QColor Colour)
{
    const auto Linear = [](double C) {
        return C <= 0.03928 ? C / 12.92 : std::pow((C + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * Linear(Colour.redF()) + 0.7152 * Linear(Colour.greenF()) +
           0.0722 * Linear(Colour.blueF());
}

double Contrast(QColor A, QColor B)
{
    const double First = Luminance(A), Second = Luminance(B);
    return (std::max(First, Second) + 0.05) / (std::min(First, Second) + 0.05);
}
} // namespace

class TestFocus : public Form1Fixture
{
    Q_OBJECT

private slots:
    void ringShows_data();
    void ringShows();
    void cleanup();
};

void TestFocus::cleanup()
{
    Form1Fixture::cleanup();
    QApplication::setStyle(QStringLiteral("Windows"));
    QApplication::setPalette(QPalette());
}

void TestFocus::ringShows_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("control");

    for (const char *Style : {"Windows", "Fusion"})
        for (const bool Dark : {false, true})
            for (const char *Control : {"Edit1", "Button1"})
                QTest::addRow("%s, %s, %s", Style, Dark ? "dark" : "light", Control)
                    << Style << Dark << Control;
}

void TestFocus::ringShows()
{
    QFETCH(QString, style);
    QFETCH(bool, dark);
    QFETCH(QString, control);

    QApplication::setStyle(style);
    if (dark) {
        QApplication::setPalette(QPalette(QColor(0x45, 0x45, 0x45), QColor(0x35, 0x35, 0x35)));
        QTRY_VERIFY(Form1->palette().color(QPalette::Window).lightness() < 128);
    }
    QWidget *Focused = Form1->findChild<QWidget *>(control);
    // Tabbed to from another control: the style, set after the window was
    // made, takes the ring away until the focus moves.
    Form1->Button3->setFocus(Qt::TabFocusReason);
    Focused->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), Focused);

    const QImage Shot = Form1->grab().toImage();
    const QRect Bounds(Focused->mapTo(Form1, QPoint(0, 0)), Focused->size());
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
            QVERIFY2(Contrast(Ring, Around) >= 3.0,
                     qPrintable(QStringLiteral("%1 against %2 at %3 px out: %4:1")
                                    .arg(Ring.name(), Around.name())
                                    .arg(Step)
                                    .arg(Contrast(Ring, Around), 0, 'f', 2)));
        }
    }
}

RADIX_OFFSCREEN_MAIN(TestFocus)

#include "tst_focus.moc"
