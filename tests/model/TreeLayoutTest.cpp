// Both trees against their golden leaf lists, and every leaf against its own fields: a getter
// reads only its fields, a setter writes only its fields.

#include "MarskTreeGolden.h"
#include "PelloTreeGolden.h"
#include "TreeTestSupport.h"

namespace varnel::testing
{
namespace
{

// One parameterisation. The name "PELLO" makes SetUp open the Pello device and any other name
// opens the Marsk. golden is the text parseGolden turns into the expected leaf list, and groups is
// how many groups leavesOf must count.
struct Model
{
    std::string name;
    const char* golden;
    int groups;
};

class TreeLayoutTest : public StandinTreeTest, public ::testing::WithParamInterface<Model>
{
protected:
    void SetUp() override
    {
        StandinTreeTest::SetUp();
        if (GetParam().name == "PELLO")
        {
            pello = openPello();
            view = viewOf(*pello);
        }
        else
        {
            marsk = openMarsk();
            view = viewOf(*marsk);
        }
        // The view's bytes get the pattern before the tree is built, so every leaf check starts
        // from the same bytes.
        fillWithPattern(view, 3);
        root = pello ? varnel::tree::buildPelloTree(pello.get()) : varnel::tree::buildMarskTree(marsk.get());
        golden = parseGolden(GetParam().golden);
    }

    void TearDown() override
    {
        // The root was built from a raw device pointer, so it is released before the devices that
        // back it.
        root.reset();
        pello.reset();
        marsk.reset();
        StandinTreeTest::TearDown();
    }

    std::unique_ptr<VRN::Pello::PelloDevice> pello;
    std::unique_ptr<VRN::Marsk::MarskDevice> marsk;
    DeviceView view;
    std::unique_ptr<varnel::tree::Group> root;
    std::vector<GoldenLeaf> golden;
};

TEST_P(TreeLayoutTest, EveryLeafMatchesTheGoldenList)
{
    int groups = 0;
    const auto leaves = leavesOf(*root, &groups);
    EXPECT_EQ(groups, GetParam().groups);
    ASSERT_EQ(leaves.size(), golden.size());
    for (std::size_t i = 0; i < leaves.size(); ++i)
    {
        SCOPED_TRACE(golden[i].path);
        const auto& adapter = leaves[i].property->getAdapter();
        EXPECT_EQ(leaves[i].path, golden[i].path);
        EXPECT_EQ(typeName(adapter), golden[i].type);
        EXPECT_EQ(!adapter.isReadOnly(), golden[i].writable);
        EXPECT_EQ(adapter.hasChangeTest(), golden[i].changeTest);
        // findLeaf returns the first leaf on a path, so if an earlier leaf has the same path, it
        // returns that leaf and not the listed one.
        EXPECT_EQ(findLeaf(*root, golden[i].path), leaves[i].property) << "the path finds another leaf first";
    }
}

TEST_P(TreeLayoutTest, GettersReadOnlyTheirOwnFields)
{
    const auto leaves = leavesOf(*root);
    ASSERT_EQ(leaves.size(), golden.size());
    for (std::size_t i = 0; i < leaves.size(); ++i)
    {
        SCOPED_TRACE(golden[i].path);
        auto& adapter = leaves[i].property->getAdapter();
        if (golden[i].type == "action")
            continue;
        const auto own = placesOf(view, golden[i].fields);
        const juce::var before = adapter.get();

        // Every other byte of every current copy changes: the value stays.
        std::vector<std::pair<std::uint8_t*, std::uint8_t>> saved;
        for (auto& block : view.blocks)
            for (std::size_t b = 0; b < block.size; ++b)
                if (block.letter != 'E' && !own.contains(Place{block.letter, static_cast<int>(b)}))
                {
                    saved.emplace_back(block.current + b, block.current[b]);
                    // XOR with 0xA5 changes every byte it touches, so each byte outside the leaf's
                    // places is sure to differ. The saved originals go back right after the read,
                    // and block 'E' is never touched.
                    block.current[b] ^= 0xA5;
                }
        EXPECT_EQ(adapter.get(), before) << "reads a byte outside its fields";
        for (auto& [byte, value] : saved)
            *byte = value;

        // Its own bytes change: the value follows (the mix volume's 0..20 dB window and the
        // device's own values are checked elsewhere).
        const bool byteFields = std::all_of(own.begin(), own.end(), [](const Place& p) { return p.own.empty(); });
        // Only leaves whose places all have an empty own part get the follow check, and the two
        // mixer volumes are left out as well.
        if (!byteFields
            || golden[i].path.ends_with("Mixer"
                                        "A/Volume")
            || golden[i].path.ends_with("MixerB/Volume"))
            continue;
        bool followed = false;
        // A field may ignore some fills or read them as the old value, so the check passes when
        // any one of the six fills moves the value.
        for (std::uint8_t fill : {0x00, 0x01, 0x02, 0x40, 0x7F, 0xFF})
        {
            std::vector<std::uint8_t> kept;
            for (const Place& p : own)
                kept.push_back(std::exchange(view.block(p.block)->current[p.offset], fill));
            followed = followed || !(adapter.get() == before);
            auto next = kept.begin();
            // The kept bytes are restored in the same order own was walked, so each one goes back
            // to the place it came from.
            for (const Place& p : own)
                view.block(p.block)->current[p.offset] = *next++;
        }
        EXPECT_TRUE(followed) << "does not read its fields";
    }
}

// Values to try that differ from the current one.
std::vector<juce::var> candidatesFor(const std::string& type, const juce::var& current)
{
    if (type == "action")
        return {juce::var(true)};
    if (type == "bool")
        return {juce::var(!static_cast<bool>(current)), juce::var(static_cast<bool>(current))};
    if (type == "double")
    {
        const double v = current;
        return {v + 1.0, v - 1.0, 5.0, 0.0, -5.0};
    }
    const int v = current;
    return {v + 1, v - 1, 1024, 256, 1};
}

TEST_P(TreeLayoutTest, SettersWriteOnlyTheirOwnFields)
{
    const auto leaves = leavesOf(*root);
    ASSERT_EQ(leaves.size(), golden.size());
    for (std::size_t i = 0; i < leaves.size(); ++i)
    {
        SCOPED_TRACE(golden[i].path);
        auto& adapter = leaves[i].property->getAdapter();
        if (adapter.isReadOnly())
            continue;
        const auto own = placesOf(view, golden[i].fields);
        const auto before = WritableState::of(view);

        std::set<Place> changed;
        // The first candidate that changes any writable byte ends the loop. A candidate the setter
        // limits back to the current value writes nothing, which is why several are tried.
        for (const juce::var& value : candidatesFor(golden[i].type, adapter.get()))
        {
            adapter.set(value);
            changed = WritableState::of(view).differencesFrom(before);
            if (!changed.empty())
                break;
        }
        EXPECT_FALSE(changed.empty()) << "writes nothing";
        for (const Place& place : changed)
            EXPECT_TRUE(own.contains(place)) << "writes " << describe(place);

        // Back to the state before, for the next leaf.
        fillWithPattern(view, 3);
        if (marsk)
        {
            marsk->setAutoMakeup(0, false);
            marsk->setAutoMakeup(1, false);
        }
        if (pello)
        {
            pello->sampleRate().set(pello->sampleRate().get());
            pello->bufferSize().set(pello->bufferSize().get());
        }
        else
        {
            marsk->sampleRate().set(marsk->sampleRate().get());
            marsk->bufferSize().set(marsk->bufferSize().get());
        }
    }
}

// Every test runs once per model, and the name printed for each run is the model's name.
INSTANTIATE_TEST_SUITE_P(BothModels, TreeLayoutTest,
                         ::testing::Values(Model{"PELLO", kPelloGolden, 8}, Model{"MARSK", kMarskGolden, 39}),
                         [](const auto& info) { return info.param.name; });

} // namespace
} // namespace varnel::testing
