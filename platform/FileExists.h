#pragma once
// Whether a path names an existing regular file.

#include <filesystem>

namespace varnel::platform
{

bool fileExists(const std::filesystem::path& path) noexcept;

} // namespace varnel::platform
