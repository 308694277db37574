// Writes a dinosaur's notebook page in one language from its facts (when it lived,
// era, length, diet, where its bones were found) and the language's sentence patterns
// in dinosaur_texts.json, followed by the dinosaur's own feature sentence. Since every
// language fills the same facts in, a length or an age cannot drift between translations.
// Bad data (a pattern, era, place or diet the language lacks) is a false return plus
// one line in `error` naming the language and what is missing.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace assetgen::text {

struct DinosaurFacts {
    int key = 0;
    double lengthMetres = 0;
    bool lengthIsWingspan = false;
    int myaFrom = 0;  // older bound, millions of years ago
    int myaTo = 0;    // younger bound
    std::string era;
    std::string where;
    std::string diet;
};

class NotebookText {
public:
    // `texts` is the parsed dinosaur_texts.json.
    explicit NotebookText(const nlohmann::json& texts) : texts_(texts) {}

    bool describe(const DinosaurFacts& facts, const std::string& language, std::string& out, std::string& error) const;

    // The age told to a child: a round number of millions of years inside the range when
    // there is one (150 for 155 to 145), otherwise the middle (67 for 68 to 66).
    static int roundedAge(int myaFrom, int myaTo);
    // That age as the language writes it: "67" in the western style, "6700万" in Chinese
    // and Japanese ("1億5000万" above a hundred million), "6700만" in Korean.
    static std::string ageText(int millions, const std::string& style);
    // A length as the language writes it: "4.5" or "4,5", "12" for whole metres.
    static std::string lengthText(double metres, const std::string& decimalMark);

private:
    const nlohmann::json& texts_;
};

}  // namespace assetgen::text
