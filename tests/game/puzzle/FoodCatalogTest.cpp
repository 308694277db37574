/*
 * Checks the food catalogue against literal tables: liked and disliked tags per creature type,
 * file names per tag family, and two crumb shades per tag. Families are the tag ranges 1-4, 5-8
 * and 9-12. The type and crumb tables also hold values outside the valid range, which pin the
 * fallback to empty lists and white.
 */
#include "game/puzzle/FoodCatalog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(FoodCatalogTest, EachTypeLikesOneFamilyAndDislikesTheOtherEight) {
    const struct {
        int type;
        std::vector<int> good, bad;
    } cases[] = {
        {1, {9, 10, 11, 12}, {1, 2, 3, 4, 5, 6, 7, 8}},
        {2, {1, 2, 3, 4}, {5, 6, 7, 8, 9, 10, 11, 12}},
        {3, {5, 6, 7, 8}, {1, 2, 3, 4, 9, 10, 11, 12}},
        {0, {}, {}},
        {4, {}, {}},
        {-3, {}, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FoodCatalog::goodTags(c.type), c.good) << "type " << c.type;
        EXPECT_EQ(FoodCatalog::badTags(c.type), c.bad) << "type " << c.type;
    }
}

TEST(FoodCatalogTest, TheFirstLetterOfAFoodsFileNamesItsFamily) {
    ASSERT_EQ(FoodCatalog::foods().size(), 12u);
    for (const FoodCatalog::Food& food : FoodCatalog::foods()) {
        // Tag 7 fails the first test, passes the second and so expects 'e'.
        const char family = food.tag <= 4 ? 'c' : food.tag <= 8 ? 'e' : 'p';
        EXPECT_EQ(food.file[0], family) << food.file;
        EXPECT_EQ(std::string(food.file).substr(1, 1), "_") << food.file;
    }
    // Pins one exact name at index 10, so a reordered list can fail here even where the prefixes
    // still agree.
    EXPECT_STREQ(FoodCatalog::foods()[10].file, "p_pesce.png");
}

TEST(FoodCatalogTest, CrumbsTakeTheirFoodsShadeByParityAndWhiteOtherwise) {
    const struct {
        int tag;
        engine::Color3B even, odd;
    } cases[] = {
        {0, {255, 255, 255}, {255, 255, 255}}, {1, {206, 46, 58}, {246, 157, 141}},
        {2, {168, 53, 55}, {207, 83, 78}},     {3, {157, 84, 36}, {195, 132, 70}},
        {4, {243, 174, 146}, {209, 106, 89}},  {5, {142, 204, 56}, {87, 76, 116}},
        {6, {41, 140, 52}, {103, 185, 61}},    {7, {197, 111, 244}, {87, 0, 253}},
        {8, {249, 196, 44}, {251, 129, 0}},    {9, {254, 191, 146}, {252, 134, 39}},
        {10, {87, 76, 116}, {255, 191, 179}},  {11, {117, 203, 202}, {252, 191, 172}},
        {12, {194, 73, 108}, {242, 121, 120}}, {13, {255, 255, 255}, {255, 255, 255}},
    };
    for (const auto& c : cases) {
        // Both 0 and 2 must give the even shade, so the choice rests on parity and not on k being
        // zero.
        for (int k : {0, 2}) EXPECT_EQ(FoodCatalog::crumbColor(c.tag, k), c.even) << "tag " << c.tag << " k " << k;
        EXPECT_EQ(FoodCatalog::crumbColor(c.tag, 1), c.odd) << "tag " << c.tag;
    }
}

}  // namespace
