#pragma once
// configObject: one object of a character's configuration (here one bone of a dinosaur), as read
// from its `object` element of "imageData.xml". Plain record, owned by its category.
#include <string>

struct configObject {
    int id = -1;
    int idCategory = 0;
    bool default_ = false;  // `default` in the file: placed when the character is first built
    int idowner = -1;       // the object this one depends on; below 1: none
    std::string file1;      // front picture
    std::string file2;      // back picture; empty: the object has one part
    int level1 = 1;
    int level2 = 1;
    int radius = 3;  // kept on the placed piece; the snap test does not use it
    int difflevel = 1;
    float offsetx = 0.f;  // added to the category's place
    float offsety = 0.f;
    bool free = false;
};
