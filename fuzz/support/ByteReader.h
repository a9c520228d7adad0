#pragma once
// Reads a fuzz input from both ends: the front usually scripts what the harness does, the back
// what the outside world answers. Each end gives zeros once the bytes are used up, so every
// input, however short, is a complete script.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <type_traits>

namespace varnel::fuzz
{

class ByteReader
{
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : data(bytes.data()), first(0), end(bytes.size()) {}

    std::size_t remaining() const { return end - first; }
    bool empty() const { return first == end; }

    std::uint8_t front() { return empty() ? 0 : data[first++]; }
    std::uint8_t back() { return empty() ? 0 : data[--end]; }

    // Little-endian integers from either end.
    template <typename T>
    T frontValue()
    {
        return assemble<T>([this] { return front(); });
    }
    template <typename T>
    T backValue()
    {
        return assemble<T>([this] { return back(); });
    }

    // Up to n bytes from the front.
    std::span<const std::uint8_t> frontBytes(std::size_t n)
    {
        const std::size_t count = n < remaining() ? n : remaining();
        const std::span<const std::uint8_t> taken(data + first, count);
        first += count;
        return taken;
    }

private:
    template <typename T, typename Next>
    static T assemble(Next&& next)
    {
        static_assert(std::is_integral_v<T>);
        std::make_unsigned_t<T> value = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i)
            value = static_cast<std::make_unsigned_t<T>>(value | (std::make_unsigned_t<T>(next()) << (8 * i)));
        T result;
        std::memcpy(&result, &value, sizeof result);
        return result;
    }

    const std::uint8_t* data;
    std::size_t first;
    std::size_t end;
};

} // namespace varnel::fuzz
