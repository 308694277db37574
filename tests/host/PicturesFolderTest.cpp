/*
 * Checks how PicturesFolder::fromUserDirs picks the pictures folder out of the text of a user-dirs
 * file. Each table row pairs a text with the folder expected for the home /home/ada, and one
 * parameterized test compares the two, so no row needs a file on disk.
 */
#include "host/PicturesFolder.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

using host::PicturesFolder;

struct UserDirsCase {
    const char* what;
    std::string text;
    std::string folder;  // expected; empty: none named
};

void PrintTo(const UserDirsCase& c, std::ostream* out) {
    *out << c.what << ": " << ::testing::PrintToString(c.text);
}

class UserDirsTest : public ::testing::TestWithParam<UserDirsCase> {};

TEST_P(UserDirsTest, NameThePicturesFolderOnlyInTheFormsTheFileAllows) {
    EXPECT_EQ(PicturesFolder::fromUserDirs(GetParam().text, "/home/ada"), GetParam().folder);
}

const char* kWritten =
    "# This file is written by xdg-user-dirs-update\n"
    "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
    "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n"
    "XDG_VIDEOS_DIR=\"$HOME/Videos\"\n";

// The rows fix the rules: $HOME becomes the given home, a trailing slash goes, a later assignment
// beats an earlier one, and a relative path, another variable or a missing quote gives an empty
// string. The what text becomes the test's name, so it must be unique and hold just letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Forms, UserDirsTest,
    ::testing::Values(UserDirsCase{"underHome", kWritten, "/home/ada/Bilder"},
                      UserDirsCase{"absolute", "XDG_PICTURES_DIR=\"/srv/photos/\"\n", "/srv/photos"},
                      UserDirsCase{"homeItself", "XDG_PICTURES_DIR=\"$HOME\"", "/home/ada"},
                      UserDirsCase{"lastLineWins", "XDG_PICTURES_DIR=\"$HOME/a\"\nXDG_PICTURES_DIR=\"$HOME/b\"\r\n",
                                   "/home/ada/b"},
                      UserDirsCase{"empty", "", ""},
                      UserDirsCase{"otherFoldersOnly", "XDG_MUSIC_DIR=\"$HOME/Music\"\n", ""},
                      UserDirsCase{"commentedOut", "# XDG_PICTURES_DIR=\"$HOME/Old\"\n", ""},
                      UserDirsCase{"relative", "XDG_PICTURES_DIR=\"Pictures\"\n", ""},
                      UserDirsCase{"unquoted", "XDG_PICTURES_DIR=$HOME/Pictures\n", ""},
                      UserDirsCase{"otherVariable", "XDG_PICTURES_DIR=\"$USER/Pictures\"\n", ""},
                      UserDirsCase{"cutShort", "XDG_PICTURES_DIR=\"$HOME/Pic", ""}),
    [](const ::testing::TestParamInfo<UserDirsCase>& param) { return std::string(param.param.what); });

}  // namespace
