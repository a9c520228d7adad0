/*
 * Builds the shared editor frame. The constructor creates the header widgets and the preset store,
 * adds them as children, and sizes the frame to its default. resized lays the header out left to
 * right at fixed offsets and places the status bar along the bottom. groupPathBelow lets derived
 * editors compute the absolute path of their group below the opening channel.
 */
#include "ui/plugins/PluginBaseComponent.h"

#include "app/toolkit/Fonts.h"
#include "app/toolkit/Palette.h"
#include "ui/plugins/PluginImages.h"

namespace varnel::component
{
namespace
{
// The selector edits the page's tree; an editor always has a page.
tree::ParameterTree& treeOf(DeviceRoot* page)
{
    // The assertion is checked only in debug builds; a null page would be dereferenced in release.
    jassert(page != nullptr);
    return page->getParameterTree();
}

juce::Colour basePaletteColour(int id)
{
    // Reads the default look-and-feel rather than the component's own, since the component has no
    // parent yet during construction.
    return juce::LookAndFeel::getDefaultLookAndFeel().findColour(id);
}

// Header row metrics in pixels: gaps before each widget and their widths.
constexpr int titleGap = 8;
constexpr int titleWidth = 180;
constexpr int presetLabelGap = 56;
constexpr int presetLabelWidth = 56;
constexpr int selectorWidth = 237;
constexpr int powerButtonX = 38;
} // namespace

// The selector is constructed from store, so store must stay declared before selector in the
// class.
PluginBaseComponent::PluginBaseComponent(ref::PropertyPath identityPath, ref::Identity* channel, DeviceRoot* page,
                                         ref::PropertyPath powerPath, const juce::String& titleText,
                                         PresetStoreSetup storeSetup, MultiRes background)
    : Picture(std::move(background), true, MultiRes::stretchToFit), ref::Identity(
                                                                        ref::PropertyPathList(std::move(identityPath)),
                                                                        channel),
      DeviceRootReferrer(page),
      powerButton(tooltips::noTooltip, ref::PropertyPathList(std::move(powerPath)), pluginImages::powerButton(), true,
                  false, {}, {palette::standardText, palette::transparent, palette::transparent, palette::transparent},
                  regularFont(12.0f), 0),
      title({}, titleText),
      store(std::move(storeSetup.scope), std::move(storeSetup.subFolder), std::move(storeSetup.path)),
      presetLabel({}, juce::translate("Preset:")), selector(store, treeOf(page)), statusLine({})
{
    title.setJustificationType(juce::Justification::centred);
    title.setBorderSize({1, 1, 1, 1});
    title.setColour(juce::Label::outlineColourId, basePaletteColour(palette::windowBackground));
    title.setFont(regularFont(15.0f));

    presetLabel.setFont(regularFont(15.0f));
    presetLabel.setColour(juce::Label::textColourId, basePaletteColour(palette::standardText));

    setOpaque(true);
    for (juce::Component* child :
         std::initializer_list<juce::Component*>{&powerButton, &title, &presetLabel, &selector, &statusLine})
        addAndMakeVisible(child);
    // Sets the default 945 x 593 size, which triggers a first resized().
    setSize(defaultWidth, defaultHeight);
}

PluginBaseComponent::~PluginBaseComponent() = default;

ref::PropertyPath PluginBaseComponent::groupPathBelow(const ref::Identity* channel, const juce::Identifier& group)
{
    const ref::PropertyPath own(group);
    // Example: channel at path …/Channel3 with group Compressor gives …/Channel3/Compressor.
    return channel != nullptr ? ref::PropertyPath::join(channel->getAbsolutePath(), own) : own;
}

void PluginBaseComponent::paint(juce::Graphics& g)
{
    if (!getImage().isEmpty())
        Picture::paint(g);
    else
        g.fillAll(findColour(palette::panelBackground));
}

void PluginBaseComponent::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    const auto& images = powerButton.getImages().defaultImage;
    const int bw = images.getWidth();
    const int bh = images.getHeight();
    // Centres the power button's height in the header. Example: h 593 and bh 25 give y = (54 - 25)
    // / 2 = 14. Every header widget uses that top and height.
    const int y = (juce::jmin(h, headerHeight) - bh) / 2;

    // Each header widget takes what the row still has, from the left.
    int x = juce::jmin(w, powerButtonX);
    // Each width is clipped to the space left. On a narrow frame, later widgets shrink to zero
    // width instead of overflowing.
    auto place = [&](juce::Component& widget, int gap, int width) {
        x = juce::jmin(w, x + gap);
        const int taken = juce::jmin(w - x, width);
        widget.setBounds(x, y, taken, bh);
        x += taken;
    };
    // At default width with a 25 px button: power 38–63, title 71–251, label 307–363, selector
    // 363–600.
    place(powerButton, 0, bw);
    place(title, titleGap, titleWidth);
    place(presetLabel, presetLabelGap, presetLabelWidth);
    place(selector, 0, selectorWidth);

    // Clipped so a frame shorter than 24 px gives the status line the whole height.
    const int status = juce::jmin(h, statusHeight);
    statusLine.setBounds(0, h - status, w, status);
}
} // namespace varnel::component
