/*
 * Emulates one USB audio device (pello, marsk or marskMobile) with its product id, BCD revision,
 * interface path and configuration descriptor, plus a byte store of firmware messages keyed by
 * address and sized from the model's static table. The constructor derives the ids and firmware,
 * then resetStore lays the factory defaults over an all-zero store. A call to read first runs
 * per-read work (meters driven by a shared tick, PELLO measurement progress, MARSK calibrations
 * and processor readings) and then returns the stored bytes. A call to write turns two command
 * addresses into actions and copies all other bytes into the store. Progress counts status reads
 * and milliseconds of the caller's clock, so nothing finishes without reads.
 */
#include "platform/standin/EmulatedDevice.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace varnel::standin
{
namespace
{

// Present in every model's table; resetStore writes 1 and 0 into its first two bytes.
constexpr std::uint16_t kApiMessage = 0x000A; // varnel_api_t, API version 0

// Message tables of the firmware: address, size, readable, writable.
constexpr MessageSpec kPelloMessages[] = {
    {kApiMessage, 64, true, false}, {0x0100, 128, true, true}, // settings
    {0x0102, 64, true, false},                                 // status
    {0x0103, 64, true, false},                                 // version
    {0x0104, 64, false, true},                                 // triggers
};
// These sizes fix the vectors resetStore allocates, so every marsk offset below must fit them: the
// clip counters at 132 and 136 end at 140, and the meters at 140..146 end at 148, both inside the
// 192-byte levels message.
constexpr MessageSpec kMarskMessages[] = {
    {kApiMessage, 64, true, false}, {0x0100, 128, true, true}, // settings
    {0x0101, 64, true, false},                                 // status
    {0x0102, 128, true, true},                                 // mixer
    {0x010A, 128, true, false},                                // version
    {0x010C, 64, false, true},                                 // DSP event
    {0x010D, 256, true, true},                                 // DSP
    {0x0111, 192, true, false},                                // levels
};
// The mobile model has only the API message, so a read of any other address finds no entry in the
// store.
constexpr MessageSpec kMobileMessages[] = {
    {kApiMessage, 64, true, false},
};

// Returns a span over the constexpr arrays above, valid for the program's life; a model outside
// the switch gets an empty span, so findMessage finds nothing for it.
std::span<const MessageSpec> messageTable(Model model)
{
    switch (model)
    {
        case Model::pello: return kPelloMessages;
        case Model::marsk: return kMarskMessages;
        case Model::marskMobile: return kMobileMessages;
    }
    return {};
}

namespace pello
{
// These repeat the PELLO table's addresses; resetStore allocates from the table while the code
// indexes by these names, so the two must agree.
constexpr std::uint16_t settings = 0x0100, status = 0x0102, version = 0x0103, triggers = 0x0104;
// settings offsets
constexpr std::size_t micGain = 0, instGain = 10, speakerVolume = 20, headphoneVolume = 27, ledBrightness = 37,
                      ledColours = 38;
// One-byte switches and choices in the settings message; runCustomButtonAction flips or steps
// them, and customShort selects which action it runs.
constexpr std::size_t micMute = 2, micPreampStyle = 6, instPreampStyle = 15, speakerMute = 22, speakerDim = 25,
                      speakerMono = 26, headphoneMute = 29, headphoneDim = 32, headphoneMono = 33, customShort = 53;
// status offsets
constexpr std::size_t micLevel = 0, micReportedGain = 2, instLevel = 9, instReportedGain = 11, stereoLevels = 18,
                      resultFlags = 35, progress = 36, active = 37, touchEvent = 38, micClips = 46, instClips = 48;
// Defaults of the five LED colours: icons, mute, values, metering, gain reduction.
constexpr std::uint32_t kLedDefaults[5] = {0xFFFFFF, 0xFF0000, 0x00A0FF, 0x00FF40, 0xFFA000};

// What a measurement command measures.
bool measuresGain(PelloCommand command)
{
    // Only the three auto-gain commands count, so only they can leave a new gain in
    // finishPelloMeasurement.
    return command == PelloCommand::autoGainMicrophone || command == PelloCommand::autoGainInstrument
           || command == PelloCommand::autoGainMicPlusInst;
}
bool measuresMicrophone(PelloCommand command)
{
    // The mic-plus-inst commands count for both channels, so a clip or a finished gain touches
    // both.
    return command == PelloCommand::autoGainMicrophone || command == PelloCommand::autoGainMicPlusInst
           || command == PelloCommand::denoiseMicrophone || command == PelloCommand::denoiseMicPlusInst;
}
bool measuresInstrument(PelloCommand command)
{
    return command == PelloCommand::autoGainInstrument || command == PelloCommand::autoGainMicPlusInst
           || command == PelloCommand::denoiseInstrument || command == PelloCommand::denoiseMicPlusInst;
}
} // namespace pello

namespace marsk
{
constexpr std::uint16_t settings = 0x0100, status = 0x0101, mixer = 0x0102, version = 0x010A, dspEvent = 0x010C,
                        dsp = 0x010D, levels = 0x0111;
// Settings volumes are 16-bit values in 1/256 dB, two bytes apart: output n sits at 2n and input n
// at 15 + 2n.
constexpr std::size_t outVolumes = 0, inVolumes = 15, ledBrightness = 60;
// Status byte 13 is input 1 and byte 14 input 2; write sets it to 0 when a calibration starts and
// advanceMarskStatus puts the result there.
constexpr std::size_t calibrationStatus = 13; // + input
constexpr std::size_t auxConnected = 0, mobileStatus = 6;
constexpr std::uint8_t mobileConnected = 1;
// Major, minor and patch sit at 49, 50 and 51 of the version message.
constexpr std::size_t versionBytes = 49;
constexpr std::size_t clipCounts = 132; // uint32 per input
// Switches of the DSP processors in the settings block, per input / ducker / mix.
constexpr std::size_t expanderOn = 43, compressorOn = 45, equalizerOn = 49, duckerOn = 51, maximizerOn = 58;
// Their settings in the DSP block.
constexpr std::size_t equalizerBands = 0, equalizerGain = 32, expanderSettings = 68, compressorSettings = 128,
                      maximizerSettings = 156, duckerSettings = 182;
// Their readings in the levels message: (level in, gain) pairs, the equalizer's (in, out).
constexpr std::size_t expanderReadings = 32, compressorReadings = 40, duckerReadings = 48, maximizerReadings = 72,
                      equalizerReadings = 80, levelIn = 88;
} // namespace marsk

// Stores a 16-bit little-endian value with negatives in two's complement: dB(-20) = -5120 becomes
// 0xEC00, stored as 0x00 then 0xEC.
void put16(std::vector<std::uint8_t>& bytes, std::size_t offset, int value)
{
    const auto v = static_cast<std::uint16_t>(value);
    bytes[offset] = static_cast<std::uint8_t>(v & 0xFF);
    bytes[offset + 1] = static_cast<std::uint8_t>(v >> 8);
}

// Reads the two bytes as a signed 16-bit value, so 0x00, 0xEC gives -5120; stored values of 0x8000
// and above read as negative.
int get16(const std::vector<std::uint8_t>& bytes, std::size_t offset)
{
    return static_cast<std::int16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

// Little-endian 32-bit store for the MARSK clip counters; together with get32 it makes a counter
// wrap at 2^32.
void put32(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint32_t get32(const std::vector<std::uint8_t>& bytes, std::size_t offset)
{
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= static_cast<std::uint32_t>(bytes[offset + i]) << (8 * i);
    return v;
}

// The firmware's fixed-point unit is 1/256 dB: dB(30) = 7680 and dB(-6) = -1536; the cast
// truncates toward zero.
constexpr int dB(double value)
{
    return static_cast<int>(value * 256);
}

// A quiet signal in use, about -48 to -20 dB: it moves on every read, each channel its own way.
double signalDb(std::uint32_t tick, int channel)
{
    // Two sines of amplitude 9 and 5 around -34 dB bound the value; the channel shifts both
    // phases, so at tick 0 channel 0 gives -34 while channel 1 gives about -34 + 8.93 + 2.82 ≈
    // -22.25.
    const double t = static_cast<double>(tick);
    return -34.0 + 9.0 * std::sin(t * 0.11 + channel * 1.7) + 5.0 * std::sin(t * 0.37 + channel * 0.6);
}

int meterCount(double dBValue)
{
    // Same scale as dB() but for doubles, truncating toward zero: -34.7 dB gives -8883.
    return static_cast<int>(dBValue * 256.0);
}

double dbOf(const std::vector<std::uint8_t>& bytes, std::size_t offset)
{
    // Inverse of meterCount for a stored field: a stored -5120 reads as -20.0 dB.
    return get16(bytes, offset) / 256.0;
}

std::uint8_t bcd(int value)
{
    // Packs two decimal digits, so 22 gives 0x22 and 7 gives 0x07; the value must stay below 100.
    return static_cast<std::uint8_t>(((value / 10) << 4) | (value % 10));
}

} // namespace

std::uint16_t dfuProductId(Model model)
{
    // MARSK and its mobile variant share one DFU product id.
    switch (model)
    {
        case Model::pello: return 0x000A;
        case Model::marsk: return 0x000B;
        case Model::marskMobile: return 0x000B;
    }
    return 0;
}

std::uint16_t defaultProductId(Model model)
{
    // Used by the constructor when the spec names no product id; runPelloCommand can replace the
    // PELLO's while running.
    switch (model)
    {
        case Model::pello: return 0x0004;
        case Model::marsk: return 0x0005;
        case Model::marskMobile: return 0x0006;
    }
    return 0;
}

FirmwareVersion defaultFirmware(Model model)
{
    switch (model)
    {
        // Newer than the versions the program expects, so that its pages open; a device that
        // needs a firmware update is one option away ("fw=1.0.6", "fw=2.2.4").
        case Model::pello: return {1, 0, 7};
        case Model::marsk: return {2, 2, 5};
        case Model::marskMobile: return {1, 0, 0};
    }
    return {};
}

std::string_view modelName(Model model)
{
    switch (model)
    {
        case Model::pello: return "pello";
        case Model::marsk: return "marsk";
        case Model::marskMobile: return "mobile";
    }
    return "?";
}

// A product id given in the spec is used as is in either mode, but it becomes the application id
// only when the device starts outside DFU; a MARSK with dfuMode and no product id starts at 0x000B
// and comes back as 0x0005. resetStore runs in the body because it copies firmware into the
// version messages.
EmulatedDevice::EmulatedDevice(int deviceId, const DeviceSpec& spec, std::string serialNumber)
    : id(deviceId), model(spec.model),
      productId(spec.productId != 0 ? spec.productId
                                    : (spec.dfuMode ? dfuProductId(spec.model) : defaultProductId(spec.model))),
      applicationProductId(spec.productId != 0 && !spec.dfuMode ? spec.productId : defaultProductId(spec.model)),
      serial(std::move(serialNumber)), firmware(spec.firmware.value_or(defaultFirmware(spec.model))),
      dfuMode(spec.dfuMode), listedByDriver(spec.listedByDriver), descriptor(spec.descriptor)
{
    resetStore();
}

// Rebuilds every message at its table size, all zero, and then applies the defaults, so anything
// written before is lost.
void EmulatedDevice::resetStore()
{
    messages.clear();
    for (const auto& m : messageTable(model))
        messages[m.address].assign(m.size, 0);
    auto& api = messages[kApiMessage];
    api[0] = 1; // message API version
    api[1] = 0; // revision

    // The PELLO's version bytes come from firmware: 1.0.7 stores 1, 0 and 7 at offsets 0 to 2.
    if (model == Model::pello)
    {
        resetPelloSettings();
        auto& version = messages[pello::version];
        version[0] = firmware.major;
        version[1] = firmware.minor;
        version[2] = firmware.patch;
    }
    else if (model == Model::marsk)
    {
        auto& s = messages[marsk::settings];
        // Outputs 0, 1, 3 and 4 start at -20 dB (stored -5120); output 2 keeps the zero the store
        // began with.
        for (std::size_t out : {0, 1, 3, 4})
            put16(s, marsk::outVolumes + 2 * out, dB(-20));
        put16(s, marsk::inVolumes, dB(20));
        put16(s, marsk::inVolumes + 2, dB(20));
        put16(s, marsk::inVolumes + 8, dB(0));
        s[marsk::ledBrightness] = 2;
        auto& mixer = messages[marsk::mixer];
        // Fourteen 16-bit mixer levels at -6 dB fill bytes 0 to 27 of the 128-byte mixer message.
        for (std::size_t i = 0; i < 14; ++i)
            put16(mixer, 2 * i, dB(-6));
        auto& dsp = messages[marsk::dsp];
        // The factory's equalizer: low shelf, two peaks, high shelf, every band on and flat.
        const int bandHz[4] = {100, 400, 2500, 8000};
        const std::uint8_t bandType[4] = {0, 2, 2, 1}; // low shelf, peak, peak, high shelf
        // Each input owns 34 DSP bytes: four 8-byte bands (+0 on, +1 type, +2 frequency, +6 Q),
        // then the equalizer gain at +32, which is where marsk::equalizerGain + 34 * input points.
        // The Q of 181 stands for 181/256 ≈ 0.707.
        for (std::size_t input = 0; input < 2; ++input)
            for (std::size_t band = 0; band < 4; ++band)
            {
                const std::size_t at = marsk::equalizerBands + input * 34 + band * 8;
                dsp[at] = 1;
                dsp[at + 1] = bandType[band];
                put16(dsp, at + 2, bandHz[band]);
                put16(dsp, at + 6, 181); // Q 0.707
            }
        // Compressor blocks start at 128 with 14 bytes per input, and expander blocks start at 68
        // with 16. The compressor ratio is stored as dB(4) = 1024 because advanceMarskReadings
        // reads it with dbOf, while the expander ratio is a plain byte.
        for (std::size_t input = 0; input < 2; ++input)
        {
            put16(dsp, 128 + 14 * input, dB(4));   // compressor ratio 4:1
            put16(dsp, 130 + 14 * input, dB(-20)); // threshold
            put16(dsp, 134 + 14 * input, 10);      // attack ms
            put16(dsp, 136 + 14 * input, 100);     // release ms
            const std::size_t expander = 68 + 16 * input;
            dsp[expander] = 2; // ratio 1:2
            dsp[expander + 1] = 2;
            put16(dsp, expander + 2, dB(-50)); // thresholds
            put16(dsp, expander + 4, dB(-50));
            put16(dsp, expander + 6, dB(20)); // maximum attenuation
            put16(dsp, expander + 8, 5);      // attack ms
            put16(dsp, expander + 10, 100);   // release ms
        }
        // Six 9-byte ducker blocks from 182: byte 0 holds the keys (left at 0, so no input keys a
        // ducker), +1 the threshold, +3 the attenuation, +5 the attack, +7 the release.
        for (std::size_t ducker = 0; ducker < 6; ++ducker)
        {
            const std::size_t at = 182 + 9 * ducker;
            put16(dsp, at + 1, dB(-30));
            // The firmware keeps the attenuation of the first playback pair's ducker negated.
            put16(dsp, at + 3, dB(ducker == 2 ? -12 : 12));
            put16(dsp, at + 5, 20);  // attack ms
            put16(dsp, at + 7, 500); // release ms
        }
        // Maximizer blocks are 13 bytes from 156 and the threshold is read at +1, so mix A's is at
        // 157 and mix B's at 170.
        put16(dsp, 157, dB(-13)); // mix A maximizer threshold
        put16(dsp, 159, dB(-3));  // mix A target
        put16(dsp, 170, dB(-13));
        put16(dsp, 172, dB(-3));
        setMarskVersionBytes();
        // On the desk: a cable in the aux input and a phone on the mobile port.
        auto& st = messages[marsk::status];
        st[marsk::auxConnected] = 1;
        st[marsk::mobileStatus] = marsk::mobileConnected;
    }
}

// Shared by resetStore and finishDownload so that both write the MARSK version to the same three
// bytes.
void EmulatedDevice::setMarskVersionBytes()
{
    auto& version = messages[marsk::version];
    version[marsk::versionBytes] = firmware.major;
    version[marsk::versionBytes + 1] = firmware.minor;
    version[marsk::versionBytes + 2] = firmware.patch;
}

// Zeroes the whole settings message first, so every switch, custom action and preamp style returns
// to 0. Used at construction and by the factory-reset command.
void EmulatedDevice::resetPelloSettings()
{
    auto& s = messages[pello::settings];
    std::fill(s.begin(), s.end(), std::uint8_t{0});
    put16(s, pello::micGain, dB(30));
    put16(s, pello::instGain, dB(20));
    put16(s, pello::speakerVolume, dB(-20));
    put16(s, pello::headphoneVolume, dB(-20));
    s[pello::ledBrightness] = 80;
    resetPelloLedColours();
}

// Writes five RGB triples from offset 38, red first: colour i takes bytes 38 + 3i to 40 + 3i, so
// 0x00A0FF goes to 44..46 as 0x00, 0xA0, 0xFF. The last triple ends at 52, just before
// customShort.
void EmulatedDevice::resetPelloLedColours()
{
    auto& s = messages[pello::settings];
    for (std::size_t i = 0; i < 5; ++i)
        for (std::size_t c = 0; c < 3; ++c)
            s[pello::ledColours + 3 * i + c] = static_cast<std::uint8_t>(pello::kLedDefaults[i] >> (16 - 8 * c));
}

std::uint16_t EmulatedDevice::bcdRevision() const
{
    // For 2.2.4, bcd(22) = 0x22 goes to the high byte and the patch 4 becomes 0x40, giving 0x2240.
    if (dfuMode && model == Model::marsk)
    {
        // The MARSK's DFU image reports its version shifted by one digit: 2.2.4 reads 22.4.0.
        return static_cast<std::uint16_t>((bcd(firmware.major * 10 + firmware.minor) << 8)
                                          | ((firmware.patch & 0xF) << 4));
    }
    // Firmware 1.0.7 gives 0x0100 | 0x00 | 0x07 = 0x0107; minor and patch keep only their low four
    // bits, so a minor of 12 shows as 0xC.
    return static_cast<std::uint16_t>((bcd(firmware.major) << 8) | ((firmware.minor & 0xF) << 4)
                                      | (firmware.patch & 0xF));
}

// Vendor and product ids are printed as four upper-case hex digits each; the serial is widened one
// char at a time, so only an ASCII serial comes through unchanged.
std::wstring EmulatedDevice::interfacePath() const
{
    wchar_t ids[32];
    std::swprintf(ids, 32, L"VID_%04X&PID_%04X", kVendorId, productId);
    return L"\\\\?\\USB#" + std::wstring(ids) + L"#" + std::wstring(serial.begin(), serial.end()) + L"#"
           + L"{A5DCBF10-6530-11D2-901F-00C04FB951ED}";
}

std::uint8_t EmulatedDevice::dfuInterfaceNumber() const
{
    // In application mode the DFU interface follows the others: the PELLO has interfaces 0 to 2
    // and the others 0 to 3, hence 3 or 4. configDescriptor numbers its DFU interface with this.
    if (dfuMode)
        return 0;
    return model == Model::pello ? 3 : 4;
}

bool EmulatedDevice::usesUac1RequestCodes() const
{
    return model == Model::pello && firmware.minor > 10;
}

std::vector<std::uint8_t> EmulatedDevice::configDescriptor() const
{
    // A 9-byte header whose total length (bytes 2 and 3) and interface count (byte 4) are patched
    // after every interface is in place; addInterface numbers interfaces in the order they are
    // added.
    std::vector<std::uint8_t> d = {9, 2, 0, 0, 0, 1, 0, 0x80, 250};
    std::uint8_t interfaces = 0;
    auto addInterface = [&](std::uint8_t cls, std::uint8_t sub, std::uint8_t protocol) {
        d.insert(d.end(), {9, 4, interfaces++, 0, 0, cls, sub, protocol, 0});
    };
    auto addDfu = [&](std::uint8_t protocol) {
        // The descriptor variants insert filler blocks in front of the DFU interface, or leave it
        // out so that the count covers only the other interfaces.
        if (descriptor == DescriptorVariant::noDfuInterface)
            return;
        if (descriptor == DescriptorVariant::zeroLength)
            d.insert(d.end(), {0, 0x24, 0, 0});
        if (descriptor == DescriptorVariant::lengthOverBuffer)
            while (d.size() < 1040)
                d.insert(d.end(), {4, 0x24, 0xFF, 0});
        const std::uint8_t number = dfuMode ? 0 : dfuInterfaceNumber();
        d.insert(d.end(), {9, 4, number, 0, 0, 0xFE, 1, protocol, 0});
        d.insert(d.end(), {9, 0x21, 0x0B, 0xFF, 0x00, 0x00, 0x04, 0x10, 0x01}); // DFU functional
        // The count rises to cover the DFU number: a PELLO in application mode gets 4, a MARSK 5,
        // and DFU mode 1.
        interfaces = static_cast<std::uint8_t>(std::max<int>(interfaces, number + 1));
    };
    if (dfuMode)
    {
        addDfu(2);
    }
    else
    {
        addInterface(1, 1, 0x20);                                   // audio control
        d.insert(d.end(), {9, 0x24, 1, 0x00, 0x02, 8, 0x40, 0, 0}); // its class-specific header
        addInterface(1, 2, 0x20);                                   // audio streaming out
        addInterface(1, 2, 0x20);                                   // audio streaming in
        if (model != Model::pello)
            addInterface(3, 0, 0); // HID
        addDfu(1);
    }
    // The total length is little-endian: a PELLO in application mode with the plain variant is 63
    // bytes, stored as 63 and 0.
    d[2] = static_cast<std::uint8_t>(d.size() & 0xFF);
    d[3] = static_cast<std::uint8_t>(d.size() >> 8);
    d[4] = interfaces;
    // Truncates after the lengths are patched, so only the first byte is returned.
    if (descriptor == DescriptorVariant::tooShort)
        d.resize(1);
    return d;
}

// Looks in the static table for the size and access flags and never touches the store; gives null
// for an address the model lacks.
const MessageSpec* EmulatedDevice::findMessage(std::uint16_t address) const
{
    for (const auto& m : messageTable(model))
        if (m.address == address)
            return &m;
    return nullptr;
}

// Gives the stored bytes for change with no per-read work, or null when the address is absent.
std::vector<std::uint8_t>* EmulatedDevice::store(std::uint16_t address)
{
    const auto it = messages.find(address);
    return it == messages.end() ? nullptr : &it->second;
}

const std::vector<std::uint8_t>& EmulatedDevice::read(std::uint16_t address, std::uint64_t nowMs)
{
    if (model == Model::pello && address == pello::status)
        advancePelloStatus(nowMs);
    else if (model == Model::marsk && address == marsk::status)
        advanceMarskStatus(nowMs);
    else if (model == Model::marsk && address == marsk::levels)
        advanceMarskLevels();
    // Every other address returns its bytes as stored; messages.at throws std::out_of_range for an
    // address the store lacks.
    return messages.at(address);
}

void EmulatedDevice::advancePelloStatus(std::uint64_t nowMs)
{
    auto& st = messages[pello::status];
    const auto& settings = messages[pello::settings];
    // Reported gain is whole dB by integer division: 7680 / 256 = 30, a stored 7800 still reports
    // 30, and a negative gain reports 0.
    st[pello::micReportedGain] = static_cast<std::uint8_t>(std::max(0, get16(settings, pello::micGain) / 256));
    st[pello::instReportedGain] = static_cast<std::uint8_t>(std::max(0, get16(settings, pello::instGain) / 256));
    // meterTick moves once per PELLO status read, so the meters change with the number of reads,
    // not with time.
    if (metersMoving)
    {
        // A signal well below clipping: the clip counters count only what a script makes clip.
        ++meterTick;
        put16(st, pello::micLevel, meterCount(signalDb(meterTick, 0)));
        put16(st, pello::instLevel, meterCount(signalDb(meterTick, 1)));
        // The six stereo levels use channels 2 to 7 at offsets 18 to 28.
        for (std::size_t i = 0; i < 6; ++i)
            put16(st, pello::stereoLevels + 2 * i, meterCount(signalDb(meterTick, 2 + static_cast<int>(i))));
    }
    // finishPelloMeasurement clears the running flag, so later reads leave progress and flags as
    // it left them.
    if (measurementRunning)
        advancePelloMeasurement(st, nowMs);
}

int EmulatedDevice::pelloMeasurementReads() const
{
    // Reads needed for 100%: the script's count first, then the device's measurementReads, then
    // 450 for gain or 200 for denoise. With 450, the 225th read after the reset shows 50%.
    if (pelloScript.statusReads > 0)
        return pelloScript.statusReads;
    if (measurementReads > 0)
        return measurementReads;
    return pello::measuresGain(measurementCommand) ? 450 : 200;
}

void EmulatedDevice::advancePelloMeasurement(std::vector<std::uint8_t>& st, std::uint64_t nowMs)
{
    if (!measurementReset)
    {
        // Still showing the previous measurement until both the stale reads and the start delay
        // have passed.
        if (++measurementStaleReadsDone <= pelloScript.staleReads
            || nowMs - measurementStartedAt < pelloScript.startDelayMs)
            return;
        measurementReset = true;
        st[pello::resultFlags] = 0;
    }
    const int sinceReset = ++measurementReadsDone;
    int progress = 0;
    // Takes the script's entry for this read and repeats the last entry once the list runs out;
    // {10, 60} gives 10, 60, 60 and so on, and never finishes without a 100.
    if (!pelloScript.progress.empty())
        progress = pelloScript.progress[std::min<std::size_t>(sinceReset - 1, pelloScript.progress.size() - 1)];
    else
        progress = std::min(100, sinceReset * 100 / pelloMeasurementReads());
    // A stall below 100 keeps the measurement running on every read.
    if (pelloScript.stallAtPercent >= 0)
        progress = std::min(progress, pelloScript.stallAtPercent);
    st[pello::progress] = static_cast<std::uint8_t>(progress);

    // measurementClipped lets this fire once per measurement, on the first read whose progress
    // reaches clipAtPercent; a mic-plus-inst command raises both clip counters.
    if (pelloScript.clipAtPercent >= 0 && !measurementClipped && progress >= pelloScript.clipAtPercent)
    {
        measurementClipped = true;
        if (pello::measuresMicrophone(measurementCommand))
            put16(st, pello::micClips, get16(st, pello::micClips) + 1);
        if (pello::measuresInstrument(measurementCommand))
            put16(st, pello::instClips, get16(st, pello::instClips) + 1);
    }
    if (progress == 100)
        finishPelloMeasurement(st);
}

void EmulatedDevice::finishPelloMeasurement(std::vector<std::uint8_t>& st)
{
    // Publishes the script's flags with active cleared. The gain changes only when a flag bit in
    // 0x60 is set and the command is auto-gain: the microphone goes to 40 dB (10240) and the
    // instrument to 30 dB (7680).
    measurementRunning = false;
    st[pello::resultFlags] = pelloScript.resultFlags;
    st[pello::active] = 0;
    // Only a gain measurement that succeeded leaves its gain behind.
    if ((pelloScript.resultFlags & 0x60) == 0)
        return;
    auto& s = messages[pello::settings];
    if (!pello::measuresGain(measurementCommand))
        return;
    if (pello::measuresMicrophone(measurementCommand))
        put16(s, pello::micGain, dB(40));
    if (pello::measuresInstrument(measurementCommand))
        put16(s, pello::instGain, dB(30));
}

void EmulatedDevice::advanceMarskStatus(std::uint64_t nowMs)
{
    auto& st = messages[marsk::status];
    // A calibration ends on the status read where its read countdown has reached 0 and
    // calibration.durationMs has passed since its start; with 50 reads and no duration, the 50th
    // status read ends it, writes calibration.result and frees the slot.
    for (std::size_t input = 0; input < 2; ++input)
    {
        if (calibrationKind[input] == 0)
            continue;
        if (calibrationReadsLeft[input] > 0)
            --calibrationReadsLeft[input];
        if (calibrationReadsLeft[input] > 0 || nowMs - calibrationStartedAt[input] < calibration.durationMs)
            continue;
        st[marsk::calibrationStatus + input] = calibration.result;
        // Only a gain calibration with result 1 stores foundGainDb as the input's volume; 24 dB is
        // stored as 6144.
        if (calibrationKind[input] == 1 && calibration.result == 1) // the gain it found
            put16(messages[marsk::settings], marsk::inVolumes + 2 * input, dB(calibration.foundGainDb));
        calibrationKind[input] = 0;
    }
}

void EmulatedDevice::advanceMarskLevels()
{
    // Clip counters grow by one per levels read for each input under calibration, even with the
    // meters stopped; the readings below move only while metersMoving is set.
    auto& lv = messages[marsk::levels];
    // A signal too loud for the input while the device calibrates it.
    if (calibration.clipping)
        for (std::size_t input = 0; input < 2; ++input)
            if (calibrationKind[input] != 0)
                put32(lv, marsk::clipCounts + 4 * input, get32(lv, marsk::clipCounts + 4 * input) + 1);
    if (!metersMoving)
        return;
    ++meterTick;
    advanceMarskReadings(lv);
}

void EmulatedDevice::advanceMarskReadings(std::vector<std::uint8_t>& lv)
{
    // A quiet signal on every channel, well below clipping; each processor's readings follow
    // its switch and its settings, as the device's own processing would.
    const auto& s = messages[marsk::settings];
    const auto& dsp = messages[marsk::dsp];
    const auto level = [&](std::size_t at, double dB) { put16(lv, at, meterCount(dB)); };
    const auto signal = [this](int channel) { return signalDb(meterTick, channel); };
    // Plain meters use their own offset as the channel number, which gives each a separate phase.
    for (const std::size_t at : {12, 14, 16, 18, 24, 26, 28, 30, 92, 94, 96, 98, 100, 102, 140, 142, 144, 146})
        level(at, signal(static_cast<int>(at)));
    for (std::size_t at = 112; at < 128; at += 2)
        level(at, signal(static_cast<int>(at)));
    for (std::size_t input = 0; input < 2; ++input)
    {
        const double in = signal(static_cast<int>(input));
        level(marsk::levelIn + 2 * input, in);
        // Expander: below its threshold the signal is pulled down by the ratio, at most by
        // the maximum attenuation.
        const std::size_t ex = marsk::expanderSettings + 16 * input;
        double expanded = 0.0;
        // With threshold -50, ratio byte 2, maximum 20 dB and input -55, (-50 + 55) × (2 - 1) = 5,
        // which is under 20, so the reading is -5. A ratio byte of 0 or 1 attenuates nothing, and
        // the default signal never falls below -50.
        if (s[marsk::expanderOn + input] != 0 && in < dbOf(dsp, ex + 2))
            expanded = -std::min((dbOf(dsp, ex + 2) - in) * std::max(0, dsp[ex] - 1), std::abs(dbOf(dsp, ex + 6)));
        level(marsk::expanderReadings + 4 * input, in);
        level(marsk::expanderReadings + 4 * input + 2, expanded);
        // Compressor: above its threshold the signal is reduced by the ratio, then raised by
        // the makeup gain; its gain reading holds both.
        const double afterExpander = in + expanded;
        const std::size_t co = marsk::compressorSettings + 14 * input;
        double compressed = 0.0;
        // With the factory block (ratio 4, threshold -20, makeup 0 at +4), a -10 dB signal has 10
        // dB over, cut by 10 × (1 - 1/4) = 7.5, so the reading is -7.5. A stored ratio below 1
        // counts as 1.
        if (s[marsk::compressorOn + input] != 0)
        {
            const double ratio = std::max(1.0, dbOf(dsp, co));
            const double over = std::max(0.0, afterExpander - dbOf(dsp, co + 2));
            compressed = -over * (1.0 - 1.0 / ratio) + dbOf(dsp, co + 4);
        }
        level(marsk::compressorReadings + 4 * input, afterExpander);
        level(marsk::compressorReadings + 4 * input + 2, compressed);
        // Equalizer: its output gain applies while it is on.
        const double intoEqualizer = afterExpander + compressed;
        // The equalizer gain sits after each input's four bands (offsets 32 and 66); while the
        // equalizer is off, the output equals its input.
        const double equalized =
            intoEqualizer + (s[marsk::equalizerOn + input] != 0 ? dbOf(dsp, marsk::equalizerGain + 34 * input) : 0.0);
        level(marsk::equalizerReadings + 4 * input, intoEqualizer);
        level(marsk::equalizerReadings + 4 * input + 2, equalized);
    }
    // Duckers (aux in, mobile in, four playback pairs): the channel is turned down while a
    // keying input is above the threshold.
    const double inputs[2] = {dbOf(lv, marsk::levelIn), dbOf(lv, marsk::levelIn + 2)};
    const double aux = dbOf(lv, 92);
    const double mobile = dbOf(lv, 96);
    const double channels[6] = {aux, mobile, dbOf(lv, 112), dbOf(lv, 116), dbOf(lv, 120), dbOf(lv, 124)};
    for (std::size_t d = 0; d < 6; ++d)
    {
        const std::size_t at = marsk::duckerSettings + 9 * d;
        const std::uint8_t keys = dsp[at];
        double key = -200.0;
        // With no key bit set the key stays at -200, so the ducker stays idle unless its threshold
        // is lower still.
        if (keys & 0x01)
            key = std::max(key, inputs[0]);
        if (keys & 0x02)
            key = std::max(key, inputs[1]);
        if (keys & 0x0C)
            key = std::max(key, aux);
        if (keys & 0x30)
            key = std::max(key, mobile);
        const bool ducking = s[marsk::duckerOn + d] != 0 && key > dbOf(dsp, at + 1);
        level(marsk::duckerReadings + 4 * d, channels[d]);
        // The reading is negative whatever the stored sign, so the negated block 2 from resetStore
        // reads like the others.
        level(marsk::duckerReadings + 4 * d + 2, ducking ? -std::abs(dbOf(dsp, at + 3)) : 0.0);
    }
    // Maximizers of the two mixes: what exceeds the threshold is held back.
    for (std::size_t mix = 0; mix < 2; ++mix)
    {
        // Mixes use channels 40 and 41; the quiet signal never passes the factory threshold of -13
        // dB, so the reading stays 0 until a threshold below -20 is written.
        const double in = signal(40 + static_cast<int>(mix));
        const double threshold = dbOf(dsp, marsk::maximizerSettings + 13 * mix + 1);
        level(marsk::maximizerReadings + 4 * mix, in);
        level(marsk::maximizerReadings + 4 * mix + 2,
              s[marsk::maximizerOn + mix] != 0 && in > threshold ? threshold - in : 0.0);
    }
}

AfterWrite EmulatedDevice::write(std::uint16_t address, std::span<const std::uint8_t> bytes, std::uint64_t nowMs)
{
    // The command word is little-endian in bytes 0 and 1; any value, listed or not, goes to
    // runPelloCommand.
    if (model == Model::pello && address == pello::triggers)
        return runPelloCommand(static_cast<PelloCommand>(bytes[0] | (bytes[1] << 8)), nowMs);
    if (model == Model::marsk && address == marsk::dspEvent)
    {
        for (std::size_t input = 0; input < 2; ++input)
            if (calibration.answers && (bytes[input] == 1 || bytes[input] == 2))
            {
                calibrationKind[input] = bytes[input];
                // measurementReads, when set, also paces MARSK calibrations; otherwise they take
                // 50 status reads.
                calibrationReadsLeft[input] = measurementReads > 0 ? measurementReads : 50;
                calibrationStartedAt[input] = nowMs;
                messages[marsk::status][marsk::calibrationStatus + input] = 0; // busy
            }
        return AfterWrite::nothing;
    }
    // Copies over the start of the stored message and leaves the bytes past the written length as
    // they were.
    auto& target = messages.at(address);
    std::copy(bytes.begin(), bytes.end(), target.begin());
    return AfterWrite::nothing;
}

AfterWrite EmulatedDevice::runPelloCommand(PelloCommand command, std::uint64_t nowMs)
{
    switch (command)
    {
        case PelloCommand::autoGainMicrophone:
        case PelloCommand::autoGainInstrument:
        case PelloCommand::autoGainMicPlusInst:
        case PelloCommand::denoiseMicrophone:
        case PelloCommand::denoiseInstrument:
        // Commands from the host pass startedOnHardware false, so the active byte reads 0.
        case PelloCommand::denoiseMicPlusInst: startMeasurement(command, false, nowMs); return AfterWrite::nothing;
        case PelloCommand::resetLedColours: resetPelloLedColours(); return AfterWrite::nothing;
        case PelloCommand::switchToDeviceMode1:
        case PelloCommand::switchToDeviceMode0:
        {
            // Device mode 1 means product id 0x0002 and mode 0 means 0x0004; asking for the
            // current id does nothing. Both ids change so that a later leaveDfuMode comes back
            // with the new one.
            const std::uint16_t target = command == PelloCommand::switchToDeviceMode1 ? 0x0002 : 0x0004;
            if (productId == target)
                return AfterWrite::nothing;
            productId = applicationProductId = target;
            return AfterWrite::reenumerate;
        }
        // Restores settings only; status, clip counters and version stay.
        case PelloCommand::factoryReset: resetPelloSettings(); return AfterWrite::nothing;
        case PelloCommand::none:
        case PelloCommand::measurementWindowOpened:
        case PelloCommand::measurementWindowClosed: return AfterWrite::nothing;
    }
    return AfterWrite::nothing; // an unknown word changes nothing
}

// Resets the run's counters and marks it running. Without stale reads or a start delay the status
// clears at once; otherwise the old progress and flags stay visible until advancePelloMeasurement
// has passed both.
void EmulatedDevice::startMeasurement(PelloCommand command, bool startedOnHardware, std::uint64_t nowMs)
{
    auto& st = messages[pello::status];
    measurementCommand = command;
    measurementReadsDone = 0;
    measurementStaleReadsDone = 0;
    measurementStartedAt = nowMs;
    measurementRunning = true;
    measurementClipped = false;
    measurementReset = pelloScript.staleReads == 0 && pelloScript.startDelayMs == 0;
    if (measurementReset)
    {
        st[pello::resultFlags] = 0;
        st[pello::progress] = 0;
    }
    st[pello::active] = startedOnHardware ? 1 : 0;
}

void EmulatedDevice::pressCustomButton()
{
    auto& st = messages[pello::status];
    // The touch event byte counts presses and wraps from 255 to 0.
    ++st[pello::touchEvent];
    runCustomButtonAction();
}

void EmulatedDevice::runCustomButtonAction()
{
    // What the firmware does on a short press, by the action in the settings (0, "show the
    // application", only reports the press).
    auto& s = messages[pello::settings];
    auto flip = [&s](std::size_t offset) { s[offset] = s[offset] != 0 ? 0 : 1; };
    auto nextStyle = [&s](std::size_t offset) { s[offset] = static_cast<std::uint8_t>((s[offset] + 1) % 3); };
    // Action 0 and any value without a case change nothing beyond the counter.
    switch (s[pello::customShort])
    {
        case 1: // headphone and speakers muted in turn
            // From all-zero settings the first press mutes the headphone and unmutes the speakers,
            // and the next press reverses both.
            flip(pello::headphoneMute);
            s[pello::speakerMute] = s[pello::headphoneMute] != 0 ? 0 : 1;
            break;
        case 2: // the same, the microphone muted with the headphone
            flip(pello::headphoneMute);
            // The microphone takes the headphone's new mute state.
            s[pello::micMute] = s[pello::headphoneMute];
            s[pello::speakerMute] = s[pello::headphoneMute] != 0 ? 0 : 1;
            break;
        case 8:
            flip(pello::speakerDim);
            s[pello::headphoneDim] = s[pello::speakerDim];
            break;
        case 9:
            flip(pello::speakerMono);
            s[pello::headphoneMono] = s[pello::speakerMono];
            break;
        // Preamp styles cycle 0, 1, 2, 0.
        case 12: nextStyle(pello::micPreampStyle); break;
        case 13: nextStyle(pello::instPreampStyle); break;
        case 14:
        {
            const std::uint8_t steps[] = {40, 80, 100};
            const auto* at = std::find(std::begin(steps), std::end(steps), s[pello::ledBrightness]);
            // Brightness cycles 40, 80, 100 and back to 40; any value not in the list, such as 50,
            // jumps to 40.
            s[pello::ledBrightness] = at == std::end(steps) || at + 1 == std::end(steps) ? steps[0] : at[1];
            break;
        }
        default: break;
    }
}

bool EmulatedDevice::setAuxConnected(bool connected)
{
    // Only the MARSK has these status bytes; another model gets false and nothing changes.
    if (model != Model::marsk)
        return false;
    messages[marsk::status][marsk::auxConnected] = connected ? 1 : 0;
    return true;
}

bool EmulatedDevice::setMobileStatus(std::uint8_t status)
{
    if (model != Model::marsk)
        return false;
    messages[marsk::status][marsk::mobileStatus] = status;
    return true;
}

void EmulatedDevice::enterDfuMode()
{
    // Settings and state stay; only the mode and product id change, and leaveDfuMode restores
    // applicationProductId.
    dfuMode = true;
    productId = dfuProductId(model);
}

void EmulatedDevice::leaveDfuMode()
{
    dfuMode = false;
    productId = applicationProductId;
}

void EmulatedDevice::finishDownload(std::span<const std::uint8_t> image)
{
    static constexpr std::uint8_t marker[] = {'V', 'R', 'N', 'F', 'W'};
    // The version comes from the image when the five-byte marker is followed by three bytes
    // (major, minor, patch), and otherwise from nextFirmware if set. If neither applies, the
    // firmware stays as it was.
    const auto found = std::search(image.begin(), image.end(), std::begin(marker), std::end(marker));
    // When the marker is absent, found equals the end and the distance is 0; a marker with fewer
    // than three bytes after it also falls through.
    if (std::distance(found, image.end()) >= 8)
        firmware = {found[5], found[6], found[7]};
    else if (nextFirmware)
        firmware = *nextFirmware;
    // nextFirmware is used up whatever the image held, and the device leaves DFU before the
    // version bytes are refreshed.
    nextFirmware.reset();
    leaveDfuMode();
    // Settings survive a firmware update; only the version the firmware reports changes.
    if (model == Model::pello)
    {
        auto& version = messages[pello::version];
        version[0] = firmware.major;
        version[1] = firmware.minor;
        version[2] = firmware.patch;
    }
    else if (model == Model::marsk)
    {
        setMarskVersionBytes();
    }
}

} // namespace varnel::standin
