/*
 * Computes the editors' panel geometry. Two helpers size and centre a label on its text and lay
 * four caption-and-knob columns across a panel. MeterBlock centres a meter block in a panel and
 * positions the scales beside it. DynamicsLayout splits a dynamics editor into header, meters,
 * knob area and a fixed graph rectangle. Results are plain rectangles that callers apply to their
 * widgets.
 */
#include "ui/plugins/PluginLayout.h"

#include "app/toolkit/Knob.h"
#include "app/toolkit/LayoutHelpers.h"

#include <cmath>

namespace varnel::component
{
juce::Rectangle<int> centreLabelOnText(juce::Label& label, juce::Rectangle<int> area)
{
    const auto font = label.getFont();
    const auto border = label.getBorderSize();
    // Rounded up so the text is never clipped. The label's border is added on both sides.
    const int width = static_cast<int>(std::ceil(font.getStringWidthFloat(label.getText()))) + border.getLeftAndRight();
    const int height = static_cast<int>(std::ceil(font.getHeight())) + border.getTopAndBottom();
    // Centred horizontally and top-aligned. Text wider than the area gives a negative offset, so
    // the label extends past both edges.
    const juce::Rectangle<int> bounds(area.getX() + (area.getWidth() - width) / 2, area.getY(), width, height);
    label.setBounds(bounds);
    return bounds;
}

void layoutKnobColumns(juce::Rectangle<int> panel, const std::array<juce::Label*, 4>& captions,
                       const std::array<Knob*, 4>& knobs)
{
    const int w = panel.getWidth();
    const int h = panel.getHeight();
    // Every knob is placed using the first knob's face size.
    const int kw = knobs[0]->getFace().getWidth();
    const int kh = knobs[0]->getFace().getHeight();

    const int leftMargin = juce::jmin(w, 90);
    const int rightMargin = juce::jmin(w - leftMargin, 70);
    int remaining = w - leftMargin - rightMargin;
    // Example: panel width 700 and kw 112 leave 540 px, so gap = (540 - 448) / 3 = 30. Columns
    // then start at 90, 232, 374 and 516.
    const int gap = (remaining - 4 * kw) / 3;
    const int captionHeight = juce::jmin(h, 20);

    int x = leftMargin;
    for (std::size_t column = 0; column < knobs.size(); ++column)
    {
        if (column > 0)
        {
            // A negative gap from a narrow panel is clamped to 0, and never exceeds what is left.
            const int step = juce::jlimit(0, remaining, gap);
            x += step;
            remaining -= step;
        }
        const int columnWidth = juce::jmin(remaining, kw);
        fitLabelHeight(*captions[column], {x, 0, columnWidth, 0});
        // The knob is centred in its column and vertically in the space below the caption strip.
        knobs[column]->setBounds(x + (columnWidth - kw) / 2, captionHeight + (h - kh - captionHeight) / 2, kw, kh);
        x += columnWidth;
        remaining -= columnWidth;
    }
}

MeterBlock::MeterBlock(juce::Rectangle<int> panel)
{
    const int w = panel.getWidth();
    const int h = panel.getHeight();
    captionTop = juce::jmin(h, 20);
    // Example: h 593 gives caption 20, block 340 and bottom area 140, starting at y 453.
    const int block = juce::jmin(h - captionTop, 340);
    x0 = (w - width) / 2;
    y0 = captionTop + (block - meterHeight) / 2;
    const int bottom = juce::jmin(h - captionTop - block, 140);
    bottomArea = {0, h - bottom, w, bottom};
}

juce::Rectangle<int> MeterBlock::leftScale(juce::Point<int> size) const
{
    // The scales sit at fixed offsets 17 and 100 from the block's left edge, centred on the
    // meter's height.
    return {x0 + 17, y0 + (meterHeight - size.y) / 2, size.x, size.y};
}

juce::Rectangle<int> MeterBlock::rightScale(juce::Point<int> size) const
{
    return {x0 + 100 - size.x, y0 + (meterHeight - size.y) / 2, size.x, size.y};
}

DynamicsLayout::DynamicsLayout(int w, int h)
{
    // Matches the editor frame's 54 px header and 24 px status line. Example: h 593 leaves a = 515
    // between them.
    const int top = juce::jmin(h, 54);
    const int bottom = juce::jmin(h - top, 24);
    const int a = h - top - bottom;
    const int left = juce::jmin(w, metersLeft);
    const int upper = juce::jmin(a, upperHeight);
    meters = {left, top, w - left, a};
    knobs = {0, top + upper, left, a - upper};
    // Fixed rectangle, independent of w and h.
    graph = {92, top + 37, 588, 315};
}
} // namespace varnel::component
