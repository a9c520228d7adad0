/*
 * Looks up files of the build-generated embedded table by name and hands out their bytes, or
 * images decoded through juce::ImageCache. Lookup is a binary search, so it depends on the table
 * being sorted by name in byte order. Unknown names and images that fail to decode or have a
 * mismatched size throw ResourceError, which carries the file name.
 */
#include "resources/Resources.h"

#include "resources/EmbeddedFile.h"

#include <algorithm>
#include <string>

extern const varnel::resources::EmbeddedFile varnel_embedded_files[];
extern const std::size_t varnel_embedded_file_count;

namespace varnel::resources
{
namespace
{
std::span<const EmbeddedFile> table() noexcept
{
    return {varnel_embedded_files, varnel_embedded_file_count};
}

const EmbeddedFile* find(std::string_view fileName) noexcept
{
    const auto files = table();
    const auto found =
        std::lower_bound(files.begin(), files.end(), fileName, [](const EmbeddedFile& file, std::string_view name) {
            return std::string_view(file.name) < name;
        });
    // lower_bound gives the first entry not less than the name, so only an exact match counts:
    // "logo" finds nothing even when "logo.svg" follows it.
    return found != files.end() && std::string_view(found->name) == fileName ? &*found : nullptr;
}

[[noreturn]] void fail(std::string_view what, std::string_view fileName)
{
    throw ResourceError(std::string(what) + ": \"" + std::string(fileName) + "\"");
}
} // namespace

std::span<const unsigned char> data(std::string_view fileName)
{
    const auto* file = find(fileName);
    if (file == nullptr)
        fail("no embedded file of that name", fileName);
    // The size is read through its pointer at call time, giving a span over the embedded bytes
    // themselves.
    return {file->bytes, *file->size};
}

bool contains(std::string_view fileName) noexcept
{
    return find(fileName) != nullptr;
}

std::vector<std::string_view> fileNames()
{
    std::vector<std::string_view> names;
    for (const auto& file : table())
        names.emplace_back(file.name);
    return names;
}

juce::Image singleImage(std::string_view fileName)
{
    const auto bytes = data(fileName);
    auto image = juce::ImageCache::getFromMemory(bytes.data(), static_cast<int>(bytes.size()));
    if (!image.isValid())
        fail("embedded file is no image", fileName);
    return image;
}

ImagePair imagePair(std::string_view name)
{
    const std::string plainName = std::string(name) + ".png";
    const std::string doubleName = std::string(name) + "@2x.png";
    const auto plain = singleImage(plainName);
    const auto twin = singleImage(doubleName);
    // Example: a 16 by 16 plain image needs a 32 by 32 twin; a 32 by 31 twin throws, naming the
    // @2x file.
    if (twin.getWidth() != 2 * plain.getWidth() || twin.getHeight() != 2 * plain.getHeight())
        fail("double-resolution image is not twice the size of the plain one", doubleName);
    return {plain, twin};
}
} // namespace varnel::resources
