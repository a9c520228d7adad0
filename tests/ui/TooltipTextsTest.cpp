// The English tooltip file the program ships (resources/tooltips) against the tooltip numbers the
// two pages really show. The numbers in use are found by hovering, not read from any table: each
// page is built over a numbering file (the text of every number is "#" and the number), every
// component of the page, hidden ones included, is entered by the mouse, and the page's status
// line tells which number it showed.
#include "app/Tooltips.h"
#include "marsk/MarskPageTestSupport.h"
#include "pello/PelloPageTestSupport.h"
#include "support/BuildPaths.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <vector>

namespace
{
namespace tooltips = varnel::tooltips;

constexpr int firstPageNumber = 1000; // the pages' block of numbers
constexpr int endOfPageNumbers = 5000;

juce::File shippedTooltipFile()
{
    return juce::File(varnel::testing::paths::tooltipFile);
}

// The file every page of this test loads: each number's text names the number.
void installNumberingFile()
{
    juce::String text;
    for (int number = firstPageNumber; number < endOfPageNumbers; ++number)
        text << "\n" << number << "=\"#" << number << "\"";
    const auto file = tooltips::tooltipFolder().getChildFile("tooltips_en.txt");
    ASSERT_TRUE(file.getParentDirectory().createDirectory());
    ASSERT_TRUE(file.replaceWithText(text));
}

void removeNumberingFile()
{
    tooltips::tooltipFolder().getChildFile("tooltips_en.txt").deleteFile();
}

// The numbers the page shows when the mouse enters each of its components, with the name of
// the first component that showed each.
std::map<int, juce::String> numbersShownBy(juce::Component& page, juce::Label& statusLine)
{
    std::map<int, juce::String> shown;
    std::function<void(juce::Component&)> visit = [&](juce::Component& component) {
        statusLine.setText({}, juce::dontSendNotification);
        component.mouseEnter(varnel::testing::mouseEventAt(component));
        const auto text = statusLine.getText();
        if (text.startsWithChar('#'))
            shown.emplace(text.substring(1).getIntValue(),
                          juce::String(typeid(component).name()) + " \"" + component.getName() + "\"");
        else
            EXPECT_TRUE(text.isEmpty()) << "unexpected status text \"" << text << "\"";
        component.mouseExit(varnel::testing::mouseEventAt(component));
        for (auto* child : component.getChildren())
            visit(*child);
    };
    visit(page);
    return shown;
}

// Enters each component of the page with the mouse until one shows the text in the status line.
juce::Component* enterControlShowing(juce::Component& page, juce::Label& statusLine, const juce::String& text)
{
    std::function<juce::Component*(juce::Component&)> visit = [&](juce::Component& component) -> juce::Component* {
        component.mouseEnter(varnel::testing::mouseEventAt(component));
        if (statusLine.getText() == text)
            return &component;
        component.mouseExit(varnel::testing::mouseEventAt(component));
        for (auto* child : component.getChildren())
            if (auto* found = visit(*child))
                return found;
        return nullptr;
    };
    return visit(page);
}

// Pictures of the page's status line at scales 1 and 2, kept to look at (VARNEL_SNAPSHOT_DIR).
std::vector<juce::Image> statusLinePictures(juce::Component& page, juce::Component& statusLine,
                                            const juce::String& name)
{
    std::vector<juce::Image> pictures;
    for (const float scale : {1.0f, 2.0f})
    {
        const auto whole = varnel::testing::snapshot(page, juce::Colour(0xFFFF00FF), scale);
        const auto area = (statusLine.getBoundsInParent().toFloat() * scale).getSmallestIntegerContainer();
        pictures.push_back(whole.getClippedImage(area).createCopy());
        varnel::testing::keepSnapshot(pictures.back(), name + (scale > 1.0f ? "@2x" : ""));
    }
    return pictures;
}

bool samePixels(const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return false;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt(x, y) != b.getPixelAt(x, y))
                return false;
    return true;
}

void installShippedFile()
{
    const auto file = tooltips::tooltipFolder().getChildFile("tooltips_en.txt");
    ASSERT_TRUE(file.getParentDirectory().createDirectory());
    ASSERT_TRUE(shippedTooltipFile().copyFileTo(file));
}

// Every number shown has a text in the shipped file.
void expectTextsFor(const std::map<int, juce::String>& shown)
{
    ASSERT_FALSE(shown.empty());
    const auto texts = tooltips::parseTooltipText(tooltips::readTooltipFile(shippedTooltipFile()));
    for (const auto& [number, shownBy] : shown)
    {
        const auto text = texts.find(number);
        EXPECT_TRUE(text != texts.end() && text->second.trim().isNotEmpty())
            << "tooltip " << number << " (shown by " << shownBy << ") has no text";
    }
}

class MarskTooltipTexts : public varnel::testing::marskpage::MarskPageTest
{
protected:
    ~MarskTooltipTexts() override { removeNumberingFile(); }
};

TEST_F(MarskTooltipTexts, EveryNumberTheMarskPageShowsHasAText)
{
    installNumberingFile();
    openPage();
    tick();
    const auto shown = numbersShownBy(*page, page->getStatusBar().getLabel());
    // Both input strips, the mixer and the outputs all show tooltips.
    for (const int number : {1002, 1101, 1201, 1301, 1442})
        EXPECT_TRUE(shown.count(number) == 1) << number;
    expectTextsFor(shown);
}

// With the shipped file, hovering Input 1's gain knob writes its text into the status line.
TEST_F(MarskTooltipTexts, TheStatusLineShowsTheShippedTextOfTheHoveredControl)
{
    installShippedFile();
    openPage();
    tick();
    auto& statusBar = page->getStatusBar();
    const auto empty = statusLinePictures(*page, statusBar, "marsk-status-line-empty");
    const auto text = tooltips::parseTooltipText(tooltips::readTooltipFile(shippedTooltipFile()))[1112];
    ASSERT_TRUE(text.isNotEmpty());
    ASSERT_NE(enterControlShowing(*page, statusBar.getLabel(), text), nullptr);
    const auto shown = statusLinePictures(*page, statusBar, "marsk-status-line-gain");
    for (std::size_t i = 0; i < shown.size(); ++i)
        EXPECT_FALSE(samePixels(shown[i], empty[i])) << "no text drawn at scale " << i + 1;
}

class PelloTooltipTexts : public varnel::testing::PelloPageTest
{
protected:
    ~PelloTooltipTexts() override { removeNumberingFile(); }
};

TEST_F(PelloTooltipTexts, EveryNumberThePelloPageShowsHasAText)
{
    installNumberingFile();
    openPage();
    tick();
    const auto shown = numbersShownBy(*page, page->getStatusBar().getLabel());
    for (const int number : {2001, 2101, 2201, 2402})
        EXPECT_TRUE(shown.count(number) == 1) << number;
    expectTextsFor(shown);
}

TEST_F(PelloTooltipTexts, TheStatusLineShowsTheShippedTextOfTheHoveredControl)
{
    installShippedFile();
    openPage();
    tick();
    auto& statusBar = page->getStatusBar();
    const auto empty = statusLinePictures(*page, statusBar, "pello-status-line-empty");
    const auto text = tooltips::parseTooltipText(tooltips::readTooltipFile(shippedTooltipFile()))[2402];
    ASSERT_TRUE(text.isNotEmpty());
    ASSERT_NE(enterControlShowing(*page, statusBar.getLabel(), text), nullptr);
    const auto shown = statusLinePictures(*page, statusBar, "pello-status-line-balance");
    for (std::size_t i = 0; i < shown.size(); ++i)
        EXPECT_FALSE(samePixels(shown[i], empty[i])) << "no text drawn at scale " << i + 1;
}

// The shipped file is read whole: a malformed entry would end the parsing and silently drop
// every text after it. Each entry stands on a line of its own, with a text.
TEST(ShippedTooltipFile, IsReadWholeAndEveryEntryHasAText)
{
    const auto file = shippedTooltipFile();
    ASSERT_TRUE(file.existsAsFile()) << file.getFullPathName();
    juce::StringArray lines;
    file.readLines(lines);
    lines.removeEmptyStrings();

    const auto texts = tooltips::parseTooltipText(tooltips::readTooltipFile(file));
    EXPECT_EQ(static_cast<int>(texts.size()), lines.size()) << "an entry is malformed or a number repeats";
    for (const auto& [number, text] : texts)
    {
        EXPECT_GE(number, firstPageNumber);
        EXPECT_LT(number, endOfPageNumbers);
        EXPECT_TRUE(text.trim().isNotEmpty()) << number;
        EXPECT_FALSE(text.containsAnyOf("\r\n")) << number;
    }
}
} // namespace
