// The title bar and sizing border a frame draws itself where the display
// draws none: which sides a press on the border sizes, and what the title
// bar's buttons do. (Under a real compositor: tests/wayland.)
#include <gtest/gtest.h>

#include <QTest>

#include "platform/pm/frame_border.h"
#include "platform/pm/frame_window.h"
#include "platform/pm/title_bar.h"

namespace {

constexpr int BORDER = 4;
constexpr int CORNER = 20;
constexpr QSize FRAME{100, 80};

struct Press {
    const char* name;
    QPoint at;
    Qt::Edges edges;
};
void PrintTo(const Press& p, std::ostream* out)
{
    *out << p.name;
}

class SizingBorder : public ::testing::TestWithParam<Press> {};

// Each side sizes its own edge; within CORNER of a corner, along the
// border, both edges that meet there; inside the border nothing.
TEST_P(SizingBorder, SizesTheSidesItIsOn)
{
    EXPECT_EQ(pm_host::sizing_edges(FRAME, GetParam().at, BORDER, CORNER), GetParam().edges);
}

INSTANTIATE_TEST_SUITE_P(
    Presses, SizingBorder,
    ::testing::Values(Press{"Inside", {50, 40}, {}}, Press{"JustInside", {BORDER, BORDER + 30}, {}},
                      Press{"Left", {0, 40}, Qt::LeftEdge}, Press{"Right", {99, 40}, Qt::RightEdge},
                      Press{"Top", {50, 3}, Qt::TopEdge}, Press{"Bottom", {50, 79}, Qt::BottomEdge},
                      Press{"TopLeftAlongTheTop", {CORNER - 1, 0}, Qt::TopEdge | Qt::LeftEdge},
                      Press{"BottomLeftAlongTheLeft", {2, 80 - CORNER}, Qt::BottomEdge | Qt::LeftEdge},
                      Press{"TopRightPastTheCorner", {100 - CORNER - 1, 1}, Qt::TopEdge},
                      Press{"Outside", {100, 40}, {}}),
    [](const ::testing::TestParamInfo<Press>& info) { return std::string(info.param.name); });

// A frame with PM's title bar: maximise and minimise act when released
// over their button; the maximise button of a maximised frame restores it;
// a press that leaves its button does nothing.
TEST(OwnTitleBar, ButtonsMaximiseRestoreAndMinimise)
{
    pm_host::FrameWidget frame(FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER | FCF_MINBUTTON | FCF_MAXBUTTON, true);
    frame.setWindowTitle(QStringLiteral("QuickCam Monitor"));
    frame.set_parts(nullptr, nullptr);
    frame.resize(200, 150);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    pm_host::TitleBar* bar = frame.title_bar();
    ASSERT_NE(bar, nullptr);
    const int h = bar->height();
    const QPoint maximise(bar->width() - h / 2, h / 2);
    const QPoint minimise(bar->width() - h - h / 2, h / 2);

    QTest::mousePress(bar, Qt::LeftButton, {}, maximise);
    QTest::mouseRelease(bar, Qt::LeftButton, {}, minimise);
    EXPECT_FALSE(frame.isMaximized() || frame.isMinimized()) << "a press that left its button acted";
    QTest::mouseClick(bar, Qt::LeftButton, {}, maximise);
    EXPECT_TRUE(frame.isMaximized());
    QTest::mouseClick(bar, Qt::LeftButton, {}, maximise);
    EXPECT_FALSE(frame.isMaximized()) << "the maximise button of a maximised frame did not restore it";
    QTest::mouseClick(bar, Qt::LeftButton, {}, minimise);
    EXPECT_TRUE(frame.isMinimized());
}

}  // namespace
