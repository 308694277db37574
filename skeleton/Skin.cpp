/*
 * Stores attachments in insertion order and finds them through a map from slot and key to
 * position.
 */
#include "skeleton/Skin.h"

namespace skeleton {

void Skin::setAttachment(int slot, const std::string& key, std::unique_ptr<Attachment> attachment) {
    auto found = index_.find({slot, key});
    if (found != index_.end()) {
        // Replacing in place keeps indexed positions valid, but destroys the old attachment, so no
        // slot may still point to it.
        entries_[found->second].attachment = std::move(attachment);
        return;
    }
    index_.emplace(std::make_pair(slot, key), entries_.size());
    entries_.push_back({slot, key, std::move(attachment)});
}

Attachment* Skin::getAttachment(int slot, const std::string& key) const {
    auto found = index_.find({slot, key});
    return found == index_.end() ? nullptr : entries_[found->second].attachment.get();
}

}  // namespace skeleton
