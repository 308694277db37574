#pragma once
// What a skeleton loader throws internally when the data is bad: where (a JSON path or a byte
// offset) and what. It never leaves the loaders, which catch it, log one line and return null.
#include <string>

namespace skeleton {

struct LoadFault {
    std::string where;
    std::string message;
};

}  // namespace skeleton
