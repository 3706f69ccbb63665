/*
 * Tags each error with its file and JSON pointer, refuses references and assets in the base
 * context, and writes both as paths.
 */
#include "engine/reflect/context.h"

#include "engine/core/game_object.h"
#include "engine/reflect/asset.h"
#include "engine/reflect/json_pointer.h"

namespace engine {

void ReadContext::error(std::string_view message) {
    // The list may be shared with other contexts, while the count belongs to this one, so failed()
    // speaks only for errors reported here.
    ++errorCount_;
    errors_->push_back(file_ + ": " + (pointer_.empty() ? std::string("/") : pointer_) + ": " +
                       std::string(message));
}

ReadContext::Scope::Scope(ReadContext& c, std::string_view segment)
    : c_(c), len_(c.pointer_.size()) {
    // len_ already holds the old length, so the destructor can cut the segment off again: "/items"
    // grows to "/items/2" and shrinks back.
    c_.pointer_ += '/';
    appendPointerSegment(c_.pointer_, segment);
}

Object* ReadContext::resolveTarget(const json&) {
    error("references are not allowed here");
    return nullptr;
}

std::shared_ptr<Asset> ReadContext::resolveAsset(const std::string&) {
    error("assets are not allowed here");
    return nullptr;
}

std::string ReadContext::suggestion(const std::string&, const std::vector<std::string>&) const {
    return "";
}

json WriteContext::reference(const Object* target) const {
    // A target that is no longer alive is written as null, just like an empty reference.
    if (!target || !target->isAlive()) return nullptr;
    if (auto* go = dynamic_cast<const GameObject*>(target)) return json{{"ref", go->indexedPath()}};
    if (auto* c = dynamic_cast<const Component*>(target))
        return json{{"ref", c->gameObject().indexedPath()}, {"component", c->typeName()}};
    return nullptr;
}

json WriteContext::asset(const Asset* a) const {
    if (!a) return nullptr;
    return json{{"asset", a->assetPath()}};
}

}  // namespace engine
