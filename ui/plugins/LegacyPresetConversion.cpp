/*
 * Converts a version-1 preset object, whose members use flat legacy keys, into a new object laid
 * out by tree identifiers. A fixed table maps each legacy key to a path of identifiers. That table
 * is built once and shared. The conversion walks the old object level by level. Known keys go to
 * their mapped path, minus the store's own group, and unknown keys are copied under their own
 * name. Nested objects are converted recursively into fresh objects, so the old object is never
 * modified.
 */
#include "ui/plugins/LegacyPresetConversion.h"

#include "model/StateIds.h"

#include <string>
#include <utility>
#include <vector>

namespace varnel::component
{
namespace
{
namespace ids = tree::ids;

using Row = std::pair<std::string, std::vector<juce::Identifier>>;

// The rows in table order: fixed top-level and dynamics keys, then the equalizer bands, then the
// remaining routing keys.
std::vector<Row> legacyRows()
{
    std::vector<Row> rows{
        {"input1", {ids::Input1}},
        {"volume", {ids::Volume}},
        {"faderA", {ids::FaderMixA}},
        {"faderB", {ids::FaderMixB}},
        {"phantomPower", {ids::PhantomPower}},
        {"highPassFilter", {ids::HighPassFilter}},
        {"phaseFlip", {ids::PhaseFlip}},
        {"isMixAMuted", {ids::MixAMute}},
        {"isMixBMuted", {ids::MixBMute}},
        {"isMixABLinked", {ids::MixABLinked}},
        {"isMuteActive", {ids::Mute}},
        {"compressor.isActive", {ids::Compressor, ids::Active}},
        {"compressor.threshold", {ids::Compressor, ids::Threshold}},
        {"compressor.ratio", {ids::Compressor, ids::Ratio}},
        {"compressor.attack", {ids::Compressor, ids::Attack}},
        {"compressor.release", {ids::Compressor, ids::Release}},
        {"compressor.makeup", {ids::Compressor, ids::Makeup}},
        {"equalizer.isActive", {ids::Equalizer, ids::Active}},
        {"equalizer.gain", {ids::Equalizer, ids::Gain}},
    };

    // "equalizer.ch1Enabled" ... "equalizer.ch4Type": five keys per band.
    const juce::Identifier bandGroups[] = {ids::Channel1, ids::Channel2, ids::Channel3, ids::Channel4};
    // Suffix text and identifier of each band field. The loop below appends one row per band and
    // field, 4 x 5 = 20 rows.
    const std::pair<const char*, juce::Identifier> bandFields[] = {
        {"Enabled", ids::Enabled}, {"Freq", ids::Frequency}, {"Gain", ids::Gain}, {"Q", ids::Q}, {"Type", ids::Type}};
    // Example: band 0 with "Freq" yields key "equalizer.ch1Freq" and path {Equalizer, Channel1,
    // Frequency}.
    for (int band = 0; band < 4; ++band)
        for (const auto& [field, name] : bandFields)
            rows.push_back(
                {"equalizer.ch" + std::to_string(band + 1) + field, {ids::Equalizer, bandGroups[band], name}});

    const std::vector<Row> rest{
        {"expander.isActive", {ids::Expander, ids::Active}},
        {"expander.threshold", {ids::Expander, ids::Threshold}},
        {"expander.ratio", {ids::Expander, ids::Ratio}},
        {"expander.reduction", {ids::Expander, ids::Reduction}},
        {"expander.attack", {ids::Expander, ids::Attack}},
        {"expander.release", {ids::Expander, ids::Release}},
        {"input2", {ids::Input2}},
        {"auxIn", {ids::AuxIn}},
        {"mobileIn", {ids::MobileIn}},
        {"out12", {ids::Out12}},
        {"out34", {ids::Out34}},
        {"out56", {ids::Out56}},
        {"mixA", {ids::MixerA}},
        {"maximizer", {ids::Enabled}},
        {"mixB", {ids::MixerB}},
        {"loopback", {ids::Loopback}},
        {"mixerSource", {ids::Source}},
        {"speaker", {ids::Speakers}},
        {"hp1", {ids::Headphone1}},
        {"hp2", {ids::Headphone2}},
        {"mobileOut", {ids::MobileOut}},
    };
    // Appended last, so these rows follow the band rows in the returned list.
    rows.insert(rows.end(), rest.begin(), rest.end());
    return rows;
}

// Sets name to value, in place when the name is already a member.
void setMember(juce::DynamicObject& object, const juce::Identifier& name, const juce::var& value)
{
    // DynamicObject::setProperty overwrites an existing member of the same name and adds one
    // otherwise. A later key mapping to the same path therefore replaces the earlier value.
    object.setProperty(name, value);
}
} // namespace

const std::map<juce::String, ref::PropertyPath>& legacyPresetKeys()
{
    // Function-local static: built on the first call and thread-safe to initialise under C++11.
    // Later calls return the same map.
    static const std::map<juce::String, ref::PropertyPath> table = [] {
        std::map<juce::String, ref::PropertyPath> keys;
        // The temporary vector lives for the whole loop, so moving each row's names out of it is
        // fine. emplace keeps the first row if a key ever appeared twice.
        for (auto& [key, names] : legacyRows())
            keys.emplace(juce::String(key.c_str()), ref::PropertyPath(std::move(names), true));
        return keys;
    }();
    return table;
}

juce::DynamicObject::Ptr convertLegacyPreset(juce::DynamicObject::Ptr oldObject, const ref::PropertyPath& storePath)
{
    // A null input still yields an empty object rather than null.
    juce::DynamicObject::Ptr target = new juce::DynamicObject();
    if (oldObject == nullptr)
        return target;

    // Only the last name of the store path matters. An empty path gives an invalid Identifier,
    // which disables the group stripping below.
    const juce::Identifier scopeName = storePath.empty() ? juce::Identifier() : storePath.getNames().back();
    convertLegacyProperties(*oldObject, *target, scopeName);
    return target;
}

void convertLegacyProperties(juce::DynamicObject& source, juce::DynamicObject& target,
                             const juce::Identifier& scopeName)
{
    const auto& table = legacyPresetKeys();
    const auto& members = source.getProperties();
    // Members are visited in the source object's order. When two keys resolve to the same place,
    // the later one wins.
    for (int i = 0; i < members.size(); ++i)
    {
        const juce::Identifier key = members.getName(i);
        const juce::var& value = members.getValueAt(i);
        auto* sourceObject = value.getDynamicObject();

        // Exact, case-sensitive match on the member name at any depth, not only at the top level.
        const auto row = table.find(key.toString());
        if (row == table.end())
        {
            // The object is stored in target before it is filled. The var holds a reference to the
            // new object, so the recursive call fills the stored copy.
            if (sourceObject != nullptr)
            {
                auto* converted = new juce::DynamicObject();
                setMember(target, key, juce::var(converted));
                convertLegacyProperties(*sourceObject, *converted, scopeName);
            }
            else
            {
                setMember(target, key, value);
            }
            continue;
        }

        // A copy, because the leading group may be erased below.
        auto names = row->second.getNames();
        // Inside an editor's store its own group is where the key already
        // stands. A path of the group's name alone would be left empty: that
        // never happens with this table, and such a row keeps its name.
        if (scopeName.isValid() && names.size() > 1 && names.front() == scopeName)
            names.erase(names.begin());

        // An object under a known key is converted recursively. It is stored at the mapped path,
        // with its own members mapped by the same table.
        if (sourceObject != nullptr)
        {
            auto* converted = new juce::DynamicObject();
            setAtPath(target, names, juce::var(converted));
            convertLegacyProperties(*sourceObject, *converted, scopeName);
        }
        else
        {
            setAtPath(target, names, value);
        }
    }
}

// Example: names {Equalizer, Channel1, Frequency} reuses or creates Equalizer, then Channel1
// inside it, and sets Frequency there. An empty list stores nothing.
void setAtPath(juce::DynamicObject& object, const std::vector<juce::Identifier>& names, const juce::var& value)
{
    juce::DynamicObject* level = &object;
    // Walks every name but the last; the last names the member that receives the value.
    for (std::size_t i = 0; i + 1 < names.size(); ++i)
        level = &getOrCreateChildObject(*level, names[i]);
    if (!names.empty())
        setMember(*level, names.back(), value);
}

// Because an existing object is reused, rows sharing a group prefix, such as all the "equalizer.*"
// keys, fill one shared Equalizer object.
juce::DynamicObject& getOrCreateChildObject(juce::DynamicObject& object, const juce::Identifier& name)
{
    if (auto* existing = object.getProperty(name).getDynamicObject())
        return *existing;
    auto* created = new juce::DynamicObject();
    setMember(object, name, juce::var(created));
    return *created;
}
} // namespace varnel::component
