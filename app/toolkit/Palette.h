#pragma once
// The program's palette: the colour ids under which KVLookAndFeel holds every
// colour the screens paint with. Screens use no literal colours; they look a
// colour up by its entry here (findColour takes the id as an int). Each entry
// is named after its main use; the comment lists the others.

namespace varnel::palette
{
enum ColourId : int
{
    // Backgrounds
    transparent = 0xCCACE,               // labels and text fields, the transparent button overlay; in an
                                         // image button's text colours it means "none given"
    windowBackground = 0xCCACF,          // pages, windows, settings sections, information bar, alert windows
    panelBackground = 0xCCAD0,           // standard panels, plug-in editor bodies, graphs, tables, property
                                         // editors; outline and text of busy text buttons
    fillerPanelBackground = 0xCCAD1,     // the pages' empty filler panels, table headers, alert-window
                                         // outline, bars of the wizard test panels; fill of busy text buttons
    stereoLinkLabelBackground = 0xCCAF6, // the input 1/2 stereo-link label of the six-channel page

    // Frames and lines
    panelFrame = 0xCCADE, // frame of standard panels, separator lines; outline of standard and toggle buttons

    // Text
    standardText = 0xCCAD2,     // labels, combo boxes, menus, alerts, text buttons, table headers, settings
    secondaryText = 0xCCAD3,    // information bar, captions of label-and-edit rows, property-tree groups
    textOnGreen = 0xCCAD4,      // text of green buttons: action and "Yes" buttons
    stripCaptionText = 0xCCAD6, // captions of the common channel strip
    descriptionText = 0xCCAD7,  // grey descriptions in the settings sections and the two-channel monitor panel

    // Accents
    greenAccent = 0xCCAED,  // on and selected states, links, progress bars, countdown rings, "Yes" buttons,
                            // the equalizer; action and back buttons, standard ones while pointed at or pressed
    orangeAccent = 0xCCAEF, // compressor graphs, mixer panel, two-channel input strip
    blueAccent = 0xCCAF0,   // expander and ducker graphs, toggle buttons while pressed or on

    // Text buttons (VarnelTextButton::Style) and combo boxes
    controlFill = 0xCCAD8,               // combo boxes built light; standard and toggle buttons
    controlFillHighlighted = 0xCCAD9,    // standard and toggle buttons; toggle buttons while on
    controlFillDown = 0xCCADA,           // standard and toggle buttons
    darkButtonFill = 0xCCADB,            // back and secondary buttons
    darkButtonFillHighlighted = 0xCCADC, // back and secondary buttons
    darkButtonFillDown = 0xCCADD,        // back and secondary buttons
    greenButtonFillDown = 0xCCAEE,       // action buttons
    menuBackground = 0xCCAE4,            // pop-up menus; combo boxes built dark
    comboBoxArrow = 0xCCAE5,

    // Knobs
    knobIndicator = 0xCCAE2,
    knobUnitText = 0xCCAE3,

    // Clip indicator
    clipIndicatorClear = 0xCCAE6,
    clipIndicatorClipped = 0xCCAF2,

    // Graphs of the DSP editors
    graphFrame = 0xCCAEB,
    graphLevelLine = 0xCCAEC,    // the horizontal level line of the scrolling and ducker graphs
    equalizerPointTip = 0xCCAF3, // info tip of the equalizer's control points

    // Overlays
    darkOverlay = 0xCCAF5,           // firmware banner, darkening layers
    disabledButtonOverlay = 0xCCAF7, // over a disabled button

    // Capsule switch
    capsuleTrackOn = 0xCCAF8, // a copy of greenAccent
    capsuleTrackOutlineOff = 0xCCAF9,
    capsuleKnob = 0xCCAFA,
    capsuleKnobHighlighted = 0xCCAFB,
    capsuleKnobDown = 0xCCAFC,

    // Round radio button
    radioFillSelected = 0xCCAFD, // a copy of transparent
    radioRing = 0xCCAFE,
    radioDot = 0xCCAFF,
    radioDotHighlighted = 0xCCB00,
    radioDotDown = 0xCCB01,

    // Concertina section headers (their text is standardText)
    concertinaArrow = 0xCCB02,
    concertinaBackground = 0xCCB03,

    // Set but read by no screen; named after their colour
    unusedLightGrey = 0xCCAD5,
    unusedWarmGrey = 0xCCADF,
    unusedBlack = 0xCCAE0,
    unusedGrey = 0xCCAE1,
    unusedOrange = 0xCCAE7,
    unusedRed = 0xCCAE8,
    unusedTranslucentWhite = 0xCCAE9,
    unusedSecondGrey = 0xCCAEA,
    unusedTranslucentBlue = 0xCCAF1,
    unusedDarkGreen = 0xCCAF4,
};
} // namespace varnel::palette
