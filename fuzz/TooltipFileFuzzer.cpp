// A tooltip file in the user's tooltip folder, as a page loads it: read as text (byte-order
// marks, UTF-8 or Windows-1252, size limit), parsed into numbered texts and looked up.

#include "support/JuceRuntime.h"
#include "support/TemporaryFolder.h"

#include "app/Tooltips.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    varnel::fuzz::temporaryHome();
    varnel::fuzz::initialiseJuce();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    varnel::fuzz::temporaryHome().write("Documents/VARNEL/KORVANE/Tooltips/tooltips_en.txt", {data, size});
    varnel::tooltips::TooltipStore store;
    store.load("de", "en");
    for (const auto& [number, text] : store.texts())
    {
        // A text runs up to the next double quote, so it never holds one.
        if (text.containsChar('"'))
        {
            std::fprintf(stderr, "fuzz: tooltip %d holds a double quote\n", number);
            std::abort();
        }
        store.lookup(number);
    }
    return 0;
}
