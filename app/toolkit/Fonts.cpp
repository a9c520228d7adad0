#include "app/toolkit/Fonts.h"

#include "app/UserFolders.h"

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
