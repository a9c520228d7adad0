/*
 * Implements the base of the wizard's pages and the builders they share. A panel passes navigation
 * and the advanced flag to its frame, and keeps a flag of its own when built without one. bodyText
 * and choiceButton make the labels and action buttons of the pages. DescriptionColumn adds one
 * label per line, plus a bullet label for bulleted lines, and places them one line step apart.
 * warningStrip gives the band above the message bar.
 */
#include "ui/wizards/MarskAutoSetupPanel.h"

#include "app/Glyphs.h"
#include "app/toolkit/Fonts.h"
#include "app/toolkit/LayoutHelpers.h"
#include "app/toolkit/Palette.h"
#include "ui/wizards/MarskAutoSetupFrame.h"

namespace varnel::component::marsk
{
namespace
{
constexpr int messageBarStrip = 24;
constexpr int warningHeight = 47;
} // namespace

AutoSetupPanel::AutoSetupPanel(AutoSetupBaseComponent* frame, MultiRes background, const juce::String& title,
                               const juce::String& subtitle)
    : WizardPanel(std::move(background), title, subtitle), baseComponent(frame)
{
    setHeadingColour(findColour(palette::standardText));
}

AutoSetupPanel::~AutoSetupPanel() = default;

void AutoSetupPanel::goTo(int index)
{
    // Without a frame, navigation does nothing.
    if (baseComponent != nullptr)
        baseComponent->goTo(index);
}

void AutoSetupPanel::next()
{
    if (baseComponent != nullptr)
        baseComponent->next();
}

bool& AutoSetupPanel::advancedFlag()
{
    // The returned reference lives as long as the frame, or as the panel when the panel uses its
    // own flag.
    return baseComponent != nullptr ? baseComponent->advancedFlag() : ownAdvancedFlag;
}

std::unique_ptr<Label> bodyText(const juce::String& text, const juce::Font& font, juce::Justification justification)
{
    // The label gets an empty path list and an empty name, so it shows only the given text.
    return std::make_unique<Label>(ref::PropertyPathList{}, juce::String(), text, justification.getFlags(), font);
}

std::unique_ptr<Label> bodyText(const juce::String& text)
{
    return bodyText(text, regularFont(17.0f));
}

std::unique_ptr<VarnelTextButton> choiceButton(const char* caption, std::function<void()> onClick)
{
    auto button =
        std::make_unique<VarnelTextButton>(VarnelTextButton::Style::action, juce::translate(caption), boldFont(15.0f));
    button->onClick = std::move(onClick);
    return button;
}

DescriptionColumn::DescriptionColumn(juce::Component& page, std::initializer_list<Line> columnLines)
    : lines(columnLines)
{
    // Only bulleted lines get a bullet, so bullets can be shorter than texts. place walks bullets
    // with a counter of its own.
    for (const auto& line : lines)
    {
        if (line.bulleted)
        {
            bullets.push_back(bodyText(glyphs::bullet));
            page.addAndMakeVisible(*bullets.back());
        }
        texts.push_back(bodyText(juce::translate(line.text)));
        page.addAndMakeVisible(*texts.back());
    }
}

void DescriptionColumn::place(int y, int bulletX, int textX)
{
    std::size_t bullet = 0;
    // Every line moves down by lineStep, bulleted or not.
    for (std::size_t i = 0; i < lines.size(); ++i, y += lineStep)
    {
        if (lines[i].bulleted)
            sizeLabelToText(*bullets[bullet++], {bulletX, y});
        sizeLabelToText(*texts[i], {textX, y});
    }
}

juce::Rectangle<int> warningStrip(int pageWidth, int pageHeight)
{
    // For a page of 593, above is 569 and the strip is y 522 to 569. For a page of 50, the strip
    // is y 0 to 26.
    const int above = pageHeight - juce::jmin(pageHeight, messageBarStrip);
    const int height = juce::jmin(above, warningHeight);
    return {0, above - height, pageWidth, height};
}
} // namespace varnel::component::marsk
