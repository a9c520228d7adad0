/*
 * Implements the equalizer's response graph, the four band handles on it, each handle's box of
 * values, and a bounds constrainer that narrows how far a handle can be dragged. The graph listens
 * to every band value and the sample rate; a change only marks the curve dirty, and the next paint
 * recomputes it once through the curve function before stroking it. Each ControlPoint turns its
 * bound frequency (log axis) and gain (linear axis) into a centre position, and turns a drag back
 * into frequency and gain writes, which come back as value changes that place it again. Every
 * touch of a point places its tip beside it and restarts the tip's hide timer; the tip fills its
 * rows from its own bindings.
 */
#include "ui/plugins/ResponseGraph.h"

#include "app/toolkit/EmbeddedIcons.h"
#include "app/toolkit/Fonts.h"
#include "app/toolkit/Palette.h"

#include <cmath>

namespace varnel::component
{
namespace
{

// Puts an empty path at index 0 as the graph's own place, so the caller's paths start at binding
// 1, as the band layout in the header expects.
ref::PropertyPathList withOwnPlaceFirst(ref::PropertyPathList paths)
{
    ref::PropertyPathList all;
    all.reserve(paths.size() + 1);
    all.push_back(ref::PropertyPath{});
    for (auto& path : paths)
        all.push_back(std::move(path));
    return all;
}

juce::Colour paletteColour(palette::ColourId id)
{
    // Colours are read once, when a graph, point or tip is built, and kept in fields; they are not
    // looked up again at paint time.
    return juce::LookAndFeel::getDefaultLookAndFeel().findColour(id);
}

bool anyOfShiftCtrlAlt(const juce::ModifierKeys& keys)
{
    return keys.isShiftDown() || keys.isCtrlDown() || keys.isAltDown();
}

void setUpLabel(juce::Label& label, const juce::String& text, palette::ColourId colourId,
                juce::Justification justification)
{
    label.setText(text, juce::dontSendNotification);
    label.setFont(regularFont(13.0f));
    label.setColour(juce::Label::textColourId, paletteColour(colourId));
    label.setJustificationType(justification);
    // Labels let clicks through, so the point or tip beneath them receives the mouse.
    label.setInterceptsMouseClicks(false, false);
}
} // namespace

// ---- ComponentBoundsConstrainer ----

void ComponentBoundsConstrainer::setInsets(int left, int top, int right, int bottom)
{
    leftInset = left;
    topInset = top;
    rightInset = right;
    bottomInset = bottom;
}

void ComponentBoundsConstrainer::checkBounds(juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds,
                                             const juce::Rectangle<int>& limits, bool isStretchingTop,
                                             bool isStretchingLeft, bool isStretchingBottom, bool isStretchingRight)
{
    // An inset that would carry an edge past its opposite leaves an empty span.
    const int left = juce::jmin(limits.getX() + leftInset, limits.getRight());
    const int top = juce::jmin(limits.getY() + topInset, limits.getBottom());
    const int right = juce::jmax(limits.getRight() - rightInset, left);
    const int bottom = juce::jmax(limits.getBottom() - bottomInset, top);
    // The framework's rule, including the minimum on-screen amounts set in ControlPoint::resized,
    // then works within the narrowed rectangle.
    juce::ComponentBoundsConstrainer::checkBounds(
        bounds, previousBounds, juce::Rectangle<int>::leftTopRightBottom(left, top, right, bottom), isStretchingTop,
        isStretchingLeft, isStretchingBottom, isStretchingRight);
}

// ---- ControlPoint ----

ControlPoint::ControlPoint(ref::PropertyPathList paths, const juce::String& labelText, float minFrequency,
                           float maxFrequency, float minGainToUse, float maxGainToUse, float maxDragGainToUse,
                           ControlPointInfoTip* tip, MultiRes normalImage, MultiRes draggingImageToUse,
                           MultiRes disabledImage, float qMinimum, float qMaximum, float qStep, float resetGain,
                           float wheelFactor)
    : ListeningPropertyBinder(std::move(paths)), normal(std::move(normalImage)),
      draggingImage(std::move(draggingImageToUse)), disabled(std::move(disabledImage)),
      logMinX(std::log10(minFrequency)), logMaxX(std::log10(maxFrequency)), minGain(minGainToUse),
      maxGain(maxGainToUse), maxDragGain(maxDragGainToUse), qStepPerPixel(qStep), doubleClickGain(resetGain),
      wheelQFactor(wheelFactor), qMin(qMinimum), qMax(qMaximum), infoTip(tip)
{
    setUpLabel(label, labelText, palette::standardText, juce::Justification::centred);
    addAndMakeVisible(label);
}

ControlPoint::ControlPoint(Spec spec)
    : ControlPoint(std::move(spec.paths), spec.labelText, spec.minFrequency, spec.maxFrequency, spec.minGain,
                   spec.maxGain, spec.maxDragGain, spec.infoTip, std::move(spec.normalImage),
                   std::move(spec.draggingImage), std::move(spec.disabledImage), spec.qMin, spec.qMax,
                   spec.qStepPerPixel, spec.doubleClickGain, spec.wheelQFactor)
{
}

juce::Point<int> ControlPoint::parentSize() const
{
    if (const auto* parent = getParentComponent())
        return {parent->getWidth(), parent->getHeight()};
    return {};
}

void ControlPoint::write(std::size_t index, double value)
{
    // An index past the bound list or an unbound property is ignored, so writes to a partly bound
    // point do nothing for the missing fields.
    const auto& bound = getBoundProperties();
    if (index < bound.size() && bound[index] != nullptr)
        bound[index]->getValue() = juce::var(value);
}

void ControlPoint::updatePosition()
{
    // Bindings are read by index below, so nothing is placed until the point is bound.
    if (getBoundProperties().empty())
        return;

    const auto [parentWidth, parentHeight] = parentSize();
    const auto W = static_cast<float>(parentWidth);
    const auto H = static_cast<float>(parentHeight);
    const auto gain = static_cast<float>(valueAsDouble(gainBinding));
    const auto frequency = valueAsDouble(frequencyBinding);
    // With 20 Hz .. 20 kHz the log range is about 1.301 .. 4.301; a frequency of about 632 Hz (log
    // 2.801) lands at W/2. With -20 .. +20 dB, a gain of 0 dB gives y = H - 0.5 H = H/2, so larger
    // gains sit higher.
    const float x = (static_cast<float>(std::log10(frequency)) - logMinX) / (logMaxX - logMinX) * W;
    const float y = H - (gain - minGain) / (maxGain - minGain) * H;
    // A frequency of 0 or less has no place on the log axis; the point stays.
    if (!std::isfinite(x) || !std::isfinite(y))
        return;

    const int w = normal.getWidth();
    const int h = normal.getHeight();
    // The computed x and y are the centre, so the image-sized bounds are shifted back by half the
    // width and height.
    setBounds(juce::roundToInt(x) - w / 2, juce::roundToInt(y) - h / 2, w, h);
    repaint();
}

float ControlPoint::getQ() const
{
    const auto& bound = getBoundProperties();
    // Q is binding 1, so fewer than two bound properties means there is no Q to read.
    if (bound.size() < 2 || bound[qBinding] == nullptr)
        return 0.0f;
    return static_cast<float>(valueAsDouble(qBinding));
}

void ControlPoint::setQ(float q)
{
    write(qBinding, static_cast<double>(juce::jlimit(qMin, qMax, q)));
    showInfoTip();
}

void ControlPoint::showInfoTip()
{
    if (infoTip == nullptr)
        return;

    const auto [W, H] = parentSize();
    const auto b = getBounds();
    // Flips to the other side when the tip would pass the graph's far edge: with the point at x
    // 500..520 in a 560-wide graph, 520 + 74 > 560, so the tip starts at 500 - 74 = 426. The same
    // test against the height puts it above instead of below.
    const int x = b.getRight() + tipWidth > W ? b.getX() - tipWidth : b.getRight();
    const int y = b.getBottom() + tipHeight > H ? b.getY() - tipHeight : b.getBottom();
    infoTip->setBounds(x, y, tipWidth, tipHeight);
    infoTip->showForAWhile();
}

void ControlPoint::mouseDown(const juce::MouseEvent& e)
{
    showInfoTip();
    // Ctrl-press enters Q mode without starting the component drag, so a later drag changes only
    // Q; startQ keeps the value that the vertical offset is measured from.
    if (e.mods.isCtrlDown())
    {
        startQ = getQ();
        qMode = true;
        return;
    }
    dragger.startDraggingComponent(this, e);
    dragging = true;
    repaint();
}

void ControlPoint::mouseDrag(const juce::MouseEvent& e)
{
    if (qMode)
    {
        // The offset is measured from the press, not the last event, so Q never accumulates
        // rounding: dragging 50 px up gives dy = -50 and Q = startQ + 0.5 at 0.01 per pixel,
        // limited by setQ.
        const int dy = juce::roundToInt(e.position.y - e.mouseDownPosition.y);
        setQ(startQ - static_cast<float>(dy) * qStepPerPixel);
        return;
    }
    if (!dragging)
        return;

    // The dragger moves the component within the constrainer's limits first; frequency and gain
    // are then read back from the new centre, inverting the mapping in updatePosition.
    dragger.dragComponent(this, e, &constrainer);
    const auto [parentWidth, parentHeight] = parentSize();
    const auto W = static_cast<float>(parentWidth);
    const auto H = static_cast<float>(parentHeight);
    const auto b = getBounds().toFloat();
    const float frequency = std::pow(10.0f, logMinX + (logMaxX - logMinX) * (b.getX() + b.getWidth() * 0.5f) / W);
    const float gain = minGain + (maxGain - minGain) * (H - (b.getY() + b.getHeight() * 0.5f)) / H;
    // These writes reach the bound values, whose change notifications come back through
    // valueChanged to place the point and redraw the curve.
    write(frequencyBinding, static_cast<double>(frequency));
    write(gainBinding, static_cast<double>(gain));
    showInfoTip();
}

void ControlPoint::mouseUp(const juce::MouseEvent&)
{
    dragging = false;
    qMode = false;
    // Re-centres the point from the bound values once the gesture ends, so it sits where the
    // written frequency and gain place it rather than where the dragger left it.
    updatePosition();
    repaint();
}

void ControlPoint::mouseDoubleClick(const juce::MouseEvent&)
{
    // Uses the current modifier state rather than the event's; with Shift, Ctrl or Alt held the
    // double-click does not reset gain.
    if (anyOfShiftCtrlAlt(juce::ModifierKeys::currentModifiers))
        return;
    write(gainBinding, static_cast<double>(doubleClickGain));
}

void ControlPoint::mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    if (anyOfShiftCtrlAlt(juce::ModifierKeys::currentModifiers))
        return;
    // A reversed wheel flips the sign so the same physical motion always moves Q the same way; the
    // step is deltaY scaled by wheelQFactor and limited by setQ.
    const float direction = wheel.isReversed ? -1.0f : 1.0f;
    setQ(getQ() + wheelQFactor * wheel.deltaY * direction);
}

void ControlPoint::paint(juce::Graphics& g)
{
    const MultiRes* image = &normal;
    // The disabled image takes precedence over the dragging one; a missing alternative image falls
    // back to the normal one.
    if (!valueAsBool(enabledBinding) && !disabled.isEmpty())
        image = &disabled;
    else if (dragging && !draggingImage.isEmpty())
        image = &draggingImage;
    image->draw(g, physicalPixelScale(g), getLocalBounds().toFloat(), MultiRes::logicalSizeCentred);
}

void ControlPoint::resized()
{
    updatePosition();
    const int w = getWidth();
    const int h = getHeight();
    label.setBounds(0, 0, w, h);
    // Half the width and height must stay inside the limits on each side, so the point's centre
    // can reach exactly the edge of the allowed area.
    constrainer.setMinimumOnscreenAmounts(h / 2, w / 2, h / 2, w / 2);
    const auto H = static_cast<float>(parentSize().y);
    // The pixel row of maxDragGain: with H = 200 and -20 .. +20 dB, 200 - 30 / 40 * 200 = 50, so a
    // drag cannot raise the centre above the +10 dB row.
    const int maxDragRow = juce::roundToInt(H - (maxDragGain - minGain) / (maxGain - minGain) * H);
    constrainer.setInsets(0, maxDragRow - juce::roundToInt(H - H), 0, 0);
}

void ControlPoint::refresh(juce::Value&)
{
    updatePosition();
    repaint();
}

void ControlPoint::valueChanged(juce::Value& value)
{
    refresh(value);
}

// ---- ControlPointInfoTip ----

ControlPointInfoTip::ControlPointInfoTip(ref::PropertyPathList paths, ControlPoint* followed)
    : ListeningPropertyBinder(std::move(paths)), point(followed), enabledColour(paletteColour(palette::greenAccent)),
      disabledColour(paletteColour(palette::equalizerPointTip)), innerColour(paletteColour(palette::panelBackground))
{
    // The three rows share one setup; their text arrives later through refresh.
    for (auto* row : {&frequencyLabel, &gainLabel, &qLabel})
    {
        setUpLabel(*row, {}, palette::greenAccent, juce::Justification::centredLeft);
        addAndMakeVisible(*row);
    }
    // The tip starts hidden and appears only through showForAWhile.
    setVisible(false);
}

void ControlPointInfoTip::showForAWhile()
{
    setVisible(true);
    startTimer(hideDelayMs); // a running timer starts over
}

void ControlPointInfoTip::timerCallback()
{
    setVisible(false);
    // Stopping the timer makes the hide a single event until the next showForAWhile.
    stopTimer();
}

void ControlPointInfoTip::refresh(juce::Value& value)
{
    // Cases follow the point's binding order: 0 Frequency, 1 Q, 2 Gain, 3 Enabled. Frequency is
    // rounded to whole hertz (1234.6 gives "1235 Hz"); gain and Q go through float before
    // formatting.
    switch (indexOf(value))
    {
        case 0:
            frequencyLabel.setText(
                juce::String::formatted("%d Hz", juce::roundToInt(static_cast<double>(value.getValue()))),
                juce::dontSendNotification);
            break;
        case 2:
            gainLabel.setText(
                juce::String::formatted("%.1f dB", static_cast<double>(static_cast<float>(value.getValue()))),
                juce::dontSendNotification);
            break;
        case 1:
            qLabel.setText(juce::String::formatted("%.3f Q", static_cast<double>(static_cast<float>(value.getValue()))),
                           juce::dontSendNotification);
            break;
        // Enabled has no row; only the frame colour in paint depends on it.
        case 3: repaint(); break;
        default: break;
    }
}

void ControlPointInfoTip::valueChanged(juce::Value& value)
{
    refresh(value);
}

void ControlPointInfoTip::resized()
{
    // Leaves 6 px on each side and 1 px at top and bottom, never a negative size: for the 74 x 80
    // tip the area is 62 x 78 and each row 26 px tall.
    auto area = juce::Rectangle<int>(6, 1, juce::jmax(getWidth() - 12, 0), juce::jmax(getHeight() - 2, 0));
    const int third = area.getHeight() / 3;
    for (auto* row : {&frequencyLabel, &gainLabel, &qLabel})
        row->setBounds(area.removeFromTop(juce::jmin(third, area.getHeight())));
}

void ControlPointInfoTip::paint(juce::Graphics& g)
{
    const auto w = static_cast<float>(getWidth());
    const auto h = static_cast<float>(getHeight());
    g.setColour(valueAsBool(3) ? enabledColour : disabledColour);
    g.fillRoundedRectangle(0.0f, 0.0f, w, h, 4.0f);
    g.setColour(innerColour);
    // The inner fill inset by 1.5 px leaves only a 1.5-px ring of the frame colour visible.
    g.fillRoundedRectangle(1.5f, 1.5f, juce::jmax(w - 3.0f, 0.0f), juce::jmax(h - 3.0f, 0.0f), 2.5f);
}

// ---- ResponseGraph ----

// A band's point binds its Frequency, Q, Gain and Enabled among the graph's paths.
ref::PropertyPathList ResponseGraph::Handles::pointPaths(const ResponseGraph& graph, int band)
{
    const auto& all = graph.getPaths();
    // Binding 0 is the graph's own place, hence the + 1: band 2 gives first = 11, and the point
    // gets paths 11, 12, 13 and 15, skipping Type at 14.
    const auto first = fieldsPerBand * static_cast<std::size_t>(band) + 1;
    return ref::PropertyPathList{all[first], all[first + 1], all[first + 2], all[first + 4]};
}

ResponseGraph::Handles::Handles(int band, ResponseGraph& graph, float minFrequency, float maxFrequency, float minGain,
                                float maxGain)
    : point(ControlPoint::Spec{.paths = pointPaths(graph, band),
                               .labelText = juce::translate(juce::String(band + 1)),
                               .minFrequency = minFrequency,
                               .maxFrequency = maxFrequency,
                               .minGain = minGain,
                               .maxGain = maxGain,
                               .maxDragGain = ResponseGraph::maxDragGain,
                               .infoTip = &tip,
                               .normalImage = embeddedImage("control-point"),
                               .draggingImage = embeddedImage("control-point-dragging"),
                               .disabledImage = embeddedImage("control-point-disabled"),
                               .qMin = qMin,
                               .qMax = qMax,
                               .qStepPerPixel = qStepPerPixel,
                               .doubleClickGain = doubleClickGain,
                               .wheelQFactor = wheelQFactor}),
      tip(ref::PropertyPathList(point.getPaths()), &point)
{
}

ResponseGraph::ResponseGraph(ref::PropertyPathList paths, float minFrequency, float maxFrequency, float minGain,
                             float maxGain, CurveFunction function, float lineThickness)
    : ListeningPropertyBinder(withOwnPlaceFirst(std::move(paths))), curveFunction(std::move(function))
{
    // Expects 22 paths: the own place, five per band for four bands, and the sample rate at 21.
    jassert(getPaths().size() == sampleRateBinding + 1);
    jassert(curveFunction != nullptr);

    curve.logMinX = std::log10(minFrequency);
    curve.logMaxX = std::log10(maxFrequency);
    curve.minY = minGain;
    curve.maxY = maxGain;
    curve.lineThickness = lineThickness;

    // Handles are built before any is added, so each point's paths come from the finished path
    // list.
    for (int band = 0; band < bandCount; ++band)
        handles[static_cast<std::size_t>(band)] =
            std::make_unique<Handles>(band, *this, minFrequency, maxFrequency, minGain, maxGain);

    curveColour = paletteColour(palette::greenAccent);
    // Points are added before all tips, so every tip is drawn in front of every point, including
    // those of other bands.
    for (auto& handle : handles)
        addAndMakeVisible(handle->point);
    for (auto& handle : handles)
        addAndMakeVisible(handle->tip);
}

void ResponseGraph::refresh(juce::Value&)
{
    // Only marks the curve stale; the costly computation waits for paint, so several changes
    // before one paint cost one computation.
    dirty = true;
    repaint();
}

void ResponseGraph::valueChanged(juce::Value& value)
{
    refresh(value);
}

void ResponseGraph::resized()
{
    if (getBoundProperties().empty())
        return;
    for (auto& handle : handles)
        handle->point.updatePosition();
    repaint();
}

void ResponseGraph::paint(juce::Graphics& g)
{
    const auto& bound = getBoundProperties();
    if (bound.empty())
        return;

    // Recomputes only when a value changed and the first band's frequency is bound; otherwise the
    // cached curve is drawn again.
    if (dirty && bound.size() >= 2 && bound[1] != nullptr)
    {
        Parameters parameters;
        for (std::size_t n = 0; n < static_cast<std::size_t>(bandCount); ++n)
        {
            auto& band = parameters.bands[n];
            const auto first = fieldsPerBand * n + 1;
            band.frequency = valueAsDouble(first);
            band.q = valueAsDouble(first + 1);
            band.gain = valueAsDouble(first + 2);
            // Type is read as an integer and narrowed to a byte for the response parameters.
            band.type = static_cast<std::uint8_t>(valueAsInt(first + 3));
            band.enabled = valueAsBool(first + 4);
        }
        parameters.sampleRate = valueAsDouble(sampleRateBinding);
        curveFunction(curve, parameters);
        ++curveComputations;
        dirty = false;
    }

    drawCurve(curve, g, getLocalBounds().toFloat(), curveColour);
}

juce::Path ResponseGraph::curvePath(const Curve& curve, juce::Rectangle<float> area)
{
    const auto map = [&](const std::pair<double, double>& point) {
        const auto x = static_cast<float>(point.first);
        const auto y = static_cast<float>(point.second);
        // The same log-x and linear-y mapping as ControlPoint::updatePosition, offset by the
        // area's origin, so the curve lines up with the handles.
        return juce::Point<float>((x - curve.logMinX) / (curve.logMaxX - curve.logMinX) * area.getWidth() + area.getX(),
                                  area.getHeight() + area.getY()
                                      - (y - curve.minY) / (curve.maxY - curve.minY) * area.getHeight());
    };

    juce::Path path;
    // Tracks whether a sub-path is open; a skipped point closes it, so the next finite point
    // starts a new sub-path instead of joining across the gap.
    bool lineOpen = false;
    for (const auto& point : curve.points)
    {
        const auto mapped = map(point);
        // A finite curve can still map beyond the float range.
        if (!std::isfinite(mapped.x) || !std::isfinite(mapped.y))
        {
            lineOpen = false;
            continue;
        }
        if (lineOpen)
            path.lineTo(mapped);
        else
            path.startNewSubPath(mapped);
        lineOpen = true;
    }
    return path;
}

void ResponseGraph::drawCurve(const Curve& curve, juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour)
{
    // A curve without points draws nothing; otherwise it is stroked with mitred joins and butt
    // ends at the curve's own thickness.
    if (curve.points.empty())
        return;
    g.setColour(colour);
    g.strokePath(curvePath(curve, area),
                 juce::PathStrokeType(curve.lineThickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt),
                 juce::AffineTransform());
}
} // namespace varnel::component
