/*
 * A vertical fader drawn from track, filled-track and thumb images, with an optional partner fader
 * that it drags along while a link button is on. Paths 0, 1 and 2 are read as its own value, the
 * partner's value and the link flag. refresh keeps linkOffset, the partner's value minus its own,
 * up to date while unlinked, when the link flag changes and while a preset is applied. A notified
 * change then moves the partner to this value plus the offset. A path added by addDisablingPath
 * disables the fader while its flag is set.
 */
#include "app/toolkit/VertSlider.h"

#include "app/toolkit/LayoutHelpers.h"

namespace varnel::component
{
namespace
{
constexpr std::size_t ownValue = 0;
constexpr std::size_t partnerValue = 1;
constexpr std::size_t linkFlag = 2;
} // namespace

VertSlider::VertSlider(ref::PropertyPathList paths, double minimum, double maximum, ImageButtonPictures track,
                       ImageButtonPictures filledTrack, ThumbImages thumbs, VertSlider* partnerFader,
                       juce::Button* link, const bool* applyingPreset)
    : Slider(std::move(paths)), presetFlag(applyingPreset), trackImage(std::move(track.first)),
      disabledTrackImage(std::move(track.second)), filledTrackImage(std::move(filledTrack.first)),
      thumbImage(std::move(thumbs.thumb)), pressedThumbImage(std::move(thumbs.pressed)),
      disabledThumbImage(std::move(thumbs.disabled))
{
    setTextBoxStyle(juce::Slider::NoTextBox, false, 0, 0);
    setSliderStyle(juce::Slider::LinearVertical);
    setRange(minimum, maximum, 0.0);
    setValue(minimum, juce::dontSendNotification);
    // Only now: a partner built after this fader does not exist yet.
    partner = partnerFader;
    linkButton = link;
}

void VertSlider::addDisablingPath(ref::PropertyPath path)
{
    // With no paths yet, an empty path takes index 0, so the disabling path never lands on the
    // own-value index.
    if (getPaths().empty())
        addPath(ref::PropertyPath());
    // The index that updateEnabledFromProperty matches against; the inversion makes a set flag
    // disable the fader.
    enableIndex = static_cast<int>(addPath(std::move(path)));
    enableInversion = true;
}

void VertSlider::refresh(juce::Value& value)
{
    // The offset is tracked only when a preset flag, a partner and a link button are all given and
    // at least three paths exist.
    if (presetFlag != nullptr && partner != nullptr && linkButton != nullptr && getPaths().size() >= 3)
    {
        const int index = indexOf(value);
        const bool linkChanged = index == static_cast<int>(linkFlag);
        const bool valueChangedWhileUnlinked =
            (index == static_cast<int>(ownValue) || index == static_cast<int>(partnerValue)) && !valueAsBool(linkFlag);
        // While a preset is applied both faders receive their own values, so
        // the distance is re-taken and the partner is not dragged away.
        if (linkChanged || valueChangedWhileUnlinked || *presetFlag)
            linkOffset = valueAsDouble(partnerValue) - valueAsDouble(ownValue);
    }
    // Every bound value also passes the enable check, whatever its index.
    updateEnabledFromProperty(value);
}

void VertSlider::updateEnabledFromProperty(juce::Value& value)
{
    const int index = indexOf(value);
    if (index >= 0 && index == enableIndex)
    {
        const bool flag = static_cast<bool>(value.getValue());
        setEnabled(enableInversion ? !flag : flag);
    }
}

void VertSlider::valueChanged()
{
    // The leaf is written first, as in the base slider.
    Slider::valueChanged();
    // The partner's echo of a move this fader made it do: following it back
    // would drag this fader away from a value the partner had to clip.
    const bool echo = awaitingFollow && juce::approximatelyEqual(getValue(), followedValue);
    // The flag is cleared on every change, so only the first change after this fader moved the
    // partner can count as its echo.
    awaitingFollow = false;
    if (echo || partner == nullptr || linkButton == nullptr || !linkButton->getToggleState())
        return;
    // Clipped to this fader's range: a value of -10 with an offset of 4 gives -6.
    const double target = juce::jlimit(getMinimum(), getMaximum(), getValue() + linkOffset);
    // When the partner already sits at the target, it is not moved and no echo is awaited.
    if (!juce::approximatelyEqual(partner->getValue(), target))
    {
        partner->awaitingFollow = true;
        // The value the partner will actually take after clipping to its own range, which its
        // valueChanged compares against.
        partner->followedValue = juce::jlimit(partner->getMinimum(), partner->getMaximum(), target);
        // The partner's value changes at once; its valueChanged runs later, from the message loop.
        partner->setValue(target, juce::sendNotificationAsync);
    }
}

std::optional<double> VertSlider::proportion() const
{
    return proportionInRange(getValue(), getMinimum(), getMaximum());
}

int VertSlider::centreLine() const
{
    const int thumbH = thumbImage.getHeight();
    // Thumb centre from the top: height 200 and thumb 20 at share 0.5 give 200 - 90 - 10 = 100; at
    // share 0, or with no proportion, the centre sits 10 above the bottom.
    return getHeight() - juce::roundToInt((getHeight() - thumbH) * proportion().value_or(0.0)) - (thumbH - thumbH / 2);
}

int VertSlider::thumbTop() const
{
    return centreLine() - thumbImage.getHeight() / 2;
}

void VertSlider::mouseDown(const juce::MouseEvent& event)
{
    juce::Slider::mouseDown(event);
    // A Ctrl-click on the thumb sets the value to 0, after the framework has handled the press.
    if (!juce::ModifierKeys::currentModifiers.isCtrlDown())
        return;

    const auto share = proportion();
    if (!share)
        return;
    const int thumbH = thumbImage.getHeight();
    // The thumb's bottom edge, measured as in centreLine: height 200, thumb 20 and share 0.5 give
    // 110, so a y between 90 and 110 hits the thumb.
    const double thumbBottom = getHeight() - juce::roundToInt((getHeight() - thumbH) * *share);
    const auto p = event.position;
    if (p.x > 0.0f && p.x < static_cast<float>(getWidth()) && p.y > thumbBottom - thumbH && p.y < thumbBottom)
        setValue(0.0, juce::sendNotificationAsync);
}

void VertSlider::paint(juce::Graphics& g)
{
    // A value that is not a number, or an empty range, has no place on the track.
    const auto share = proportion();
    if (!share)
        return;
    const float scale = physicalPixelScale(g);
    const bool enabled = isEnabled();
    const int width = getWidth();
    const int height = getHeight();
    const int trackW = trackImage.getWidth();
    const int trackX = (width - trackW) / 2;
    const int thumbH = thumbImage.getHeight();
    const int yc = centreLine();
    const auto trackArea = snapToPhysicalPixels(
        {static_cast<float>(trackX), 0.0f, static_cast<float>(trackW), static_cast<float>(height)}, scale);

    if (enabled)
    {
        {
            juce::Graphics::ScopedSaveState state(g);
            // The plain track is drawn above the thumb centre and the filled track below it; both
            // cover the same area and are cut at yc.
            g.reduceClipRegion(0, 0, width, yc);
            trackImage.draw(g, scale, trackArea, MultiRes::stretchToFit);
        }
        // At share 0 there is no filled part to draw.
        if (*share > 0.0)
        {
            juce::Graphics::ScopedSaveState state(g);
            g.reduceClipRegion(0, yc, width, height - yc);
            filledTrackImage.draw(g, scale, trackArea, MultiRes::stretchToFit);
        }
    }
    else
    {
        // A disabled fader without a disabled track image shows the normal track, unfilled.
        const auto& image = disabledTrackImage.isEmpty() ? trackImage : disabledTrackImage;
        image.draw(g, scale, trackArea, MultiRes::stretchToFit);
    }

    // The disabled thumb takes priority over the pressed one; each falls back to the normal thumb
    // when its image is empty.
    const MultiRes* thumb = &thumbImage;
    if (!enabled && !disabledThumbImage.isEmpty())
        thumb = &disabledThumbImage;
    else if (isMouseButtonDown() && !pressedThumbImage.isEmpty())
        thumb = &pressedThumbImage;
    // The thumb is drawn centred on yc across the full width, at its own logical size.
    thumb->draw(g, scale, juce::Rectangle<int>(0, yc - thumbH / 2, width, thumbH).toFloat(),
                MultiRes::logicalSizeCentred);
}
} // namespace varnel::component
