#pragma once

// Names of the groups and properties of both parameter trees, and of the path
// names that panels and widgets use. Each constant holds its own text
// (ids::Volume is "Volume"); identifiers are pooled, so equal texts compare
// equal.

#include <juce_core/juce_core.h>

// The identifiers in their order of creation.
// clang-format off
#define VARNEL_STATE_IDS(X) \
    X(HardwareBox) X(SampleRate) X(SoloSource) X(BufferSize) \
    X(MasterSliderMap) X(LEDBrightness) X(MobileStatus) X(Input12Source) \
    X(MobileStreamingMode) X(Main) X(Input12StereoLinked) X(Input1) \
    X(Input2) X(Name) X(Volume) X(Level) \
    X(FaderMixA) X(FaderMixB) X(PhantomPower) X(HighPassFilter) \
    X(PhaseFlip) X(StartGainCalibration) X(StartNoiseLevelCalibration) X(Compressor) \
    X(Active) X(Threshold) X(Ratio) X(Attack) \
    X(Release) X(Makeup) X(AutoMakeup) X(Gain) \
    X(InLevel) X(Expander) X(Reduction) X(Equalizer) \
    X(OutLevel) X(Channel1) X(Channel2) X(Channel3) \
    X(Channel4) X(Enabled) X(Frequency) X(Type) \
    X(Q) X(Clipping) X(CalibrationStatus) X(MixAMute) \
    X(MixBMute) X(MixABLinked) X(Mute) X(AuxIn) \
    X(LeftLevel) X(RightLevel) X(Connected) X(Ducker) \
    X(MobileIn) X(Out12) X(Out34) X(Out56) \
    X(Out78) X(MixerA) X(MixerB) X(Loopback) \
    X(Source) X(Loopback2) X(Loopback3) X(Speakers) \
    X(Headphone1) X(Headphone2) X(MobileOut) X(DuckerActive) \
    X(DuckerBitInput1) X(DuckerBitInput2) X(DuckerBitAuxIn) X(DuckerBitMobileIn) \
    X(DuckerButtons) X(ClipGain) X(CleanPreampType) X(WarmPreampType) \
    X(VividPreampType) X(Denoise) X(Compress) X(AutoGain) \
    X(MainHeader) X(Speaker) X(Headphone) X(Monitor) \
    X(Microphone) X(Instrument) X(InputsCaption) X(Balance) \
    X(MonitorMicrophone) X(MonitorInstrument) X(ExternalGainControl) X(MixToSpeakers) \
    X(HighImpedanceHeadphone) X(HighVolumeSpeaker) X(MobileStreaming) X(MacOSStreaming) \
    X(Icons) X(Metering) X(Parameter) X(GainReduction) \
    X(CustomButton) X(Dim) X(Mono) X(AutoSetupProgress) \
    X(AutoSetupResult) X(FactoryReset) X(DenoiseMeasurement) X(AutoGainMicPlusInst) \
    X(DenoiseMicPlusInst) X(ResetLedColors)
// clang-format on

namespace varnel::tree::ids
{

#define VARNEL_DECLARE_STATE_ID(name) extern const juce::Identifier name;
VARNEL_STATE_IDS(VARNEL_DECLARE_STATE_ID)
#undef VARNEL_DECLARE_STATE_ID

} // namespace varnel::tree::ids
