/*
 * Builds a notebook page by looking up sentence patterns and words in the parsed JSON, then
 * filling in the facts. describe() fetches everything it needs before it composes anything, so a
 * missing piece leaves `out` untouched. The static helpers turn numbers into text without touching
 * the JSON: roundedAge() picks the age and ageText() writes it, while lengthText() handles the
 * size. The JSON is held by reference and must outlive the NotebookText.
 */
#include "tools/assetgen/text/NotebookText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace assetgen::text {
namespace {

void replaceAll(std::string& text, const std::string& field, const std::string& value) {
    // The search resumes after the inserted value, so a value that contains the field itself is
    // not expanded again and the loop ends. The field must not be empty.
    for (std::size_t at = text.find(field); at != std::string::npos; at = text.find(field, at + value.size()))
        text.replace(at, field.size(), value);
}

// A string found under a chain of object keys, or null when any step is missing.
const std::string* lookup(const nlohmann::json& root, std::initializer_list<std::string> path) {
    const nlohmann::json* node = &root;
    for (const std::string& step : path) {
        // Checked at every step, so a string or list in the middle of the path ends as null and
        // not as an exception. The pointer returned at the end refers into root.
        if (!node->is_object()) return nullptr;
        const auto it = node->find(step);
        if (it == node->end()) return nullptr;
        node = &*it;
    }
    return node->is_string() ? node->get_ptr<const std::string*>() : nullptr;
}

bool isCjk(const std::string& language) {
    return language == "zh" || language == "ja" || language == "ko";
}

}  // namespace

int NotebookText::roundedAge(int myaFrom, int myaTo) {
    const int older = std::max(myaFrom, myaTo), younger = std::min(myaFrom, myaTo);
    const double middle = (older + younger) / 2.0;
    int best = -1;
    // Starts at the younger bound rounded up to a multiple of 5. For 155 to 145 it tries 145, 150
    // and 155 around a middle of 150; for 68 to 66 it starts at 70, above the range, and the loop
    // does not run. The strict comparison keeps the younger candidate on a tie: 75 to 70 gives 70.
    for (int round = (younger + 4) / 5 * 5; round <= older; round += 5)
        if (best < 0 || std::fabs(round - middle) < std::fabs(best - middle)) best = round;
    return best >= 0 ? best : static_cast<int>(std::lround(middle));
}

std::string NotebookText::ageText(int millions, const std::string& style) {
    if (style == "western") return std::to_string(millions);
    // In these languages large numbers count in ten-thousands (man) and hundred-millions (oku).
    const char* tenThousand = style == "ko" ? "만" : "万";
    const char* hundredMillion = style == "zh" ? "亿" : (style == "ja" ? "億" : "억");
    const char* gap = style == "ko" ? " " : "";
    // A hundred million is one large unit, and each remaining million is 100 ten-thousands. So 150
    // splits into 1 and 50, written as 1 and 5000, while 200 has no second part. Korean puts a
    // space between the two parts.
    const int hundreds = millions / 100, rest = millions % 100;
    std::string out;
    if (hundreds > 0) out += std::to_string(hundreds) + hundredMillion;
    if (rest > 0) out += (hundreds > 0 ? std::string(gap) : std::string()) + std::to_string(rest * 100) + tenThousand;
    return out;
}

std::string NotebookText::lengthText(double metres, const std::string& decimalMark) {
    // The tolerance absorbs floating-point noise, so a computed 12.0000000001 still prints as 12.
    if (std::fabs(metres - std::round(metres)) < 1e-9) return std::to_string(static_cast<long>(std::lround(metres)));
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f", metres);
    std::string out = buffer;
    // Looks for the point that snprintf writes in the default C locale, and changes just that
    // character: 4.5 becomes 4,5.
    replaceAll(out, ".", decimalMark);
    return out;
}

bool NotebookText::describe(const DinosaurFacts& facts, const std::string& language, std::string& out,
                            std::string& error) const {
    const std::string key = std::to_string(facts.key);
    // Each failed lookup overwrites `error`. When several pieces are missing, the message names
    // the last one looked up.
    const auto need = [&](std::initializer_list<std::string> path, const std::string& what) -> const std::string* {
        const std::string* found = lookup(texts_, path);
        if (!found) error = "dinosaur_texts.json: language " + language + " has no " + what;
        return found;
    };
    const std::string* lived = need({"phrases", language, "lived"}, "'lived' sentence");
    const std::string* size =
        need({"phrases", language, facts.lengthIsWingspan ? "wingspan" : "length"}, "size sentence");
    const std::string* where = need({"phrases", language, "where"}, "'where' sentence");
    const std::string* decimal = need({"phrases", language, "decimal"}, "decimal mark");
    const std::string* style = need({"phrases", language, "millions"}, "style of writing millions");
    // Same test as in lengthText(), so the word for metres matches the way the number is written:
    // one form after 12, another after 4.5.
    const bool whole = std::fabs(facts.lengthMetres - std::round(facts.lengthMetres)) < 1e-9;
    const std::string* metres = need({"phrases", language, whole ? "metres" : "metres_fraction"}, "word for metres");
    const std::string* era = need({"eras", facts.era, language}, "era '" + facts.era + "'");
    const std::string* place = need({"places", facts.where, language}, "place '" + facts.where + "'");
    const std::string* diet = need({"diets", facts.diet, language}, "diet '" + facts.diet + "'");
    const std::string* subject = need({"dinosaurs", key, language, "subject"}, "subject for dinosaur " + key);
    const std::string* feature = need({"dinosaurs", key, language, "feature"}, "feature sentence for dinosaur " + key);
    if (!lived || !size || !where || !decimal || !style || !metres || !era || !place || !diet || !subject || !feature)
        return false;

    // Copies, because the patterns belong to the shared JSON and are needed again for the next
    // dinosaur.
    std::string first = *lived, second = *size, last = *where;
    replaceAll(first, "{subject}", *subject);
    replaceAll(first, "{mya}", ageText(roundedAge(facts.myaFrom, facts.myaTo), *style));
    replaceAll(first, "{era}", *era);
    replaceAll(second, "{length}", lengthText(facts.lengthMetres, *decimal));
    replaceAll(second, "{metres}", *metres);
    replaceAll(last, "{where}", *place);
    // Chinese and Japanese set sentences without spaces between them; Korean is in the CJK group
    // but does use them.
    const std::string gap = isCjk(language) && language != "ko" ? "" : " ";
    out = first + gap + second + gap + *diet + gap + *feature + gap + last;
    return true;
}

}  // namespace assetgen::text
