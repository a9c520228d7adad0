#pragma once
// One entry of the table of files built into the program (generated at build time
// from resources/embedded/, sorted by name).

#include <cstddef>

namespace varnel::resources
{
struct EmbeddedFile
{
    const char* name;           // the file's name, e.g. "logo.svg"
    const unsigned char* bytes; // its contents
    const std::size_t* size;    // its size in bytes
};
} // namespace varnel::resources
