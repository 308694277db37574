/*
 * Answers which foods suit a dinosaur and how their crumbs are tinted from two constant tables of
 * twelve rows. Both tag lists start from firstGoodTag, so the family ranges are set in one place.
 * The tags in kFoods, the families of four and the row order of kCrumbShades have to be changed
 * together.
 */
#include "game/puzzle/FoodCatalog.h"

#include <array>

namespace {

constexpr std::array<FoodCatalog::Food, 12> kFoods{{
    {1, "c_carne_2.png"},
    {2, "c_carne.png"},
    {3, "c_pollo.png"},
    {4, "c_salsiccia.png"},
    {5, "e_bacche.png"},
    {6, "e_foglia_2.png"},
    {7, "e_frutta_2.png"},
    {8, "e_frutta.png"},
    {9, "p_gamberetto.png"},
    {10, "p_ostrica.png"},
    {11, "p_pesce.png"},
    {12, "p_tentacolo.png"},
}};

// The first tag of each type's good family; a family is four tags long.
int firstGoodTag(int alimentationType) {
    switch (alimentationType) {
        case FoodCatalog::FISH_EATER:
            return 9;
        case FoodCatalog::MEAT_EATER:
            return 1;
        case FoodCatalog::PLANT_EATER:
            return 5;
        default:
            // 0 is no food's tag, so callers read it as "unknown type" and return an empty list.
            return 0;
    }
}

struct CrumbShades {
    engine::Color3B even, odd;
};

// Row tag - 1 belongs to the food with that tag; the table holds no tags of its own to check this
// against.
constexpr std::array<CrumbShades, 12> kCrumbShades{{
    {{206, 46, 58}, {246, 157, 141}},
    {{168, 53, 55}, {207, 83, 78}},
    {{157, 84, 36}, {195, 132, 70}},
    {{243, 174, 146}, {209, 106, 89}},
    {{142, 204, 56}, {87, 76, 116}},
    {{41, 140, 52}, {103, 185, 61}},
    {{197, 111, 244}, {87, 0, 253}},
    {{249, 196, 44}, {251, 129, 0}},
    {{254, 191, 146}, {252, 134, 39}},
    {{87, 76, 116}, {255, 191, 179}},
    {{117, 203, 202}, {252, 191, 172}},
    {{194, 73, 108}, {242, 121, 120}},
}};

}  // namespace

std::span<const FoodCatalog::Food> FoodCatalog::foods() {
    return kFoods;
}

std::vector<int> FoodCatalog::goodTags(int alimentationType) {
    std::vector<int> tags;
    const int first = firstGoodTag(alimentationType);
    if (first == 0) return tags;
    for (int tag = first; tag < first + 4; ++tag) tags.push_back(tag);
    return tags;
}

std::vector<int> FoodCatalog::badTags(int alimentationType) {
    std::vector<int> tags;
    const int first = firstGoodTag(alimentationType);
    if (first == 0) return tags;
    // Goes by the tags in the table: a plant eater has first 5, so 5 to 8 are skipped and 1 to 4
    // and 9 to 12 remain.
    for (const Food& food : kFoods) {
        if (food.tag < first || food.tag >= first + 4) tags.push_back(food.tag);
    }
    return tags;
}

engine::Color3B FoodCatalog::crumbColor(int tag, int k) {
    if (tag < 1 || tag > int(kCrumbShades.size())) return {255, 255, 255};
    const CrumbShades& shades = kCrumbShades[size_t(tag - 1)];
    // Tag 3 with k 4 reads row 2 and gives its even shade, {157, 84, 36}. A negative odd k has
    // remainder -1 and still gets the odd shade.
    return k % 2 == 0 ? shades.even : shades.odd;
}
