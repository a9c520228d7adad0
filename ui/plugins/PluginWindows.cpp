/*
 * Builds the four pop-up windows of the DSP editors. Each constructor hands PopupWindow a title
 * from pluginWindowTitle, a newly made editor for the same channel identity and page in a
 * std::unique_ptr, and true.
 */
#include "ui/plugins/PluginWindows.h"

#include "ui/plugins/DuckerComponent.h"
#include "ui/plugins/DynamicsComponents.h"
#include "ui/plugins/EqualizerComponent.h"

namespace varnel::component
{
// Only the kind goes through juce::translate; the channel name is appended as given, so
// "Equalizer" for "Ch 3" gives the translated word, " - ", then "Ch 3".
juce::String pluginWindowTitle(const char* kind, const juce::String& channelName)
{
    return juce::translate(kind) + " - " + channelName;
}

EqualizerPluginWindow::EqualizerPluginWindow(const juce::String& channelName, ref::Identity* channel, DeviceRoot* page)
    : PopupWindow(pluginWindowTitle("Equalizer", channelName), std::make_unique<EqualizerComponent>(channel, page),
                  true)
{
}

CompressorPluginWindow::CompressorPluginWindow(const juce::String& channelName, ref::Identity* channel,
                                               DeviceRoot* page)
    : PopupWindow(pluginWindowTitle("Compressor", channelName), std::make_unique<CompressorComponent>(channel, page),
                  true)
{
}

ExpanderPluginWindow::ExpanderPluginWindow(const juce::String& channelName, ref::Identity* channel, DeviceRoot* page)
    : PopupWindow(pluginWindowTitle("Expander", channelName), std::make_unique<ExpanderComponent>(channel, page), true)
{
}

// Only the ducker's editor also takes the channel number.
DuckerPluginWindow::DuckerPluginWindow(const juce::String& channelName, ref::Identity* channel, DeviceRoot* page,
                                       int channelNumber)
    : PopupWindow(pluginWindowTitle("Ducker", channelName),
                  std::make_unique<DuckerComponent>(channel, page, channelNumber), true)
{
}
} // namespace varnel::component
