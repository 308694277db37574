// The review page of the art: every picture of the pack drawn small on one sheet, each
// over a checkerboard (so transparency shows) with its file name under it.
// write() returns false with one line in `error` when the sheet cannot be written;
// pictures that cannot be read are drawn as a red cell rather than stopping the sheet.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace assetgen {

class ContactSheet {
public:
    static bool write(const std::filesystem::path& packDir, const std::vector<std::string>& names,
                      const std::filesystem::path& sheet, std::string& error);
};

}  // namespace assetgen
