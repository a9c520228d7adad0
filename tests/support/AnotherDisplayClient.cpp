// Compiled on its own: the framework's X11 declarations come in with its headers only when
// JUCE_GUI_BASICS_INCLUDE_XHEADERS is set for this file (see tests/CMakeLists.txt).
#include "support/AnotherDisplayClient.h"

namespace varnel::testing
{
bool resizeFromAnotherClient(juce::ComponentPeer& peer, int width, int height)
{
#if JUCE_LINUX || JUCE_BSD
    auto* x11 = juce::X11Symbols::getInstance();
    auto* display = x11->xOpenDisplay(nullptr);
    if (display == nullptr)
        return false;
    x11->xResizeWindow(display, reinterpret_cast<::Window>(peer.getNativeHandle()), static_cast<unsigned>(width),
                       static_cast<unsigned>(height));
    x11->xSync(display, False);
    x11->xCloseDisplay(display);
    return true;
#else
    juce::ignoreUnused(peer, width, height);
    return false;
#endif
}
} // namespace varnel::testing
