#pragma once
// The strip of one stereo output of the MARSK page: the three loopback channels and the hardware
// outputs speakers, headphone 1, headphone 2 and mobile out (Main/Loopback ... Main/MobileOut).
// It shows the output's icon instead of a name, the combo box of the output's source, the stereo
// level meter with its scale, the volume fader and, for the hardware outputs, a "MUTE" button.
//
// For mobile out the page adds a connection overlay: while the device reports no mobile
// connection a picture of the cable takes the place of the controls.

#include "app/Tooltips.h"
#include "app/toolkit/Button.h"
#include "app/toolkit/ComboBox.h"
#include "app/toolkit/Meter.h"
#include "app/toolkit/NamedPanel.h"
#include "app/toolkit/VertSlider.h"
#include "model/ListeningPropertyBinder.h"

#include <memory>

namespace varnel::component::marsk
{
// The strip's widgets in the order they are declared.
enum class OutputWidget
{
    leftMeter,
    rightMeter,
    levelScale,
    divider,
    volumeFader,
    sourceBox,
    muteButton,
};

class OutputChannelPanel : public NamedPanel, public ref::ListeningPropertyBinder
{
public:
    static constexpr int width = 102;
    static constexpr int height = 288;

    // section: the strip's tooltip block, its first number the base (1380 Loopback, 1400
    // Loopback2, 1410 Loopback3, 1420 Speakers, 1430 Headphone1, 1440 Headphone2, 1450
    // MobileOut); identityPath: the output's group below the page; icon: the output's picture
    // (stripImages::outputIcon); withMute: the hardware outputs' MUTE button.
    OutputChannelPanel(tooltips::TooltipKey section, ref::PropertyPath identityPath, MultiRes icon, bool withMute);

    // Adds (or replaces) the connection overlay: the picture, shown in place of the controls
    // while the value at the path is not 1. Call it before the page binds the strip.
    void addConnectionOverlay(ref::PropertyPath path, MultiRes picture);
    // Shows the controls when the value is 1, else the overlay (the icon always shows).
    void showConnected(int value);

    void refresh(juce::Value& value) override;
    void resized() override;

    // Where a widget lies in a strip of the given size.
    static juce::Rectangle<int> boundsOf(OutputWidget which, int stripWidth, int stripHeight);
    static juce::Rectangle<int> overlayBounds(int stripWidth, int stripHeight);

    // Null for the MUTE button of a loopback strip.
    juce::Component* widget(OutputWidget which);
    Meter& getMeter(OutputWidget which); // leftMeter or rightMeter
    VertSlider& getVolumeFader() noexcept { return volumeFader; }
    ComboBox& getSourceBox() noexcept { return sourceBox; }
    Button* getMuteButton() const noexcept { return muteButton.get(); }
    Picture* getOverlayPicture() const noexcept { return overlayPicture.get(); }

protected:
    void valueChanged(juce::Value& value) override { refresh(value); }

private:
    tooltips::TooltipKey section;
    Meter leftMeter;
    Meter rightMeter;
    Picture levelScale;
    Picture divider;
    VertSlider volumeFader;
    ComboBox sourceBox;
    std::unique_ptr<Button> muteButton;
    std::unique_ptr<Picture> overlayPicture;
    int overlayIndex = -1;
    int connectedValue = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(OutputChannelPanel)
};
} // namespace varnel::component::marsk
