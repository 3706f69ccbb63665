#include "engine/reflect/context.h"

#include "engine/core/game_object.h"
#include "engine/reflect/asset.h"

namespace engine {

namespace {
// JSON pointer escaping: "~" -> "~0", "/" -> "~1".
std::string escapeSegment(std::string_view s) {
    std::string out;
    for (char ch : s) {
        if (ch == '~')
            out += "~0";
        else if (ch == '/')
            out += "~1";
        else
            out += ch;
    }
    return out;
}
}  // namespace

void ReadContext::error(std::string_view message) {
    ++errorCount_;
    errors_->push_back(file_ + ": " + (pointer_.empty() ? std::string("/") : pointer_) + ": " +
                       std::string(message));
}

ReadContext::Scope::Scope(ReadContext& c, std::string_view segment)
    : c_(c), len_(c.pointer_.size()) {
    c_.pointer_ += '/';
    c_.pointer_ += escapeSegment(segment);
}

Object* ReadContext::resolveTarget(const json&) {
    error("references are not allowed here");
    return nullptr;
}

std::shared_ptr<Asset> ReadContext::resolveAsset(const std::string&) {
    error("assets are not allowed here");
    return nullptr;
}

json WriteContext::reference(const Object* target) const {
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
