#pragma once
// Text files from the user's folders (settings, tooltips, translations,
// presets) are outside input: the framework's parsers trust their text to be
// well-formed and read past the end of a damaged one. Every such file is read
// through here, so a parser only ever sees checked text.

#include <juce_core/juce_core.h>

#include <cstddef>
#include <optional>

namespace varnel
{
// True when the bytes are well-formed UTF-8 (no overlong forms, surrogates
// or code points above U+10FFFF, no sequence cut off at the end) without NUL.
bool isUtf8Text(const void* data, std::size_t size);

// What bytes that are no UTF-8 become.
enum class OtherBytes
{
    refused,    // no text
    windows1252 // one character each, as the framework reads a text file; a NUL ends the text
};

// The bytes as text: UTF-16 behind its byte-order mark, else UTF-8 (a
// byte-order mark allowed) when isUtf8Text accepts them, else as asked.
std::optional<juce::String> textFromBytes(const void* data, std::size_t size,
                                          OtherBytes otherBytes = OtherBytes::refused);

// The file's whole text when it exists, has at most maximumBytes and its bytes
// are text by textFromBytes; none otherwise.
std::optional<juce::String> readUserTextFile(const juce::File& file, juce::int64 maximumBytes,
                                             OtherBytes otherBytes = OtherBytes::refused);
} // namespace varnel
