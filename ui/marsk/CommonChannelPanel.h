#pragma once
// The strip of one stereo source of the MARSK page that feeds both master mixes without being an
// analogue input: the aux input, the mobile input and the four playback pairs (Main/AuxIn,
// Main/MobileIn, Main/Out12 ... Main/Out78). It shows the editable name, the stereo level meter,
// the channel's faders in Mix A and Mix B with their send buttons and link, and the ducker's
// on/off switch with the "Ducker" button that opens the channel's ducker editor.
//
// For the aux and mobile inputs the page adds a connection overlay: while the input is not
// connected, a picture of the plug and a caption take the place of the strip's controls.

#include "app/Tooltips.h"
#include "app/toolkit/Button.h"
#include "app/toolkit/DeviceRoot.h"
#include "app/toolkit/Meter.h"
#include "app/toolkit/NamedPanel.h"
#include "app/toolkit/VertSlider.h"
#include "model/ListeningPropertyBinder.h"
#include "ui/marsk/StripButtons.h"
#include "app/toolkit/WindowSlot.h"
#include "ui/plugins/PluginWindows.h"

#include <memory>
#include <span>
#include <vector>

namespace varnel::component::marsk
{
// The strip's widgets in the order they are declared.
enum class CommonWidget
{
    leftMeter,
    rightMeter,
    divider,
    mixAFader,
    mixBFader,
    levelScale,
    mixAButton,
    mixBButton,
    linkButton,
    duckerSwitch,
    duckerButton,
};

class CommonChannelPanel : public NamedPanel, public ref::ListeningPropertyBinder
{
public:
    static constexpr int width = 170;
    static constexpr int narrowWidth = 157;
    static constexpr int height = 288;

    // section: the strip's tooltip block, its first number the base (1300 aux in, 1310 mobile in,
    // 1320 ... 1350 the playback pairs); identityPath: the channel's group below the page
    // ("AuxIn", ...); narrowBackground: the 157-pixel plate of the aux and mobile strips;
    // channelNumber: 1 to 6 (aux in, mobile in, Out 1/2 ... Out 7/8), handed to the ducker editor.
    CommonChannelPanel(tooltips::TooltipKey section, ref::PropertyPath identityPath, const juce::String& defaultName,
                       bool narrowBackground, DeviceRoot* page, int channelNumber);
    // Deletes the ducker window still open.
    ~CommonChannelPanel() override;

    // Adds (or replaces) the connection overlay: the picture and a caption with the text, shown
    // in place of the controls while the value at the path is not 1. A relative path is taken
    // below the strip's group, an absolute one as it is. Call it before the page binds the strip.
    void addConnectionOverlay(ref::PropertyPath path, MultiRes picture, const juce::String& text);
    // The overlay caption's text; nothing without an overlay.
    void setOverlayText(const juce::String& text);
    // Shows the controls when the value is 1, else the overlay (the name always shows).
    void showConnected(int value);

    void refresh(juce::Value& value) override;
    void resized() override;

    // Where a widget lies in a strip of the given size.
    static juce::Rectangle<int> boundsOf(CommonWidget which, int stripWidth, int stripHeight);
    // The overlay's picture and caption in a strip of the given size.
    static juce::Rectangle<int> overlayBounds(int stripWidth, int stripHeight);

    // The "Ducker" button's click handler.
    void openDuckerWindow();

    juce::Component& widget(CommonWidget which);
    Button& button(CommonWidget which);       // throws std::logic_error for a widget that is no button
    VertSlider& getFader(CommonWidget which); // mixAFader or mixBFader
    Meter& getMeter(CommonWidget which);      // leftMeter or rightMeter
    Picture* getOverlayPicture() const noexcept { return overlayPicture.get(); }
    juce::Label* getOverlayLabel() const noexcept { return overlayLabel.get(); }
    DuckerPluginWindow* getDuckerWindow() const noexcept { return duckerWindow.getComponent(); }
    int getChannelNumber() const noexcept { return channelNumber; }

    static std::span<const StripButtonRow> buttonRows();

protected:
    void valueChanged(juce::Value& value) override { refresh(value); }

private:
    DeviceRootReferrer page;
    tooltips::TooltipKey section;
    std::vector<std::unique_ptr<Button>> buttons; // by buttonRows()
    Meter leftMeter;
    Meter rightMeter;
    Picture divider;
    VertSlider mixAFader;
    VertSlider mixBFader;
    Picture levelScale;
    std::unique_ptr<Picture> overlayPicture;
    std::unique_ptr<juce::Label> overlayLabel;
    int overlayIndex = -1;
    int connectedValue = 0;
    WindowSlot<DuckerPluginWindow> duckerWindow; // closes first when the strip goes
    int channelNumber;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CommonChannelPanel)
};
} // namespace varnel::component::marsk

namespace varnel::component
{
using marsk::CommonChannelPanel;
}
