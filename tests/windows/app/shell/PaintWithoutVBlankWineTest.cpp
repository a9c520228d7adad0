// Windows on a display that sends no vertical blanks (Wine's) are painted again after a
// repaint while PaintWithoutVBlank runs; without it the framework would wait for a blank that
// never comes.
#include "app/shell/PaintWithoutVBlank.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using varnel::testing::pumpUntil;

class CountingWindow final : public juce::Component
{
public:
    CountingWindow()
    {
        setBounds(100, 100, 240, 120);
        addToDesktop(juce::ComponentPeer::windowHasTitleBar);
        setVisible(true);
    }

    void paint(juce::Graphics& g) override
    {
        ++paints;
        g.fillAll(juce::Colours::darkgrey);
    }

    int paints = 0;
};

// Repaints the window and waits for the paint, a few times over.
void expectRepaintsReachTheScreen(CountingWindow& window)
{
    ASSERT_TRUE(pumpUntil([&] { return window.paints > 0; })) << "the first paint, as the window shows";
    for (int i = 0; i < 3; ++i)
    {
        const int before = window.paints;
        window.repaint();
        EXPECT_TRUE(pumpUntil([&] { return window.paints > before; })) << "repaint " << i;
    }
}

TEST(PaintWithoutVBlank, AWindowIsPaintedAgainAfterItsRepaints)
{
    varnel::PaintWithoutVBlank painter;
    CountingWindow window;
    expectRepaintsReachTheScreen(window);
}

TEST(PaintWithoutVBlank, WindowsThatComeAndGoArePaintedToo)
{
    varnel::PaintWithoutVBlank painter;
    auto first = std::make_unique<CountingWindow>();
    expectRepaintsReachTheScreen(*first);
    first.reset(); // the painter forgets its window on its next tick
    CountingWindow second;
    expectRepaintsReachTheScreen(second);
}
} // namespace
