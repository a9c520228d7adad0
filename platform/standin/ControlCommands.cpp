#include "platform/standin/ControlCommands.h"

#include "platform/standin/EmulatedDevice.h"

#include <charconv>
#include <cstdio>
#include <sstream>
#include <vector>

namespace varnel::standin
{
namespace
{

// Returned after "ok" for help or an empty line; it documents the syntax that the branches of
// runControlCommand accept.
constexpr std::string_view kHelp =
    "commands:\n"
    "  list                                   devices on the bus\n"
    "  plug pello|marsk|mobile [serial=S] [pid=0x0004] [fw=1.0.6] [dfu] [unlisted]\n"
    "       [descriptor=normal|nodfu|zerolength|overlength|short]\n"
    "  unplug DEV                             DEV = device id or serial prefix\n"
    "  poke DEV ADDRESS OFFSET BYTE...        change message bytes on the hardware\n"
    "  set16 DEV ADDRESS OFFSET VALUE         the same for one little-endian 16-bit value\n"
    "  peek DEV ADDRESS [OFFSET [COUNT]]      message bytes as the device holds them, in hex\n"
    "  meters DEV on|off                      meters moving or frozen\n"
    "  button DEV                             PELLO: press the custom button (runs its action)\n"
    "  hold DEV on|off                        PELLO: stay away after a mode restart until returned\n"
    "  return DEV                             PELLO: come back after a held restart\n"
    "  measure DEV                            PELLO: start a measurement on the device\n"
    "  result DEV FLAGS                       PELLO: result flags at the end of a measurement\n"
    "  calibration DEV STATUS|silent [ms=N] [gain=DB] [clipping]\n"
    "                                         MARSK: how calibrations answer: the status at their end\n"
    "                                         (or none), their duration, the gain found, clipping\n"
    "  aux DEV on|off                         MARSK: a cable in the aux input or none\n"
    "  mobile DEV STATUS                      MARSK: state of the mobile port (1 = connected)\n"
    "  reads DEV N                            status reads a measurement or calibration takes\n"
    "  script DEV [reads=N] [flags=F] [clip=P] [stall=P] [stale=N] [delay=MS]\n"
    "                                         PELLO: how the next measurements go (clip counted,\n"
    "                                         progress stopped at P percent; reads, and time after\n"
    "                                         the start, still showing the last measurement)\n"
    "  listed DEV yes|no                      listed by the driver or only present on USB\n"
    "  nextfw DEV M.m.p                       firmware after the next download\n"
    "  fault FUNCTION STATUS [address=A] [times=N] [zero]\n"
    "  clearfaults\n"
    "  download complete|stall|fail [polls=N] [at=PERCENT]\n"
    "  asio FRAMES                            driver-wide ASIO buffer size\n"
    "  log [N]                                the last N driver calls (default 20)\n"
    "  reset                                  unplug everything, restore defaults\n"
    "  (ADDRESS = (API version << 8) | message id, e.g. 0x0100 for the settings)\n";

// Splits on spaces, tabs, CR and LF, skipping runs of them, so "  plug  pello\r\n" yields two
// words; the views point into the caller's line and live only as long as it does.
std::vector<std::string_view> splitWords(std::string_view line)
{
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size())
    {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r' || line[i] == '\n'))
            ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '\n')
            ++i;
        if (i > start)
            words.push_back(line.substr(start, i - start));
    }
    return words;
}

// Parses a whole word as a signed integer, in decimal or, after "0x" or "0X", in hexadecimal:
// "-0x10" gives -16. These give nullopt: any leftover character, an empty word, a lone "-" or
// "0x", a leading "+", and values beyond long long.
std::optional<long long> number(std::string_view text)
{
    int base = 10;
    bool negative = false;
    if (!text.empty() && text[0] == '-')
    {
        negative = true;
        text.remove_prefix(1);
    }
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
    {
        base = 16;
        text.remove_prefix(2);
    }
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return negative ? -value : value;
}

// Accepts three dot-separated integers, each 0 to 255, as in "1.0.6"; sscanf stops after the third
// number, so characters following it are not examined.
std::optional<FirmwareVersion> version(std::string_view text)
{
    int parts[3] = {0, 0, 0};
    if (std::sscanf(std::string(text).c_str(), "%d.%d.%d", &parts[0], &parts[1], &parts[2]) != 3)
        return std::nullopt;
    for (int p : parts)
        if (p < 0 || p > 255)
            return std::nullopt;
    return FirmwareVersion{static_cast<std::uint8_t>(parts[0]), static_cast<std::uint8_t>(parts[1]),
                           static_cast<std::uint8_t>(parts[2])};
}

// Every failure reply has this one-line form, so a client can tell it from success by its first
// word.
std::string error(std::string_view text)
{
    return "error: " + std::string(text) + "\n";
}

// A number naming an existing device wins; otherwise the whole word, digits included, goes to
// findBySerial, so "7" with no device 7 is still tried as a serial.
std::optional<int> deviceId(IStandinBus& bus, std::string_view text)
{
    if (auto n = number(text); n && bus.device(static_cast<int>(*n)))
        return static_cast<int>(*n);
    return bus.findBySerial(text);
}

// Reads words[first] as the model and every later word as an option; a later duplicate overrides
// an earlier one. The first unrecognised word stops parsing, sets why and yields nullopt, so
// "dfu=1" or an empty "serial=" is refused. pid must lie in 1..0xFFFF.
std::optional<DeviceSpec> parseSpec(const std::vector<std::string_view>& words, std::size_t first, std::string& why)
{
    DeviceSpec spec;
    if (first >= words.size())
    {
        why = "model missing";
        return std::nullopt;
    }
    const auto model = words[first];
    if (model == "pello")
        spec.model = Model::pello;
    else if (model == "marsk")
        spec.model = Model::marsk;
    else if (model == "mobile")
        spec.model = Model::marskMobile;
    else
    {
        why = "unknown model";
        return std::nullopt;
    }
    for (std::size_t i = first + 1; i < words.size(); ++i)
    {
        const auto w = words[i];
        const auto eq = w.find('=');
        const auto key = w.substr(0, eq);
        const auto value = eq == std::string_view::npos ? std::string_view() : w.substr(eq + 1);
        if (key == "serial" && !value.empty())
            spec.serial = std::string(value);
        else if (key == "pid" && number(value) && *number(value) > 0 && *number(value) <= 0xFFFF)
            spec.productId = static_cast<std::uint16_t>(*number(value));
        else if (key == "fw" && version(value))
            spec.firmware = version(value);
        else if (w == "dfu")
            spec.dfuMode = true;
        else if (w == "unlisted")
            spec.listedByDriver = false;
        else if (key == "descriptor" && value == "normal")
            spec.descriptor = DescriptorVariant::normal;
        else if (key == "descriptor" && value == "nodfu")
            spec.descriptor = DescriptorVariant::noDfuInterface;
        else if (key == "descriptor" && value == "zerolength")
            spec.descriptor = DescriptorVariant::zeroLength;
        else if (key == "descriptor" && value == "overlength")
            spec.descriptor = DescriptorVariant::lengthOverBuffer;
        else if (key == "descriptor" && value == "short")
            spec.descriptor = DescriptorVariant::tooShort;
        else
        {
            why = "bad argument " + std::string(w);
            return std::nullopt;
        }
    }
    return spec;
}

// Accepts the name with or without the ten-character "TUSBAUDIO_" prefix and compares it exactly,
// case included, with functionName of each Function below count.
std::optional<Function> functionByName(std::string_view name)
{
    if (name.starts_with("TUSBAUDIO_"))
        name.remove_prefix(10);
    for (int f = 0; f < static_cast<int>(Function::count); ++f)
        if (functionName(static_cast<Function>(f)) == name)
            return static_cast<Function>(f);
    return std::nullopt;
}

std::string listDevices(IStandinBus& bus)
{
    std::ostringstream out;
    out << "ok\n";
    for (const auto& d : bus.devices())
    {
        // snprintf cuts a row longer than the buffer. Each row gives id, model, pid, serial,
        // firmware, "dfu" or "app", the " unlisted" and " away" flags, and then the rate.
        char line[200];
        std::snprintf(line, sizeof line, "%d %s pid=0x%04X serial=%s fw=%d.%d.%d %s%s%s rate=%u\n", d.id,
                      std::string(modelName(d.model)).c_str(), d.productId, d.serial.c_str(), d.firmware.major,
                      d.firmware.minor, d.firmware.patch, d.dfuMode ? "dfu" : "app",
                      d.listedByDriver ? "" : " unlisted", d.onBus ? "" : " away", d.sampleRate);
        out << line;
    }
    return out.str();
}

} // namespace

std::string runControlCommand(IStandinBus& bus, std::string_view line)
{
    const auto w = splitWords(line);
    // An empty or blank line gets the help text, not an error.
    if (w.empty() || w[0] == "help")
        return "ok\n" + std::string(kHelp);
    const auto cmd = w[0];
    if (cmd == "list")
        return listDevices(bus);
    if (cmd == "reset")
    {
        bus.reset();
        return "ok\n";
    }
    if (cmd == "clearfaults")
    {
        bus.clearFaults();
        return "ok\n";
    }
    if (cmd == "plug")
    {
        std::string why;
        const auto spec = parseSpec(w, 1, why);
        if (!spec)
            return error(why);
        const int id = bus.plug(*spec);
        // The second reply line is the new id and the device's serial as the bus reports it.
        return "ok\n" + std::to_string(id) + " " + bus.device(id)->serial + "\n";
    }
    // Bus-wide commands whose arguments do not fit, such as "asio" with no number, are not
    // answered here; they fall through to the device section and get one of its errors.
    if (cmd == "asio" && w.size() == 2 && number(w[1]))
    {
        bus.setAsioBufferSize(static_cast<std::uint32_t>(*number(w[1])));
        return "ok\n";
    }
    if (cmd == "log")
    {
        // N defaults to 20 and the loop starts N entries before the end: 50 calls with N 20 print
        // entries 30 to 49, and a log shorter than N prints whole.
        const auto n = w.size() > 1 && number(w[1]) ? static_cast<std::size_t>(*number(w[1])) : std::size_t{20};
        const auto calls = bus.callLog();
        std::string out = "ok\n";
        for (std::size_t i = calls.size() > n ? calls.size() - n : 0; i < calls.size(); ++i)
            out += describe(calls[i]) + "\n";
        return out;
    }
    if (cmd == "fault" && w.size() >= 3)
    {
        const auto function = functionByName(w[1]);
        const auto status = number(w[2]);
        if (!function || !status)
            return error("usage: fault FUNCTION STATUS [address=A] [times=N] [zero]");
        // Starts with zeroBytes off and times at -1; options may come in any order, and address
        // travels beside the fault rather than inside it.
        Fault fault{static_cast<tusb::Status>(*status), false, -1};
        std::optional<std::uint16_t> address;
        for (std::size_t i = 3; i < w.size(); ++i)
        {
            if (w[i] == "zero")
                fault.zeroBytes = true;
            else if (w[i].starts_with("address=") && number(w[i].substr(8)))
                address = static_cast<std::uint16_t>(*number(w[i].substr(8)));
            else if (w[i].starts_with("times=") && number(w[i].substr(6)))
                fault.times = static_cast<int>(*number(w[i].substr(6)));
            else
                return error("bad argument " + std::string(w[i]));
        }
        bus.injectFault(*function, fault, address);
        return "ok\n";
    }
    if (cmd == "download" && w.size() >= 2)
    {
        // Unset options keep the defaults of DownloadBehaviour; any word other than polls= or at=
        // with a number rejects the whole command before the bus is touched.
        DownloadBehaviour b;
        if (w[1] == "complete")
            b.outcome = DownloadBehaviour::Outcome::complete;
        else if (w[1] == "stall")
            b.outcome = DownloadBehaviour::Outcome::stall;
        else if (w[1] == "fail")
            b.outcome = DownloadBehaviour::Outcome::fail;
        else
            return error("usage: download complete|stall|fail [polls=N] [at=PERCENT]");
        for (std::size_t i = 2; i < w.size(); ++i)
        {
            if (w[i].starts_with("polls=") && number(w[i].substr(6)))
                b.pollsToComplete = static_cast<int>(*number(w[i].substr(6)));
            else if (w[i].starts_with("at=") && number(w[i].substr(3)))
                b.failAtPercent = static_cast<int>(*number(w[i].substr(3)));
            else
                return error("bad argument " + std::string(w[i]));
        }
        bus.setDownloadBehaviour(b);
        return "ok\n";
    }

    // Commands on one device.
    if (w.size() < 2)
        return error("unknown command or missing device; try help");
    // Every command below needs a device, so it is resolved once here, before the command word is
    // checked; an unknown command with no matching second word thus gets "no such device".
    const auto id = deviceId(bus, w[1]);
    if (!id)
        return error("no such device");
    // Turns the bus's success flag into the reply; a refusal carries no reason.
    const auto ok = [](bool done) { return done ? std::string("ok\n") : error("refused"); };
    if (cmd == "unplug")
        return ok(bus.unplug(*id));
    if (cmd == "button")
        return ok(bus.pressCustomButton(*id));
    // For hold, meters and listed, any word other than "on" or "yes" counts as off or no; aux
    // alone insists on "on" or "off".
    if (cmd == "hold" && w.size() == 3)
        return ok(bus.setHoldAfterRestart(*id, w[2] == "on"));
    if (cmd == "return")
        return ok(bus.returnToBus(*id));
    if (cmd == "measure")
        return ok(bus.startHardwareMeasurement(*id));
    if (cmd == "meters" && w.size() == 3)
        return ok(bus.setMetersMoving(*id, w[2] == "on"));
    if (cmd == "listed" && w.size() == 3)
        return ok(bus.setListedByDriver(*id, w[2] == "yes"));
    if (cmd == "result" && w.size() == 3 && number(w[2]))
        return ok(bus.setMeasurementResultFlags(*id, static_cast<std::uint8_t>(*number(w[2]))));
    // "silent" turns answers off and leaves result at its default; gain= takes an integer only,
    // since number rejects "1.5".
    if (cmd == "calibration" && w.size() >= 3 && (number(w[2]) || w[2] == "silent"))
    {
        CalibrationBehaviour b;
        b.answers = w[2] != "silent";
        if (b.answers)
            b.result = static_cast<std::uint8_t>(*number(w[2]));
        for (std::size_t i = 3; i < w.size(); ++i)
        {
            if (w[i].starts_with("ms=") && number(w[i].substr(3)))
                b.durationMs = static_cast<std::uint32_t>(*number(w[i].substr(3)));
            else if (w[i].starts_with("gain=") && number(w[i].substr(5)))
                b.foundGainDb = static_cast<double>(*number(w[i].substr(5)));
            else if (w[i] == "clipping")
                b.clipping = true;
            else
                return error("bad argument " + std::string(w[i]));
        }
        return ok(bus.setCalibrationBehaviour(*id, b));
    }
    if (cmd == "aux" && w.size() == 3 && (w[2] == "on" || w[2] == "off"))
        return ok(bus.setAuxConnected(*id, w[2] == "on"));
    if (cmd == "mobile" && w.size() == 3 && number(w[2]))
        return ok(bus.setMobileStatus(*id, static_cast<std::uint8_t>(*number(w[2]))));
    if (cmd == "script")
    {
        PelloMeasurementScript script;
        for (std::size_t i = 2; i < w.size(); ++i)
        {
            const auto eq = w[i].find('=');
            // A word without "=" or with a non-numeric value stops the command; values are
            // narrowed by cast, so flags=0x1FF becomes 0xFF.
            const auto value = eq == std::string_view::npos ? std::nullopt : number(w[i].substr(eq + 1));
            if (!value)
                return error("script: KEY=NUMBER expected");
            const auto key = w[i].substr(0, eq);
            if (key == "reads")
                script.statusReads = static_cast<int>(*value);
            else if (key == "flags")
                script.resultFlags = static_cast<std::uint8_t>(*value);
            else if (key == "clip")
                script.clipAtPercent = static_cast<int>(*value);
            else if (key == "stall")
                script.stallAtPercent = static_cast<int>(*value);
            else if (key == "stale")
                script.staleReads = static_cast<int>(*value);
            else if (key == "delay")
                script.startDelayMs = static_cast<std::uint32_t>(*value);
            else
                return error("script: unknown key");
        }
        return ok(bus.scriptPelloMeasurement(*id, script));
    }
    if (cmd == "reads" && w.size() == 3 && number(w[2]))
        return ok(bus.setMeasurementReads(*id, static_cast<int>(*number(w[2]))));
    if (cmd == "nextfw" && w.size() == 3 && version(w[2]))
        return ok(bus.setNextFirmware(*id, *version(w[2])));
    if (cmd == "peek" && w.size() >= 3 && w.size() <= 5 && number(w[2]))
    {
        // An empty result is taken as an unknown message; offset and count default to 0 and to the
        // whole length.
        const auto bytes = bus.memory(*id, static_cast<std::uint16_t>(*number(w[2])));
        const auto offset = w.size() > 3 ? number(w[3]) : std::optional<long long>(0);
        const auto count = w.size() > 4 ? number(w[4]) : std::optional<long long>(bytes.size());
        if (bytes.empty())
            return error("no such message");
        // Negative values are refused first, so the unsigned sum cannot wrap: with a 16-byte
        // message, offset 14 and count 4 give 18 and are refused.
        if (!offset || !count || *offset < 0 || *count < 0
            || static_cast<unsigned long long>(*offset) + static_cast<unsigned long long>(*count) > bytes.size())
            return error("past the message's end (" + std::to_string(bytes.size()) + " bytes)");
        std::string out = "ok\n";
        // Two hex digits plus the terminator; bytes print in lowercase, separated by single
        // spaces, e.g. "01 ff 00".
        char hex[4];
        for (auto i = static_cast<std::size_t>(*offset); i < static_cast<std::size_t>(*offset + *count); ++i)
        {
            std::snprintf(hex, sizeof hex, "%02x", bytes[i]);
            out += (i == static_cast<std::size_t>(*offset) ? "" : " ") + std::string(hex);
        }
        return out + "\n";
    }
    // Word 2 is the address and word 3 the offset; all later words are values.
    if ((cmd == "poke" || cmd == "set16") && w.size() >= 5 && number(w[2]) && number(w[3]))
    {
        std::vector<std::uint8_t> bytes;
        for (std::size_t i = 4; i < w.size(); ++i)
        {
            const auto v = number(w[i]);
            if (!v)
                return error("bad value " + std::string(w[i]));
            if (cmd == "set16")
            {
                // set16 writes each value low byte first, so 0x1234 becomes 34 12 and two values
                // give four bytes; poke keeps only each value's low byte.
                bytes.push_back(static_cast<std::uint8_t>(*v & 0xFF));
                bytes.push_back(static_cast<std::uint8_t>((*v >> 8) & 0xFF));
            }
            else
                bytes.push_back(static_cast<std::uint8_t>(*v));
        }
        return ok(bus.changeOnHardware(*id, static_cast<std::uint16_t>(*number(w[2])),
                                       static_cast<std::size_t>(*number(w[3])), bytes));
    }
    // Reached by unknown words and by known ones with the wrong count or form of arguments.
    return error("unknown command; try help");
}

// Each semicolon-separated item is a plug specification without the word "plug", e.g. "pello
// serial=A; marsk fw=1.0.6". Empty items and "none" are skipped, and a bad item is reported on
// stderr without stopping the rest.
void plugStartupDevices(IStandinBus& bus, std::string_view list)
{
    while (!list.empty())
    {
        const auto end = list.find(';');
        const auto item = list.substr(0, end);
        // With no semicolon left, the remainder is the last item and the loop ends after it.
        list = end == std::string_view::npos ? std::string_view() : list.substr(end + 1);
        const auto words = splitWords(item);
        if (words.empty() || words[0] == "none")
            continue;
        std::string why;
        if (const auto spec = parseSpec(words, 0, why))
            bus.plug(*spec);
        else
            std::fprintf(stderr, "varnel stand-in: VARNEL_STANDIN_DEVICES item skipped (%s)\n", why.c_str());
    }
}

} // namespace varnel::standin
