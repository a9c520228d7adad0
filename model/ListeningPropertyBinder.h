#pragma once

// The usual binder: it keeps one bound leaf per binding index and listens to
// the leaves' juce::Values. Derived widgets implement valueChanged.

#include "model/Identity.h"

#include <memory>
#include <vector>

namespace varnel::ref
{

class ListeningPropertyBinder : public PropertyBinder, public juce::Value::Listener
{
public:
    explicit ListeningPropertyBinder(PropertyPathList pathsToUse, Identity* explicitParent = nullptr);
    explicit ListeningPropertyBinder(PropertyPath path, Identity* explicitParent = nullptr);
    // Listens through values of its own that refer to the leaves' values, so
    // it can be destroyed before or after the leaves.
    ~ListeningPropertyBinder() override;

    // Stores the leaf at its index and listens to it. A different leaf bound
    // earlier at that index is detached first.
    void bind(PropertyInterface* property, std::size_t index) override;

    // The leaf bound for a path as written in the binder (before resolution);
    // null when that path is not bound.
    PropertyInterface* findProperty(const PropertyPath& path) const;

    // The binding index whose leaf shares its value source with the argument
    // (the leaf's own value, a copy, or a value referring to it); -1 when none.
    int indexOf(const juce::Value& value) const;
    // The path at indexOf(value); null when there is none.
    const PropertyPath* pathOf(const juce::Value& value) const;

    // The bound value at an index; zero when nothing is bound there. Read
    // through the binder's own values: safe after the leaf is gone.
    double valueAsDouble(std::size_t index) const;
    bool valueAsBool(std::size_t index) const;
    int valueAsInt(std::size_t index) const;

    const std::vector<PropertyInterface*>& getBoundProperties() const noexcept { return properties; }

private:
    juce::var boundValue(std::size_t index) const;
    // The binder's own value referring to the leaf's; null for no leaf.
    const juce::Value* watchedValue(const PropertyInterface* property) const;
    bool isBoundElsewhere(const PropertyInterface* property, std::size_t exceptIndex) const;

    std::vector<PropertyInterface*> properties;
    // One listened value per distinct bound leaf, so a change calls the
    // binder once even when the leaf is bound at several indices.
    struct Watch
    {
        PropertyInterface* property;
        std::unique_ptr<juce::Value> value;
    };
    std::vector<Watch> watches;
};

// Read and write bound leaves by the path as written in the binder; the
// setters do nothing and the getters give zero when the path is not bound.
void setDouble(ListeningPropertyBinder& binder, const PropertyPath& path, double value);
void setBool(ListeningPropertyBinder& binder, const PropertyPath& path, bool value);
void setInt(ListeningPropertyBinder& binder, const PropertyPath& path, int value);
double getDouble(const ListeningPropertyBinder& binder, const PropertyPath& path);
int getInt(const ListeningPropertyBinder& binder, const PropertyPath& path);
bool getBool(const ListeningPropertyBinder& binder, const PropertyPath& path);

// The value rounded to the nearest integer, halves to the even neighbour.
int intFromVar(juce::var value);

} // namespace varnel::ref
