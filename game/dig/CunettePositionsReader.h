#pragma once
// CunettePositionsReader: where the dig page's pits lie, from "Cunette4_3.xml":
//
//   <cunettePositions><sfondo><width>1024</width><height>768</height></sfondo>
//     <cunette><cunetta><xValue>100</xValue><yValue>100</yValue></cunetta> ...</cunette></cunettePositions>
//
// The design size is that of the background the pits were placed on; each pit is stretched from it to
// the screen. A missing number reads as 0. A file that is missing, empty or malformed, has no design
// size above zero or lists fewer than PIT_COUNT pits reports one "Error" analytics event; the pits
// read before that fault are kept, so the page lays out what it can.
#include <string>
#include <vector>

#include "engine/base/Size.h"
#include "game/dig/CunettaPositionObj.h"

class CunettePositionsReader {
public:
    static constexpr const char* FILE_NAME = "Cunette4_3.xml";
    static constexpr size_t PIT_COUNT = 12;

    // Reads FILE_NAME through the file utilities; see parse().
    static bool read(const engine::Size& screen, std::vector<CunettaPositionObj>& positions);
    // Replaces `positions` by the pits of the file's text, stretched to `screen`; false (after the
    // event) when the file cannot give them all.
    static bool parse(const std::string& text, const engine::Size& screen, std::vector<CunettaPositionObj>& positions);
};
