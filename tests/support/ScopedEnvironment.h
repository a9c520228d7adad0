/*
 * Changes environment variables for the life of one object and puts them back: the value each name
 * had before its first change is kept, and the destructor restores it, either set again or
 * removed.
 */
#pragma once
// Sets environment variables for the life of the object and restores them.

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

namespace varnel::testing
{
#ifdef _WIN32
// The overwrite flag is ignored, since _putenv_s always replaces the value.
inline int setenv(const char* name, const char* value, int)
{
    return ::_putenv_s(name, value);
}
inline int unsetenv(const char* name)
{
    // Giving _putenv_s an empty value removes the variable.
    return ::_putenv_s(name, "");
}
#else
using ::setenv;
using ::unsetenv;
#endif

class ScopedEnvironment
{
public:
    ScopedEnvironment() = default;
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

    void set(const std::string& name, const std::optional<std::string>& value)
    {
        // Only the first change of a name records its value, so several sets of one name still
        // restore what it held before the object existed.
        if (saved.find(name) == saved.end())
        {
            const char* old = std::getenv(name.c_str());
            saved[name] = old != nullptr ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value)
            setenv(name.c_str(), value->c_str(), 1);
        else
            unsetenv(name.c_str());
    }

    ~ScopedEnvironment()
    {
        for (const auto& [name, value] : saved)
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
    }

private:
    std::map<std::string, std::optional<std::string>> saved;
};
} // namespace varnel::testing
