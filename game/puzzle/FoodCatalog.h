#pragma once
// FoodCatalog: the twelve foods of the feeding game, which of them each dinosaur likes, and the
// colours of the crumbs they break into. The first letter of a food's file names its family:
// "c_" meat (tags 1-4), "e_" plants (5-8), "p_" fish and seafood (9-12).
#include <span>
#include <vector>

#include "engine/base/Color.h"

class FoodCatalog {
public:
    struct Food {
        int tag;
        const char* file;
    };

    // Alimentation types: which family is good for a dinosaur.
    static constexpr int FISH_EATER = 1;
    static constexpr int MEAT_EATER = 2;
    static constexpr int PLANT_EATER = 3;

    // In tag order.
    static std::span<const Food> foods();
    // Tags of the foods good (and bad) for a dinosaur of that type, in tag order; both empty for a
    // type outside 1 to 3.
    static std::vector<int> goodTags(int alimentationType);
    static std::vector<int> badTags(int alimentationType);
    // The colour of crumb k of a food: one shade for even k, another for odd; white for a tag
    // outside 1 to 12.
    static engine::Color3B crumbColor(int tag, int k);
};
