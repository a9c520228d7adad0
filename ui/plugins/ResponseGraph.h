#pragma once
// The equalizer's response view: the combined curve of the four bands and one
// draggable handle per band (drag: frequency and gain; Ctrl-drag or wheel: Q;
// double-click: gain back to 0 dB), each with a small box of the band's
// values that shows for a few seconds after every touch. The grid, labels and
// frame belong to the editor's background picture beneath the graph.

#include "app/toolkit/Component.h"
#include "app/toolkit/MultiRes.h"
#include "model/ListeningPropertyBinder.h"
#include "ui/plugins/EqualizerResponse.h"

#include <array>
#include <functional>
#include <memory>

namespace varnel::component
{
// A bounds constrainer whose limits are shrunk by four insets before the
// framework's own rule keeps a moved component on its parent.
class ComponentBoundsConstrainer : public juce::ComponentBoundsConstrainer
{
public:
    void setInsets(int left, int top, int right, int bottom);
    int getLeftInset() const noexcept { return leftInset; }
    int getTopInset() const noexcept { return topInset; }
    int getRightInset() const noexcept { return rightInset; }
    int getBottomInset() const noexcept { return bottomInset; }

    void checkBounds(juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds,
                     const juce::Rectangle<int>& limits, bool isStretchingTop, bool isStretchingLeft,
                     bool isStretchingBottom, bool isStretchingRight) override;

private:
    int leftInset = 0;
    int topInset = 0;
    int rightInset = 0;
    int bottomInset = 0;
};

class ControlPointInfoTip;

// The handle of one band. Bindings: 0 Frequency, 1 Q, 2 Gain, 3 Enabled. Its
// position follows the bound frequency (log axis) and gain (linear axis)
// across its parent, the graph.
class ControlPoint : public Component, public ref::ListeningPropertyBinder
{
public:
    ControlPoint(ref::PropertyPathList paths, const juce::String& labelText, float minFrequency, float maxFrequency,
                 float minGain, float maxGain, float maxDragGain, ControlPointInfoTip* infoTip, MultiRes normalImage,
                 MultiRes draggingImage, MultiRes disabledImage, float qMin, float qMax, float qStepPerPixel,
                 float doubleClickGain, float wheelQFactor);

    // The same arguments by name: ControlPoint({.paths = ..., .labelText = ..., ...}); every one is
    // needed.
    struct Spec
    {
        ref::PropertyPathList paths;
        juce::String labelText;
        float minFrequency;
        float maxFrequency;
        float minGain;
        float maxGain;
        float maxDragGain;
        ControlPointInfoTip* infoTip;
        MultiRes normalImage;
        MultiRes draggingImage;
        MultiRes disabledImage;
        float qMin;
        float qMax;
        float qStepPerPixel;
        float doubleClickGain;
        float wheelQFactor;
    };
    explicit ControlPoint(Spec spec);

    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseDoubleClick(const juce::MouseEvent& e) override;
    void mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void paint(juce::Graphics& g) override;
    void resized() override;

    void refresh(juce::Value& value) override;
    void valueChanged(juce::Value& value) override;

    // Centres the point on its band's frequency and gain; nothing while unbound.
    void updatePosition();
    // The bound Q; 0 while Q is unbound.
    float getQ() const;
    // Writes the Q limited to qMin..qMax and shows the tip.
    void setQ(float q);
    // Places the tip beside the point (to the left or above it near the far
    // edges), shows it and starts its hide timer again.
    void showInfoTip();

    bool isDragging() const noexcept { return dragging; }
    bool isInQMode() const noexcept { return qMode; }
    const juce::Label& getLabel() const noexcept { return label; }
    const ComponentBoundsConstrainer& getConstrainer() const noexcept { return constrainer; }

    static constexpr int tipWidth = 74;
    static constexpr int tipHeight = 80;

private:
    enum Binding : std::size_t
    {
        frequencyBinding = 0,
        qBinding = 1,
        gainBinding = 2,
        enabledBinding = 3
    };

    void write(std::size_t index, double value);
    juce::Point<int> parentSize() const;

    MultiRes normal;
    MultiRes draggingImage;
    MultiRes disabled;
    juce::Label label;
    float logMinX;
    float logMaxX;
    float minGain;
    float maxGain;
    float maxDragGain;
    bool dragging = false;
    bool qMode = false;
    float startQ = 0.0f;
    float qStepPerPixel;
    float doubleClickGain;
    float wheelQFactor;
    float qMin;
    float qMax;
    ControlPointInfoTip* infoTip;
    ComponentBoundsConstrainer constrainer;
    juce::ComponentDragger dragger;
};

// The values box of one band: frequency, gain and Q rows framed in green, or
// in grey while the band is off. Bindings as its point's.
class ControlPointInfoTip : public Component, public ref::ListeningPropertyBinder, public juce::Timer
{
public:
    ControlPointInfoTip(ref::PropertyPathList paths, ControlPoint* point);

    void paint(juce::Graphics& g) override;
    void resized() override;
    void refresh(juce::Value& value) override;
    void valueChanged(juce::Value& value) override;
    void timerCallback() override;

    // Shows the tip and hides it again after the hide delay (started over by
    // every call).
    void showForAWhile();

    static constexpr int defaultHideDelayMs = 5000;
    // Tests shorten the delay to watch the hide without a long wait.
    void setHideDelayMs(int milliseconds) noexcept { hideDelayMs = milliseconds; }
    int getHideDelayMs() const noexcept { return hideDelayMs; }

    ControlPoint* getPoint() const noexcept { return point; }
    const juce::Label& getFrequencyLabel() const noexcept { return frequencyLabel; }
    const juce::Label& getGainLabel() const noexcept { return gainLabel; }
    const juce::Label& getQLabel() const noexcept { return qLabel; }

private:
    ControlPoint* point;
    juce::Label frequencyLabel;
    juce::Label gainLabel;
    juce::Label qLabel;
    juce::Colour enabledColour;
    juce::Colour disabledColour;
    juce::Colour innerColour;
    int hideDelayMs = defaultHideDelayMs;
};

// The curve view with its four handles and their tips. Bindings: 0 the
// graph's own place; 5(n-1)+1 .. 5(n-1)+5 Frequency, Q, Gain, Type, Enabled
// of band n (1 to 4); 21 the device's sample rate.
class ResponseGraph : public Component, public ref::ListeningPropertyBinder
{
public:
    using Band = response::Band;
    using Parameters = response::Parameters;
    using Curve = response::Curve;
    using CurveFunction = std::function<void(Curve&, const Parameters&)>;

    static constexpr int bandCount = 4;
    static constexpr std::size_t fieldsPerBand = 5;
    static constexpr std::size_t sampleRateBinding = 21;

    // paths: the 21 band and sample-rate paths; the graph puts its own place
    // in front of them. The curve function must not be empty.
    ResponseGraph(ref::PropertyPathList paths, float minFrequency, float maxFrequency, float minGain, float maxGain,
                  CurveFunction curveFunction, float lineThickness);

    void paint(juce::Graphics& g) override;
    void resized() override;
    void refresh(juce::Value& value) override;
    void valueChanged(juce::Value& value) override;

    // The curve's points as a path in the area: x on the log-frequency range
    // across its width, y on the gain range from its bottom up. A point that
    // is not finite there (a NaN or infinite response, or one beyond the
    // float range) is left out and breaks the line: only the finite
    // stretches are drawn, and nothing when no point is finite.
    static juce::Path curvePath(const Curve& curve, juce::Rectangle<float> area);
    // Strokes the curve's path.
    static void drawCurve(const Curve& curve, juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour);

    const Curve& getCurve() const noexcept { return curve; }
    bool isDirty() const noexcept { return dirty; }
    // How often paint computed the curve: once after each change of a bound value, never for a
    // paint that finds nothing changed (tests and benchmarks watch this).
    int getCurveComputations() const noexcept { return curveComputations; }
    ControlPoint& getPoint(int band) { return handles[static_cast<std::size_t>(band)]->point; }
    ControlPointInfoTip& getTip(int band) { return handles[static_cast<std::size_t>(band)]->tip; }

    // The equalizer's values: 20 Hz .. 20 kHz, -20 .. +20 dB, drags up to +10 dB.
    static constexpr float maxDragGain = 10.0f;
    static constexpr float qMin = 0.1f;
    static constexpr float qMax = 10.0f;
    static constexpr float qStepPerPixel = 0.01f;
    static constexpr float doubleClickGain = 0.0f;
    static constexpr float wheelQFactor = 1.0f;

private:
    Curve curve;
    CurveFunction curveFunction;
    juce::Colour curveColour;
    bool dirty = true;
    int curveComputations = 0;
    // A band's point and tip refer to each other, so they are made together.
    struct Handles
    {
        Handles(int band, ResponseGraph& graph, float minFrequency, float maxFrequency, float minGain, float maxGain);
        static ref::PropertyPathList pointPaths(const ResponseGraph& graph, int band);
        ControlPoint point;
        ControlPointInfoTip tip;
    };
    std::array<std::unique_ptr<Handles>, bandCount> handles;
};
} // namespace varnel::component
