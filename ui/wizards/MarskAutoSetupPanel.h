#pragma once
// The page base of the MARSK auto-setup wizard and what its pages share: a picture drawn
// stretched over the whole page with a title and an optional subtitle at the top, the body
// texts, the choice buttons and the bulleted description columns.

#include "app/toolkit/Label.h"
#include "app/toolkit/TextButton.h"
#include "ui/wizards/WizardFrame.h"

#include <functional>
#include <memory>
#include <vector>

namespace varnel::component::marsk
{
class AutoSetupBaseComponent;

class AutoSetupPanel : public WizardPanel
{
public:
    // The texts come translated. A page made without a frame navigates nowhere.
    AutoSetupPanel(AutoSetupBaseComponent* baseComponent, MultiRes background, const juce::String& title,
                   const juce::String& subtitle);
    ~AutoSetupPanel() override;

    // The frame's navigation; nothing without a frame.
    void goTo(int index);
    void next();

    // The frame's advanced flag (a flag of the page's own without a frame).
    bool& advancedFlag();
    AutoSetupBaseComponent* getBaseComponent() const noexcept { return baseComponent; }

private:
    AutoSetupBaseComponent* baseComponent;
    bool ownAdvancedFlag = false;
};

// A body text: unbound label, the translated text, regular 17, top-left unless given.
std::unique_ptr<Label> bodyText(const juce::String& text, const juce::Font& font,
                                juce::Justification justification = juce::Justification::topLeft);
std::unique_ptr<Label> bodyText(const juce::String& text);

// A choice button: style "action", the translated caption in bold 15, the handler on click.
std::unique_ptr<VarnelTextButton> choiceButton(const char* caption, std::function<void()> onClick);

// Lines of description under a picture column: each a bullet and a text, or a text alone in
// the text column, one every 20 pixels, each label sized to its text.
class DescriptionColumn
{
public:
    struct Line
    {
        const char* text; // untranslated
        bool bulleted;
    };

    static constexpr int lineStep = 20;

    // Makes the labels (bullet before text) and adds them to the page.
    DescriptionColumn(juce::Component& page, std::initializer_list<Line> lines);

    // The first line at y; bullets at bulletX, texts at textX.
    void place(int y, int bulletX, int textX);

    const std::vector<std::unique_ptr<Label>>& getBullets() const noexcept { return bullets; }
    const std::vector<std::unique_ptr<Label>>& getTexts() const noexcept { return texts; }

private:
    std::vector<Line> lines;
    std::vector<std::unique_ptr<Label>> bullets; // one per bulleted line
    std::vector<std::unique_ptr<Label>> texts;   // one per line
};

// The strip just above the frame's message bar that the pages' warnings take: the whole page
// width, 47 pixels high (y 522 at full size).
juce::Rectangle<int> warningStrip(int pageWidth, int pageHeight);
} // namespace varnel::component::marsk
