/*
 * Checks a caption-and-field row. In a 300-wide row the caption takes the left 150 pixels and the
 * field the right 150. The caption is not editable, and the field opens for editing on a single
 * click only. The field starts with no text even though a second string is passed. The caption
 * takes the look-and-feel's secondary text colour and the field its standard text colour.
 */
#include "KitTestSupport.h"
#include "app/toolkit/LabelAndEdit.h"

#include <gtest/gtest.h>

namespace
{
namespace component = varnel::component;
namespace palette = varnel::palette;
namespace test = varnel::test;
using test::DefaultLookAndFeel;

TEST(LabelAndEdit, CaptionLeftEditableEmptyFieldRight)
{
    DefaultLookAndFeel lookAndFeel;
    component::LabelAndEdit row("Gain", "12.5");
    row.setSize(300, 24);
    EXPECT_EQ(row.getCaption().getText(), "Gain");
    EXPECT_EQ(row.getField().getText(), "");
    EXPECT_EQ(row.getCaption().getBounds(), juce::Rectangle<int>(0, 0, 150, 24));
    EXPECT_EQ(row.getField().getBounds(), juce::Rectangle<int>(150, 0, 150, 24));
    EXPECT_FALSE(row.getCaption().isEditable());
    EXPECT_TRUE(row.getField().isEditableOnSingleClick());
    EXPECT_FALSE(row.getField().isEditableOnDoubleClick());
    EXPECT_EQ(row.getCaption().findColour(juce::TextEditor::textColourId),
              lookAndFeel.lookAndFeel.findColour(palette::secondaryText));
    EXPECT_EQ(row.getField().findColour(juce::TextEditor::textColourId),
              lookAndFeel.lookAndFeel.findColour(palette::standardText));
}
} // namespace
