#pragma once
// The pop-up windows of the DSP editors. A channel strip makes one with its
// channel name, its own identity and the page, keeps a SafePointer to it,
// brings it to the front instead of opening a second one, binds its content
// to the page's tree and deletes it when the strip itself goes. The window
// deletes itself (and its editor) when its close button is pressed.

#include "app/toolkit/DeviceRoot.h"
#include "app/toolkit/PopupWindow.h"
#include "model/Identity.h"

namespace varnel::component
{
class EqualizerPluginWindow : public PopupWindow
{
public:
    // Titled "Equalizer - <channel name>".
    EqualizerPluginWindow(const juce::String& channelName, ref::Identity* channel, DeviceRoot* page);
};

class CompressorPluginWindow : public PopupWindow
{
public:
    CompressorPluginWindow(const juce::String& channelName, ref::Identity* channel, DeviceRoot* page);
};

class ExpanderPluginWindow : public PopupWindow
{
public:
    ExpanderPluginWindow(const juce::String& channelName, ref::Identity* channel, DeviceRoot* page);
};

class DuckerPluginWindow : public PopupWindow
{
public:
    // channelNumber: the shared strip's number (DuckerChannel).
    DuckerPluginWindow(const juce::String& channelName, ref::Identity* channel, DeviceRoot* page, int channelNumber);
};

// "<translated kind> - <channel name>".
juce::String pluginWindowTitle(const char* kind, const juce::String& channelName);
} // namespace varnel::component
