#pragma once

// What each device page owns of the parameter model: the tree over its
// device, the preset flag and the queue of pending preset writes.

#include "model/TreeNodes.h"

#include <memory>
#include <vector>

namespace varnel::tree
{

// Pending writes of a preset, applied at most ten per page tick.
class PresetApplyQueue
{
public:
    struct Record
    {
        juce::ValueTree tree; // the group that owns the property
        juce::Identifier name;
        juce::var value;
    };

    static constexpr std::size_t capacity = 1000;
    static constexpr std::size_t batchSize = 10;

    PresetApplyQueue();

    void push(Record record);

    // Writes the first (up to ten) records into their group trees and removes
    // them. A write that does not change the tree property sends nothing, a
    // record whose tree is invalid is dropped.
    void applyPending();

    bool empty() const noexcept { return records.empty(); }
    std::size_t size() const noexcept { return records.size(); }

private:
    std::vector<Record> records;
};

class ParameterTree
{
public:
    ParameterTree();
    ~ParameterTree();

    ParameterTree(const ParameterTree&) = delete;
    ParameterTree& operator=(const ParameterTree&) = delete;

    // Takes the built tree and deletes the previous one.
    void setRoot(std::unique_ptr<Group> newRoot);
    // Pulls the whole tree after a complete synchronisation; nothing before a root is set.
    void pull();
    // Pulls the whole tree after a synchronisation that failed part way: what was read shows,
    // but a leaf whose user change waits to be sent keeps showing that change.
    void pullAfterFailedSync();
    // A page's tick: applies the next (up to ten) queued preset writes, with applyingPreset set
    // while they are written; nothing when the queue is empty.
    void applyQueuedPresetWrites();

    // True while preset values are being written into the tree.
    bool applyingPreset = false;
    std::unique_ptr<Group> root;
    std::unique_ptr<PresetApplyQueue> presetQueue;
};

} // namespace varnel::tree
