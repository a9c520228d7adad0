// The files built into the program: every one is intact, every image has its
// double-resolution twin, and unknown names fail loudly.
#include "resources/Resources.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace varnel::resources
{
namespace
{
bool endsWith(std::string_view text, std::string_view tail)
{
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

std::vector<std::string_view> pngNames()
{
    auto names = fileNames();
    std::erase_if(names, [](std::string_view name) { return !endsWith(name, ".png"); });
    return names;
}

// The plain name of a "NAME@2x.png" twin, or empty for a plain image.
std::string plainOfTwin(std::string_view name)
{
    return endsWith(name, "@2x.png") ? std::string(name.substr(0, name.size() - 7)) + ".png" : std::string();
}

TEST(EmbeddedFiles, AreListedSortedAndOnce)
{
    const auto names = fileNames();
    ASSERT_FALSE(names.empty());
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
    for (const auto name : names)
    {
        EXPECT_TRUE(contains(name)) << name;
        EXPECT_FALSE(data(name).empty()) << name;
    }
}

TEST(EmbeddedFiles, EveryPngIsCompleteAndDecodes)
{
    static constexpr unsigned char signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    static constexpr unsigned char end[] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
    for (const auto name : pngNames())
    {
        SCOPED_TRACE(std::string(name));
        const auto bytes = data(name);
        ASSERT_GT(bytes.size(), sizeof(signature) + sizeof(end));
        // First and last bytes exactly as in the file: nothing lost or added when embedding.
        EXPECT_TRUE(std::equal(std::begin(signature), std::end(signature), bytes.begin()));
        EXPECT_TRUE(std::equal(std::begin(end), std::end(end), bytes.end() - sizeof(end)));

        // A decoder of its own, away from the cache.
        juce::MemoryInputStream stream(bytes.data(), bytes.size(), false);
        const auto decoded = juce::PNGImageFormat().decodeImage(stream);
        ASSERT_TRUE(decoded.isValid());
        EXPECT_EQ(singleImage(name).getBounds(), decoded.getBounds());
    }
}

TEST(EmbeddedFiles, EveryImageHasItsTwinAtExactlyTwiceTheSize)
{
    int images = 0;
    for (const auto name : pngNames())
    {
        SCOPED_TRACE(std::string(name));
        if (const auto plain = plainOfTwin(name); !plain.empty())
        {
            EXPECT_TRUE(contains(plain)) << "a twin without its plain image";
            continue;
        }
        if (name == applicationIconFile)
            continue;

        const auto base = name.substr(0, name.size() - 4);
        const auto plain = singleImage(name);
        const auto twin = singleImage(std::string(base) + "@2x.png");
        EXPECT_EQ(twin.getWidth(), 2 * plain.getWidth());
        EXPECT_EQ(twin.getHeight(), 2 * plain.getHeight());

        const auto both = imagePair(base);
        EXPECT_EQ(both.plain, plain);
        EXPECT_EQ(both.twin, twin);
        ++images;
    }
    EXPECT_GE(images, 3); // at least the information bar's three
}

TEST(EmbeddedFiles, ImagesComeFromTheCacheOnce)
{
    const auto first = singleImage("info.png");
    EXPECT_EQ(singleImage("info.png"), first); // same pixel data, not a second decode
}

TEST(EmbeddedFiles, UnknownNamesAndNonImagesFailWithTheName)
{
    const auto expectFailureNaming = [](const auto& call, const std::string& name) {
        try
        {
            call();
            ADD_FAILURE() << "no failure for " << name;
        }
        catch (const ResourceError& error)
        {
            EXPECT_NE(std::string(error.what()).find(name), std::string::npos) << error.what();
        }
    };
    EXPECT_FALSE(contains("missing.png"));
    EXPECT_FALSE(contains(""));
    EXPECT_FALSE(contains("INFO.png")); // names are exact
    expectFailureNaming([] { (void)data("missing.png"); }, "missing.png");
    expectFailureNaming([] { (void)singleImage("missing.png"); }, "missing.png");
    expectFailureNaming([] { (void)imagePair("missing"); }, "missing.png");
    expectFailureNaming([] { (void)singleImage(std::string(logoFile)); }, std::string(logoFile));
    // The application icon is a single image: there is no twin to pair it with.
    expectFailureNaming([] { (void)imagePair("VarnelKorvane"); }, "VarnelKorvane@2x.png");
}

TEST(EmbeddedFiles, ApplicationIconIsOneImageOf255Pixels)
{
    const auto icon = singleImage(applicationIconFile);
    EXPECT_EQ(icon.getWidth(), 255);
    EXPECT_EQ(icon.getHeight(), 255);
    EXPECT_FALSE(contains("VarnelKorvane@2x.png"));
}

TEST(EmbeddedFiles, LogoIsADrawingOf411By30)
{
    const auto bytes = data(logoFile);
    const auto logo = juce::Drawable::createFromImageData(bytes.data(), bytes.size());
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->getWidth(), 411);
    EXPECT_EQ(logo->getHeight(), 30);

    // It draws something in the main colours on a dark background.
    juce::Image canvas(juce::Image::RGB, 411, 30, true);
    {
        juce::Graphics g(canvas);
        g.fillAll(juce::Colour(0xFF282828));
        logo->drawAt(g, 0.0f, 0.0f, 1.0f);
    }
    int bright = 0;
    for (int y = 0; y < canvas.getHeight(); ++y)
        for (int x = 0; x < canvas.getWidth(); ++x)
            if (canvas.getPixelAt(x, y).getBrightness() > 0.8f)
                ++bright;
    EXPECT_GT(bright, 411 * 30 / 10);
}
} // namespace
} // namespace varnel::resources
