#pragma once
// The copies in which a device keeps its parameter blocks between poll cycles.
//
//   current:  what the device last reported; getters read it.
//   previous: the current copy as it was at the start of the running cycle; change tests
//             compare current with it.
//   pending:  what the user wants; setters write it. The next cycle sends every field whose
//             pending value differs from the previous one.

#include "device/Message.h"

#include <cstring>
#include <utility>

namespace VRN
{

template <typename BlockMessage>
class ThreeCopyBlock
{
public:
    using message_type = BlockMessage;
    using payload_type = typename BlockMessage::payload_type;

    BlockMessage& current() { return currentCopy; }
    const BlockMessage& current() const { return currentCopy; }
    BlockMessage& previous() { return previousCopy; }
    const BlockMessage& previous() const { return previousCopy; }
    BlockMessage& pending() { return pendingCopy; }
    const BlockMessage& pending() const { return pendingCopy; }

    // Whether the last cycle found user changes in this block.
    bool wasChangedInLastCycle() const { return changed; }

    // ---- steps of a poll cycle ----

    void startCycle() { previousCopy = currentCopy; }

    // The pending copy differs from the previous one in some byte.
    bool hasUserChanges() const
    {
        return std::memcmp(pendingCopy.data(), previousCopy.data(), pendingCopy.getSize()) != 0;
    }

    // When the pending copy differs from the previous one, merges the user's fields into a copy
    // of the current one and hands it to send; the current copy takes it only once it was sent,
    // so a failed send leaves the change pending for the next cycle.
    template <typename Send>
    void sendUserChanges(Send&& send)
    {
        changed = hasUserChanges();
        if (!changed)
            return;
        BlockMessage outgoing = currentCopy;
        mergeFields(outgoing, previousCopy, pendingCopy);
        std::forward<Send>(send)(outgoing);
        currentCopy = outgoing;
    }

    // End of a complete cycle: the pending copy starts again from what the device holds.
    void finishCycle() { pendingCopy = currentCopy; }

    // End of an interrupted cycle: the pending copy becomes what the device holds plus every
    // user change not sent yet, so the next cycle sends those changes (and does not send back
    // stale values over what the hardware changed meanwhile).
    void keepUnsentChanges()
    {
        BlockMessage rebased = currentCopy;
        mergeFields(rebased, previousCopy, pendingCopy);
        pendingCopy = rebased;
    }

    // Forgets every user change.
    void dropPendingChanges() { pendingCopy = currentCopy; }

private:
    BlockMessage currentCopy;
    BlockMessage previousCopy;
    BlockMessage pendingCopy;
    bool changed = false;
};

// A read-only block of which the last two readings are kept (status, meters).
template <typename BlockMessage>
class TwoCopyBlock
{
public:
    using message_type = BlockMessage;

    BlockMessage& current() { return currentCopy; }
    const BlockMessage& current() const { return currentCopy; }
    BlockMessage& previous() { return previousCopy; }
    const BlockMessage& previous() const { return previousCopy; }

    void advance() { previousCopy = currentCopy; }

private:
    BlockMessage currentCopy;
    BlockMessage previousCopy;
};

// A driver value kept in three copies like a block (sample rate, buffer size).
template <typename T>
class ThreeCopyValue
{
public:
    T& current() { return currentValue; }
    const T& current() const { return currentValue; }
    T& previous() { return previousValue; }
    const T& previous() const { return previousValue; }
    T& pending() { return pendingValue; }
    const T& pending() const { return pendingValue; }

    // Accessors of the parameter bindings: change test, getter, setter.
    bool isChanged() const { return previousValue != currentValue; }
    T get() const { return currentValue; }
    void set(T value) { pendingValue = value; }

    bool wasChangedInLastCycle() const { return changed; }

    void startCycle() { previousValue = currentValue; }
    // True when the user asked for another value since the cycle started.
    bool hasUserChange()
    {
        changed = pendingValue != previousValue;
        return changed;
    }
    void finishCycle() { pendingValue = currentValue; }
    void keepUnsentChanges()
    {
        if (pendingValue == previousValue)
            pendingValue = currentValue;
    }

private:
    T currentValue{};
    T previousValue{};
    T pendingValue{};
    bool changed = false;
};

} // namespace VRN
