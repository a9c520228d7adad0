// Windows of this test program run on a bare X server. JUCE asks for atoms
// that only a window manager creates and tolerates the resulting X errors
// with error handlers it installs for whole applications only; a test
// program gets the same tolerance here instead of Xlib's default handler,
// which ends the process on the first error.
#include <dlfcn.h>

namespace
{
using ErrorHandler = int (*)(void* display, void* event);

int ignoreError(void*, void*)
{
    return 0;
}

[[maybe_unused]] const bool installed = [] {
    void* xlib = ::dlopen("libX11.so.6", RTLD_LAZY | RTLD_GLOBAL);
    if (xlib == nullptr)
        return false;
    auto* setErrorHandler = reinterpret_cast<ErrorHandler (*)(ErrorHandler)>(::dlsym(xlib, "XSetErrorHandler"));
    if (setErrorHandler == nullptr)
        return false;
    setErrorHandler(ignoreError);
    return true;
}();
} // namespace
