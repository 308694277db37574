#pragma once
// PicturesFolder: the desktop user's pictures folder, where a window run saves the game's photos
// (in an "Ossavale" folder of its own). It is XDG_PICTURES_DIR as the user's "user-dirs.dirs"
// names it ($XDG_CONFIG_HOME/user-dirs.dirs, else ~/.config/user-dirs.dirs), else ~/Pictures.
// Lines there read XDG_PICTURES_DIR="$HOME/Pictures" or XDG_PICTURES_DIR="/absolute/path";
// anything else (another form, a relative path) is not used, as the file's own rules say.
#include <string>
#include <string_view>

namespace host {

class PicturesFolder {
public:
    // From the environment and the user's file; empty without a home.
    static std::string locate();
    // The folder the text of a user-dirs.dirs file names for pictures, or empty when it names none.
    static std::string fromUserDirs(std::string_view text, const std::string& home);
};

}  // namespace host
