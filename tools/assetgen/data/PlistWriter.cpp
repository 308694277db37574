/*
 * Writes property-list pairs as a <key> element followed at once by its value element, both
 * appended to the dict passed in. The class keeps no state: begin() gives the outer dict, and
 * dict() and array() give nested nodes to pass on to further calls.
 */
#include "tools/assetgen/data/PlistWriter.h"

#include <charconv>

namespace assetgen {
namespace {

// Readers pair a key with the element right after it, so the two appends must stay together and in
// this order.
pugi::xml_node keyed(pugi::xml_node dict, const std::string& key, const char* element) {
    dict.append_child("key").text().set(key.c_str());
    return dict.append_child(element);
}

}  // namespace

pugi::xml_node PlistWriter::begin(pugi::xml_document& doc) {
    pugi::xml_node declaration = doc.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    pugi::xml_node plist = doc.append_child("plist");
    plist.append_attribute("version") = "1.0";
    return plist.append_child("dict");
}

std::string PlistWriter::number(double value) {
    char buffer[64];
    // The shortest form of a double fits easily in 64 characters, and to_chars ignores the locale,
    // so 0.5 never becomes "0,5".
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

void PlistWriter::real(pugi::xml_node dict, const std::string& key, double value) {
    keyed(dict, key, "real").text().set(number(value).c_str());
}

void PlistWriter::integer(pugi::xml_node dict, const std::string& key, long value) {
    keyed(dict, key, "integer").text().set(std::to_string(value).c_str());
}

void PlistWriter::string(pugi::xml_node dict, const std::string& key, const std::string& value) {
    keyed(dict, key, "string").text().set(value.c_str());
}

void PlistWriter::boolean(pugi::xml_node dict, const std::string& key, bool value) {
    dict.append_child("key").text().set(key.c_str());
    // A plist boolean is an empty element whose name is the value, so keyed() plus a text does not
    // fit.
    dict.append_child(value ? "true" : "false");
}

pugi::xml_node PlistWriter::dict(pugi::xml_node parent, const std::string& key) {
    return keyed(parent, key, "dict");
}

pugi::xml_node PlistWriter::array(pugi::xml_node parent, const std::string& key) {
    return keyed(parent, key, "array");
}

}  // namespace assetgen
