/*
 * Builds the small parameter tree the widget tests bind to: a root group Main holding one
 * HardwareBox group, whose leaves read and write the plain fields of the SmallTree object and log
 * each write. The constructor must run before leaf is called, since leaf searches from the root it
 * sets. The lookup walks the fixed path Main/HardwareBox/<name>.
 */
#include "WidgetTestSupport.h"

namespace varnel::testing
{
namespace ids = tree::ids;
using tree::Group;
using tree::PropertyEntry;

namespace
{
// The lambdas capture the field and the log by reference, so the SmallTree must outlive the value.
// The name is captured by copy. A write stores the value in the field, then appends the name, "=",
// and the text juce::var gives for the value.
template <typename T>
dev::Value<T> recorded(T& field, std::vector<juce::String>& writes, const juce::String& name)
{
    return dev::Value<T>([&field] { return field; },
                         [&field, &writes, name](T v) {
                             field = v;
                             writes.push_back(name + "=" + juce::String(juce::var(v).toString()));
                         },
                         {});
}
} // namespace

SmallTree::SmallTree()
{
    auto* box =
        new Group(ids::HardwareBox, {
                                        PropertyEntry(ids::Mute, recorded<bool>(flag, writes, "Mute")),
                                        PropertyEntry(ids::Source, recorded<int>(number, writes, "Source")),
                                        PropertyEntry(ids::Volume, recorded<double>(level, writes, "Volume")),
                                        PropertyEntry(ids::Type, recorded<int>(colour, writes, "Type")),
                                        PropertyEntry(ids::Level, dev::Value<double>([this] { return level; }, {}, {})),
                                    });
    tree.setRoot(
        std::make_unique<Group>(ids::Main, std::initializer_list<PropertyEntry>{}, std::initializer_list<Group*>{box}));
}

ref::PropertyPath SmallTree::path(const juce::Identifier& name)
{
    return ref::PropertyPath({ids::Main, ids::HardwareBox, name}, false);
}

tree::Property& SmallTree::leaf(const juce::Identifier& name)
{
    const auto full = path(name);
    // Searches from the root with the cursor at the first element of the path; the cast gives null
    // when nothing is found or the node found is no Property.
    auto* found = dynamic_cast<tree::Property*>(tree.root->find(tree::PathCursor{&full, 0}));
    // Throws rather than return a reference to nothing.
    if (found == nullptr)
        throw std::logic_error("no such leaf");
    return *found;
}
} // namespace varnel::testing
