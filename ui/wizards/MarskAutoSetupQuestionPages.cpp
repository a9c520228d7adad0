/*
 * Builds and lays out the wizard's first three question pages. Each page is an AutoSetupPanel over
 * its background picture. Its buttons come from choiceButton, and their handlers record the answer
 * before moving on with next or goTo: page 0 records it in the tree through its binder, page 1 in
 * the frame's advanced flag, and page 2 nowhere. Each resized works inside the rectangle from
 * layoutContent and clamps the full-size button strip, table and row measures to it. pages 0 and 2
 * both place their buttons with placeInThirds, so the buttons line up the same way.
 */
#include "ui/wizards/MarskAutoSetupQuestionPages.h"

#include "app/toolkit/Fonts.h"
#include "app/toolkit/LayoutHelpers.h"
#include "model/StateIds.h"
#include "ui/wizards/MarskAutoSetupImages.h"
#include "ui/wizards/MarskAutoSetupPages.h"

namespace varnel::component::marsk
{
namespace
{
namespace ids = tree::ids;
namespace images = autoSetupImages;

constexpr int buttonStripHeight = 30;
constexpr int choiceButtonMinimumWidth = 160;
constexpr int descriptionTop = 246; // below the column pictures of the background
// Page 0: bullets and texts from the column's left edge; the first column's lines are longer.
constexpr int firstColumnBulletX = 45;
constexpr int firstColumnTextX = 62;
constexpr int columnBulletX = 55;
constexpr int columnTextX = 72;
// Page 1: the table of settings and paths.
constexpr int tableLeft = 148;
constexpr int labelColumnWidth = 230;
constexpr int tableTop = 105;
constexpr int rowHeight = 47;
constexpr int settingLineHeight = 26; // of a setting over its note
constexpr int pathColumnWidth = 169;
constexpr int pathColumnGap = 83;
constexpr int advancedColumnX = 378;
constexpr int pathButtonMinimumWidth = 169;

ref::PropertyPath phantomPowerPath()
{
    return {ids::PhantomPower};
}

std::unique_ptr<Label> tableText(const char* text, const juce::Font& font, juce::Justification justification)
{
    return bodyText(juce::translate(text), font, justification);
}
} // namespace

void placeInThirds(std::array<std::unique_ptr<VarnelTextButton>, 3>& buttons, juce::Rectangle<int> r)
{
    // Integer division: a content 700 wide gives thirds of 233 at offsets 0, 233 and 466, and the
    // last pixel column stays empty.
    const int third = r.getWidth() / 3;
    // The buttons take the bottom 30 pixels, or the whole height of a content shorter than that.
    const int m = juce::jmin(r.getHeight(), buttonStripHeight);
    for (std::size_t i = 0; i < buttons.size(); ++i)
        centreTextButton(*buttons[i], {r.getX() + static_cast<int>(i) * third, r.getBottom() - m, third, m},
                         choiceButtonMinimumWidth);
}

// ---- page 0 ----

AutoSetupConnectPanel::AutoSetupConnectPanel(AutoSetupBaseComponent* frame)
    : AutoSetupPanel(frame, images::image(images::names::connect), autoSetupPageTitle(AutoSetupPage::connect), {}),
      ref::ListeningPropertyBinder(ref::PropertyPathList{ref::PropertyPath(), phantomPowerPath()}),
      condenser(*this, {{"XLR input", true}, {"+48V active, provides power", true}, {"for your microphone", false}}),
      dynamic(*this, {{"XLR input", true}}), line(*this, {{"1/4 inch input", true}}),
      buttons{choiceButton("Condenser microphone",
                           [this] { onPhantomPowerChoice(static_cast<int>(Connection::condenserMicrophone)); }),
              choiceButton("Dynamic microphone",
                           [this] { onPhantomPowerChoice(static_cast<int>(Connection::dynamicMicrophone)); }),
              choiceButton("Line input", [this] { onPhantomPowerChoice(static_cast<int>(Connection::lineInput)); })}
{
    // The three description columns already added their labels in their own constructors, which
    // run earlier in member order, so the buttons are added after them.
    for (auto& button : buttons)
        addAndMakeVisible(*button);
}

void AutoSetupConnectPanel::onPhantomPowerChoice(int choice)
{
    // Only condenserMicrophone writes true; dynamic, line or any other value writes false. The
    // write precedes next(), so the property is set before the page changes.
    ref::setBool(*this, phantomPowerPath(), choice == static_cast<int>(Connection::condenserMicrophone));
    next();
}

void AutoSetupConnectPanel::resized()
{
    const auto r = layoutContent();
    placeInThirds(buttons, r);
    const int third = r.getWidth() / 3;
    const int m = juce::jmin(r.getHeight(), buttonStripHeight);
    // Descriptions start 246 pixels below the content top, but never lower than the top of the
    // button strip. With a content 200 high the strip starts at 170, so y0 is top + 170.
    const int y0 = r.getY() + juce::jmin(r.getHeight() - m, descriptionTop);
    condenser.place(y0, r.getX() + firstColumnBulletX, r.getX() + firstColumnTextX);
    dynamic.place(y0, r.getX() + third + columnBulletX, r.getX() + third + columnTextX);
    line.place(y0, r.getX() + 2 * third + columnBulletX, r.getX() + 2 * third + columnTextX);
}

// ---- page 1 ----

AutoSetupAdvancedOrBasicPanel::AutoSetupAdvancedOrBasicPanel(AutoSetupBaseComponent* frame)
    : AutoSetupPanel(frame, images::image(images::names::advancedOrBasic),
                     autoSetupPageTitle(AutoSetupPage::advancedOrBasic), {})
{
    using J = juce::Justification;
    const auto heading = boldFont(16.0f);
    const auto note = regularFont(11.0f);
    gain = tableText("Gain", heading, J::centredLeft);
    lowCut = tableText("Low-cut filter", heading, J::centredLeft);
    // Expander and compressor names sit at the bottom of a 26-pixel line and their notes at the
    // top of the 21 pixels under it, so name and note read as one 47-pixel row.
    expander = tableText("Expander", heading, J::bottomLeft);
    expanderNote = tableText("Reduces background noise", note, J::topLeft);
    compressor = tableText("Compressor", heading, J::bottomLeft);
    compressorNote = tableText("Provides a consistent level", note, J::topLeft);
    duration = tableText("Estimated duration", heading, J::centredLeft);
    advancedDuration = tableText("45 sec", heading, J::centred);
    basicDuration = tableText("15 sec", heading, J::centred);
    advancedButton = choiceButton("Advanced", [this] { onModeChoice(static_cast<int>(Mode::advanced)); });
    basicButton = choiceButton("Basic", [this] { onModeChoice(static_cast<int>(Mode::basic)); });
    warning = tableText("Attention! Microphone will be unmuted if currently muted.", regularFont(17.0f), J::centred);

    for (juce::Component* child : std::initializer_list<juce::Component*>{
             gain.get(), lowCut.get(), expander.get(), expanderNote.get(), compressor.get(), compressorNote.get(),
             duration.get(), advancedDuration.get(), basicDuration.get(), advancedButton.get(), basicButton.get(),
             warning.get()})
        addAndMakeVisible(child);
}

void AutoSetupAdvancedOrBasicPanel::onModeChoice(int choice)
{
    // This is a reference. With a frame, the assignment writes the frame's own flag, which the
    // summary page reads to pick its background and its visible rows. Without a frame it writes
    // only this page's flag.
    auto& advanced = advancedFlag();
    advanced = choice == static_cast<int>(Mode::advanced);
    // Advanced goes to the following page; any other value counts as basic and jumps straight to
    // the sound test, skipping the pages in between.
    if (advanced)
        next();
    else
        goTo(indexOfPage(AutoSetupPage::soundTest));
}

void AutoSetupAdvancedOrBasicPanel::resized()
{
    const auto r = layoutContent();
    const int w = r.getWidth();
    const int d = r.getX() + juce::jmin(w, tableLeft);
    const int c = juce::jmin(w - tableLeft, labelColumnWidth);
    const int bottom = r.getBottom();
    int y = r.getY() + juce::jmin(r.getHeight(), tableTop);

    // The next row, limited to the height left.
    const auto row = [&](int height) {
        // The height is capped by what is left. If 30 pixels remain, a 47-pixel row gets 30, y
        // reaches the bottom, and every later row gets height 0.
        const juce::Rectangle<int> cell(d, y, c, juce::jmin(height, juce::jmax(0, bottom - y)));
        y += cell.getHeight();
        return cell;
    };
    gain->setBounds(row(rowHeight));
    lowCut->setBounds(row(rowHeight));
    expander->setBounds(row(settingLineHeight));
    expanderNote->setBounds(row(rowHeight - settingLineHeight));
    compressor->setBounds(row(settingLineHeight));
    compressorNote->setBounds(row(rowHeight - settingLineHeight));
    const auto last = row(rowHeight);
    duration->setBounds(last);

    // The two path columns: under their headings in the background, above their buttons.
    int x = d + c;
    int rest = r.getRight() - x;
    const auto column = [&](int width) {
        const int left = x;
        const int taken = juce::jmin(juce::jmax(0, rest), width);
        x += taken;
        rest -= taken;
        return std::pair{left, taken};
    };
    const auto [advancedX, advancedWidth] = column(pathColumnWidth);
    column(pathColumnGap);
    const auto [basicX, basicWidth] = column(pathColumnWidth);
    advancedDuration->setBounds(advancedX, last.getY(), advancedWidth, last.getHeight());
    basicDuration->setBounds(basicX, last.getY(), basicWidth, last.getHeight());

    const int m = juce::jmin(juce::jmax(0, bottom - y), buttonStripHeight);
    // The buttons are placed from advancedColumnX rather than from the columns above. At full size
    // both start at 378, since 148 + 230 = 378, so each button sits under its duration.
    const int buttonsX = r.getX() + juce::jmin(w, advancedColumnX);
    const int buttonsWidth = juce::jmax(0, juce::jmin(w - advancedColumnX, pathColumnWidth));
    const int basicButtonX =
        buttonsX + buttonsWidth + juce::jmin(juce::jmax(0, r.getRight() - buttonsX - buttonsWidth), pathColumnGap);
    const int basicButtonWidth = juce::jmax(0, juce::jmin(r.getRight() - basicButtonX, pathColumnWidth));
    centreTextButton(*advancedButton, {buttonsX, bottom - m, buttonsWidth, m}, pathButtonMinimumWidth);
    centreTextButton(*basicButton, {basicButtonX, bottom - m, basicButtonWidth, m}, pathButtonMinimumWidth);

    // Placed from the page's own size, not the content rectangle.
    warning->setBounds(warningStrip(getWidth(), getHeight()));
}

// ---- page 2 ----

AutoSetupSingOrTalkPanel::AutoSetupSingOrTalkPanel(AutoSetupBaseComponent* frame)
    : AutoSetupPanel(frame, images::image(images::names::singOrTalk), autoSetupPageTitle(AutoSetupPage::singOrTalk),
                     {}),
      buttons{choiceButton("Sing", [this] { onActivityChoice(); }),
              choiceButton("Talk", [this] { onActivityChoice(); }),
              choiceButton("Play", [this] { onActivityChoice(); })}
{
    for (auto& button : buttons)
        addAndMakeVisible(*button);
}

void AutoSetupSingOrTalkPanel::onActivityChoice()
{
    // Each of the three buttons calls this without an argument, so whichever is clicked only
    // advances.
    next();
}

void AutoSetupSingOrTalkPanel::resized()
{
    placeInThirds(buttons, layoutContent());
}
} // namespace varnel::component::marsk
