#pragma once
// The chooser of the "Manual update" buttons and what their callers do with
// its result.

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace varnel::update
{
class UpdatablePage;

// A chooser with the operating system's own dialog; an empty pattern becomes "*".
std::unique_ptr<juce::FileChooser> makeFirmwareFileChooser(const juce::String& title, const juce::File& initial,
                                                           const juce::String& patterns);

// "Select firmware file..." in the user's Documents folder for "*.dfu",
// launched for opening one file; the callback gets the chooser.
std::unique_ptr<juce::FileChooser> launchFirmwareFileChooser(std::function<void(const juce::FileChooser&)> chosen);

// The callers' rule for a chosen file: when it is a file of more than 0
// bytes, the page has a device and the page's update flag was clear (it is
// set now), suspends the page and calls open with the file's full path.
// True when it did.
bool startLocalUpdate(const juce::File& chosen, bool pageHasDevice, UpdatablePage& page,
                      const std::function<void(const juce::String& path)>& open);
} // namespace varnel::update
