// Builds property-list XML (the format of the particle and animation files) on a pugixml
// node: key/value pairs appended to a <dict> in call order, so the file reads in the order
// the writer chose and the same calls always give the same bytes.
#pragma once

#include <pugixml.hpp>

#include <string>

namespace assetgen {

class PlistWriter {
public:
    // Adds the <plist version="1.0"><dict/></plist> skeleton to `doc` and returns the dict.
    static pugi::xml_node begin(pugi::xml_document& doc);

    static void real(pugi::xml_node dict, const std::string& key, double value);
    static void integer(pugi::xml_node dict, const std::string& key, long value);
    static void string(pugi::xml_node dict, const std::string& key, const std::string& value);
    static void boolean(pugi::xml_node dict, const std::string& key, bool value);
    static pugi::xml_node dict(pugi::xml_node dict, const std::string& key);
    static pugi::xml_node array(pugi::xml_node dict, const std::string& key);

    // Shortest decimal text that reads back as the same double (no exponent for the sizes used here).
    static std::string number(double value);
};

}  // namespace assetgen
