#include "app/toolkit/Fonts.h"

#include "app/UserFolders.h"
#include "resources/Resources.h"

#include <cstdlib>

#include <array>

namespace varnel::component
{
namespace
{
struct Substitutes
{
    const char* family;
    std::array<const char*, 5> candidates; // in order of preference
};

// Faces shipped with Windows that other systems lack, with installed faces
// that take their place. Liberation Sans and Arimo share Arial's metrics,
// so texts keep the widths the layouts were made for.
constexpr std::array<Substitutes, 3> substitutes{{
    {"Arial", {"Liberation Sans", "Arimo", "Nimbus Sans", "DejaVu Sans", nullptr}},
    {"Helvetica", {"Liberation Sans", "Arimo", "Nimbus Sans", "DejaVu Sans", nullptr}},
    {"DengXian", {"Noto Sans CJK SC", "Noto Sans SC", "WenQuanYi Micro Hei", "Droid Sans Fallback", "Liberation Sans"}},
}};

const juce::StringArray& installedFamilies()
{
    // The font folders are scanned once per run by the framework as well.
    static const juce::StringArray families = juce::Font::findAllTypefaceNames();
    return families;
}

juce::String installedSpelling(const juce::String& family)
{
    const auto& families = installedFamilies();
    const int index = families.indexOf(family, true);
    return index >= 0 ? families[index] : juce::String();
}
} // namespace

juce::String uiTypefaceName()
{
    juce::String name = "Arial";
    if (auto* translation = juce::LocalisedStrings::getCurrentMappings();
        translation != nullptr && translation->getLanguageName() == "Chinese" && systemLanguage() == "zh")
        name = "DengXian";
    return name;
}

juce::Font regularFont(float height)
{
    juce::Font font(uiTypefaceName(), height, juce::Font::plain);
    font.setTypefaceStyle("Regular");
    return font;
}

juce::Font boldFont(float height)
{
    return juce::Font(uiTypefaceName(), height, juce::Font::bold);
}

juce::Font linkFont()
{
    return juce::Font(uiTypefaceName(), 14.0f, juce::Font::underlined);
}

juce::Typeface::Ptr builtInTypeface(bool bold)
{
    static const auto make = [](std::string_view file) {
        const auto bytes = resources::data(file);
        return juce::Typeface::createSystemTypefaceFor(bytes.data(), bytes.size());
    };
    static const juce::Typeface::Ptr regular = make("LiberationSans-Regular.ttf");
    static const juce::Typeface::Ptr boldFace = make("LiberationSans-Bold.ttf");
    return bold ? boldFace : regular;
}

bool usesBuiltInTypeface()
{
#if JUCE_WINDOWS
    return false;
#else
    return uiTypefaceName() != "DengXian";
#endif
}

void useBuiltInFontsOnly()
{
#if !JUCE_WINDOWS
    // A Chinese interface may come to need the system's fonts; so may a program whose translation
    // is not installed yet, when the system is Chinese.
    if (systemLanguage() == "zh" || std::getenv("JUCE_FONT_PATH") != nullptr)
        return;
    // A font path that holds no font: the framework's list of the system's fonts stays empty.
    ::setenv("JUCE_FONT_PATH", "/dev/null", 0);
#endif
}

juce::String installedTypefaceFor(const juce::String& requestedFamily)
{
    if (auto installed = installedSpelling(requestedFamily); installed.isNotEmpty())
        return installed;

    for (const auto& entry : substitutes)
    {
        if (!requestedFamily.equalsIgnoreCase(entry.family))
            continue;
        for (const char* candidate : entry.candidates)
            if (candidate != nullptr)
                if (auto installed = installedSpelling(candidate); installed.isNotEmpty())
                    return installed;
    }
    return {};
}
} // namespace varnel::component
