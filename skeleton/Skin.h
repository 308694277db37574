#pragma once
// A set of attachments keyed by (slot index, attachment name). Skins own their attachments.
// Skeletons look a name up in their current skin first, then in the data's default skin.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "skeleton/Attachment.h"

namespace skeleton {

class Skin {
public:
    struct Entry {
        int slot = 0;
        std::string key;
        std::unique_ptr<Attachment> attachment;
    };

    explicit Skin(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    // Replaces any attachment with the same slot and key.
    void setAttachment(int slot, const std::string& key, std::unique_ptr<Attachment> attachment);
    // Null when the skin has nothing under that key.
    Attachment* getAttachment(int slot, const std::string& key) const;
    // In insertion order.
    const std::vector<Entry>& entries() const { return entries_; }

private:
    std::string name_;
    std::vector<Entry> entries_;
    std::map<std::pair<int, std::string>, size_t> index_;
};

}  // namespace skeleton
