/*
 * An image button bound to properties. Its toggle state mirrors the first bound property,
 * optionally inverted, and a click writes the toggle state back to it. Painting picks one image
 * and one text colour from the on, hover and press states. When an image or colour slot is empty,
 * it falls back to a simpler state. A disabled button is drawn at half opacity. Tooltips are shown
 * on mouse enter and cleared on exit, by key.
 */
#include "app/toolkit/Button.h"

#include "app/toolkit/LayoutHelpers.h"

namespace varnel::component
{
namespace
{
// A text colour slot holding this id counts as empty and is passed over.
constexpr palette::ColourId noColourId = palette::transparent;
// A disabled button is drawn at this strength, as the look-and-feel draws its disabled text buttons.
constexpr float disabledOpacity = 0.5f;

enum TextColourSlot
{
    normalSlot = 0,
    downSlot = 1,
    hoverSlot = 2,
    onSlot = 3
};
} // namespace

Button::Button(tooltips::TooltipKey key, ref::PropertyPathList paths, ButtonImageSet imageSet, bool toggleable,
               bool invert, const juce::String& buttonText, std::array<palette::ColourId, 4> colourIds,
               const juce::Font& textFont, int inset)
    : juce::Button(juce::String()), ref::ListeningPropertyBinder(std::move(paths)), tooltipKey(key),
      images(std::move(imageSet)), text(buttonText), textColourIds(colourIds), font(textFont), textInset(inset),
      inverted(invert)
{
    setClickingTogglesState(toggleable);
    setToggleable(toggleable);
}

Button::Button(Spec spec)
    : Button(spec.key, std::move(spec.paths), std::move(spec.images), spec.toggleable, spec.inverted, spec.text,
             spec.textColourIds, spec.font, spec.textInset)
{
}

void Button::refresh(juce::Value& value)
{
    // Only the first bound property drives the toggle; changes of other bound values are ignored.
    if (indexOf(value) != 0)
        return;
    // With inverted set, a true property shows the button off: true != true gives false.
    const bool shown = static_cast<bool>(value.getValue()) != inverted;
    // Without a notification, clicked is not called, so mirroring the property does not write it
    // back.
    if (shown != getToggleState())
        setToggleState(shown, juce::dontSendNotification);
}

void Button::clicked()
{
    const auto& bound = getBoundProperties();
    if (bound.empty() || bound.front() == nullptr)
        return;
    // Undoes the inversion so the property gets the logical value, and writes only when
    // valueAsBool(0) differs.
    const bool written = getToggleState() != inverted;
    if (written != valueAsBool(0))
        bound.front()->getValue().setValue(written);
}

void Button::mouseEnter(const juce::MouseEvent& event)
{
    tooltips::showTooltip(this, tooltipKey);
    juce::Button::mouseEnter(event);
}

void Button::mouseExit(const juce::MouseEvent& event)
{
    tooltips::clearTooltip(this, tooltipKey);
    juce::Button::mouseExit(event);
}

void Button::placeCentred(juce::Rectangle<int> area)
{
    const int w = images.defaultImage.getWidth();
    const int h = images.defaultImage.getHeight();
    // Sized to the default image and centred, with odd leftovers rounding toward the top-left. A
    // 40x20 image in a 100x50 area at (10, 10) lands at (40, 25).
    setBounds((area.getWidth() - w) / 2 + area.getX(), (area.getHeight() - h) / 2 + area.getY(), w, h);
}

const MultiRes& Button::imageFor(bool highlighted, bool down) const
{
    const bool on = getToggleState();
    // Pressed wins while the mouse is down, and also stands in for a missing active image when on.
    // Each step falls back to the next when its image is empty.
    if (((on && images.active.isEmpty()) || down) && !images.pressed.isEmpty())
        return images.pressed;
    if (on && !images.active.isEmpty())
        return images.active;
    if (highlighted && !images.hover.isEmpty())
        return images.hover;
    return images.defaultImage;
}

palette::ColourId Button::textColourIdFor(bool highlighted, bool down) const
{
    const bool on = getToggleState();
    const auto id = [this](TextColourSlot slot) { return textColourIds[static_cast<std::size_t>(slot)]; };
    // Mirrors imageFor: the down colour serves while pressed, and also when on without an on
    // colour. The normal slot is the last fallback, even when it holds noColourId.
    if ((down || (on && id(onSlot) == noColourId)) && id(downSlot) != noColourId)
        return id(downSlot);
    if (on && id(onSlot) != noColourId)
        return id(onSlot);
    if (highlighted && id(hoverSlot) != noColourId)
        return id(hoverSlot);
    return id(normalSlot);
}

void Button::paintButton(juce::Graphics& g, bool highlighted, bool down)
{
    if (isEnabled())
    {
        paintFace(g, highlighted, down);
        return;
    }
    // A click does nothing now: the button shows it.
    g.beginTransparencyLayer(disabledOpacity);
    paintFace(g, highlighted, down);
    g.endTransparencyLayer();
}

void Button::paintFace(juce::Graphics& g, bool highlighted, bool down)
{
    const float scale = physicalPixelScale(g);
    imageFor(highlighted, down)
        .draw(g, scale, snapToPhysicalPixels(getLocalBounds().toFloat(), scale), MultiRes::stretchToFit);

    if (text.isEmpty())
        return;

    // The inset is capped at the width so the text rectangle's width stays non-negative. A
    // positive inset left-aligns the text; zero centres it.
    const int x = juce::jmin(getWidth(), textInset);
    g.setColour(findColour(textColourIdFor(highlighted, down)));
    g.setFont(font);
    g.drawText(text, juce::Rectangle<int>(x, 0, getWidth() - x, getHeight()),
               textInset > 0 ? juce::Justification::centredLeft : juce::Justification::centred, false);
}
} // namespace varnel::component
