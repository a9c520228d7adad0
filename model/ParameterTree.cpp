/*
 * Holds a device page's parameter model: a root group, which pull and pullAfterFailedSync forward
 * to once it is set, and a queue of preset writes. Each page tick drains the queue in batches of
 * up to ten, with applyingPreset raised only while a batch is written.
 */
#include "model/ParameterTree.h"

#include <algorithm>

namespace varnel::tree
{

PresetApplyQueue::PresetApplyQueue()
{
    records.reserve(capacity);
}

void PresetApplyQueue::push(Record record)
{
    records.push_back(std::move(record));
}

void PresetApplyQueue::applyPending()
{
    // With 25 queued records a tick applies 10 and leaves 15, so a full queue of 1000 records
    // takes 100 ticks to drain.
    const auto count = std::min(records.size(), batchSize);

    // Take the batch out first: a listener may queue further records.
    std::vector<Record> batch(std::make_move_iterator(records.begin()),
                              std::make_move_iterator(records.begin() + static_cast<std::ptrdiff_t>(count)));
    records.erase(records.begin(), records.begin() + static_cast<std::ptrdiff_t>(count));

    for (auto& record : batch)
        if (record.tree.isValid())
            record.tree.setProperty(record.name, record.value, nullptr);
}

ParameterTree::ParameterTree() : presetQueue(std::make_unique<PresetApplyQueue>()) {}

ParameterTree::~ParameterTree()
{
    // The queued records, which hold references to group trees, are released before the root group
    // is deleted.
    presetQueue.reset();
    root.reset();
}

void ParameterTree::setRoot(std::unique_ptr<Group> newRoot)
{
    root = std::move(newRoot);
}

void ParameterTree::pull()
{
    if (root != nullptr)
        root->pull();
}

void ParameterTree::pullAfterFailedSync()
{
    if (root != nullptr)
        root->pullAfterFailedSync();
}

void ParameterTree::applyQueuedPresetWrites()
{
    if (presetQueue->empty())
        return;
    // The flag is true only during the batch's writes, so code reacting to those tree changes can
    // tell them from user edits.
    applyingPreset = true;
    presetQueue->applyPending();
    applyingPreset = false;
}

} // namespace varnel::tree
