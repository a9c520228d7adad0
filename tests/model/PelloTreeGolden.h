/*
 * Holds the PELLO tree's expected leaves as one text constant, one leaf per line. Each line gives
 * a slash-separated path under Main, the value type, whether the leaf can be written, whether it
 * reports changes, and the fields it is bound to. The groups come in a fixed order: microphone,
 * instrument, loopback, speaker, headphone, monitor, then the hardware box.
 */
#pragma once

// Every leaf of the PELLO tree: path, type, access (rw / ro), change test (change / -) and the
// fields it binds (S: settings path, T: status bytes, E: triggers bytes; sampleRate and
// bufferSize are the device's own settings).

namespace varnel::testing
{

// The raw string opens with a line break, so the first row starts on a line of its own, and runs
// of spaces separate the columns. A range such as T:0-1 spans two status bytes, and a leaf bound
// to several fields lists them comma-separated, as BufferSize and each LED colour do. Several
// leaves share one field: the three preamp types share preamp_style, both monitor switches share
// direct_source, and microphone and instrument report the same auto-setup bytes 35 and 36. Every
// action leaf is bound to E:0-1 and reports no change, and Dim and Mono are typed double although
// they bind to on/off settings.
inline constexpr const char* kPelloGolden = R"(
Main/Microphone/Volume                 double  rw change S:mic/gain
Main/Microphone/Level                  double  ro -      T:0-1
Main/Microphone/PhantomPower           bool    rw change S:mic/phantom_enabled
Main/Microphone/HighPassFilter         bool    rw change S:mic/hpf_enabled
Main/Microphone/ClipGain               bool    rw change S:mic/clipguard_enabled
Main/Microphone/Mute                   bool    rw change S:mic/mute
Main/Microphone/Gain                   double  ro -      T:2
Main/Microphone/CleanPreampType        bool    rw change S:mic/preamp_style
Main/Microphone/WarmPreampType         bool    rw change S:mic/preamp_style
Main/Microphone/VividPreampType        bool    rw change S:mic/preamp_style
Main/Microphone/Denoise                bool    rw change S:mic/expander_enabled
Main/Microphone/Compress               bool    rw change S:mic/compressor_enabled
Main/Microphone/AutoSetupProgress      double  ro -      T:36
Main/Microphone/AutoSetupResult        AutosetupResult ro - T:35
Main/Microphone/Clipping               bool    ro -      T:46-47
Main/Microphone/AutoGain               action  rw -      E:0-1
Main/Microphone/DenoiseMeasurement     action  rw -      E:0-1
Main/Microphone/AutoGainMicPlusInst    action  rw -      E:0-1
Main/Microphone/DenoiseMicPlusInst     action  rw -      E:0-1
Main/Instrument/Volume                 double  rw change S:inst/gain
Main/Instrument/Level                  double  ro -      T:9-10
Main/Instrument/HighPassFilter         bool    rw change S:inst/hpf_enabled
Main/Instrument/ClipGain               bool    rw change S:inst/clipguard_enabled
Main/Instrument/Mute                   bool    rw change S:inst/mute
Main/Instrument/Gain                   double  ro -      T:11
Main/Instrument/CleanPreampType        bool    rw change S:inst/preamp_style
Main/Instrument/WarmPreampType         bool    rw change S:inst/preamp_style
Main/Instrument/VividPreampType        bool    rw change S:inst/preamp_style
Main/Instrument/Denoise                bool    rw change S:inst/expander_enabled
Main/Instrument/Compress               bool    rw change S:inst/compressor_enabled
Main/Instrument/AutoSetupProgress      double  ro -      T:36
Main/Instrument/AutoSetupResult        AutosetupResult ro - T:35
Main/Instrument/Clipping               bool    ro -      T:48-49
Main/Instrument/AutoGain               action  rw -      E:0-1
Main/Instrument/DenoiseMeasurement     action  rw -      E:0-1
Main/Loopback/LeftLevel                double  ro -      T:18-19
Main/Loopback/RightLevel               double  ro -      T:20-21
Main/Loopback/Mute                     bool    rw change S:loopback/mute
Main/Speaker/Volume                    double  rw change S:speaker/volume
Main/Speaker/LeftLevel                 double  ro -      T:22-23
Main/Speaker/RightLevel                double  ro -      T:24-25
Main/Speaker/Mute                      bool    rw change S:speaker/mute
Main/Headphone/Volume                  double  rw change S:headphone/volume
Main/Headphone/LeftLevel               double  ro -      T:26-27
Main/Headphone/RightLevel              double  ro -      T:28-29
Main/Headphone/Mute                    bool    rw change S:headphone/mute
Main/Monitor/Balance                   double  rw change S:monitor/balance
Main/Monitor/Dim                       double  rw change S:headphone/dim_enabled
Main/Monitor/Mono                      double  rw change S:headphone/mono_switch_enabled
Main/Monitor/MonitorMicrophone         bool    rw -      S:monitor/direct_source
Main/Monitor/MonitorInstrument         bool    rw -      S:monitor/direct_source
Main/HardwareBox/BufferSize            int     rw change bufferSize,S:gui_persistent/buffer_size
Main/HardwareBox/MasterSliderMap       NativeVolumeControlMapping rw change S:general/native_vol_mapping
Main/HardwareBox/ExternalGainControl   bool    rw change S:general/gain_lock
Main/HardwareBox/MixToSpeakers         OutputSource rw change S:speaker/source
Main/HardwareBox/HighImpedanceHeadphone bool   rw change S:headphone/hi_mode_enabled
Main/HardwareBox/HighVolumeSpeaker     bool    rw change S:speaker/hg_mode_enabled
Main/HardwareBox/MobileStreaming       bool    rw change S:general/mic_inst_mix_enabled
Main/HardwareBox/Icons                 int     rw change S:led/color/icons/0,S:led/color/icons/1,S:led/color/icons/2
Main/HardwareBox/Metering              int     rw change S:led/color/metering/0,S:led/color/metering/1,S:led/color/metering/2
Main/HardwareBox/Mute                  int     rw change S:led/color/mute/0,S:led/color/mute/1,S:led/color/mute/2
Main/HardwareBox/Parameter             int     rw change S:led/color/values/0,S:led/color/values/1,S:led/color/values/2
Main/HardwareBox/GainReduction         int     rw change S:led/color/gr/0,S:led/color/gr/1,S:led/color/gr/2
Main/HardwareBox/LEDBrightness         int     rw change S:led/brightness
Main/HardwareBox/CustomButton          CustomButtonShortPress rw change S:touch/custom_short
Main/HardwareBox/SampleRate            int     rw change sampleRate
Main/HardwareBox/FactoryReset          action  rw -      E:0-1
Main/HardwareBox/ResetLedColors        action  rw -      E:0-1
)";

} // namespace varnel::testing
