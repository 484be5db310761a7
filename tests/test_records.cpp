// The stored records keep their byte layouts; ShortString keeps the bytes after its length.
#include "core/project_types.h"
#include "tilelib/tile_library.h"

#include <gtest/gtest.h>
#include <cstring>

TEST(ShortString, AssignCutsToCapacityAndKeepsTrailingBytes)
{
    ShortString<10> s;
    std::memset(&s, 'x', sizeof s);
    s.assign(QStringLiteral("millimetres!"));
    EXPECT_EQ(s.length, 10);
    EXPECT_EQ(s.str(), QStringLiteral("millimetr") + QLatin1Char('e'));
    s.assign(QStringLiteral("mm"));
    EXPECT_EQ(s.str(), QStringLiteral("mm"));
    EXPECT_EQ(s.chars[2], 'l');  // leftovers of the longer value stay, as files carry them
}

TEST(RenderOption, WizardDefaults)
{
    const TRenderOption o = DefaultRenderOption();
    EXPECT_TRUE(o.LimitMaxCount);
    EXPECT_FALSE(o.UseAllTiles);
    EXPECT_EQ(o.MaxCount, 500);
    EXPECT_EQ(o.RandomLevel, 10);
    EXPECT_TRUE(o.Dither);
    EXPECT_FLOAT_EQ(o.DitherLevel, 1.0f);
    EXPECT_EQ(o.GroutColor, 0xFFA9A9A9u);
    EXPECT_DOUBLE_EQ(o.AlphaBlend, 0.17);
    const auto* bytes = reinterpret_cast<const uint8_t*>(&o);
    EXPECT_EQ(bytes[56], 0);  // GrayTiles
}
