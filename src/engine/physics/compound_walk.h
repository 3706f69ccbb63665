#pragma once

#include <vector>

#include "engine/physics/bullet.h"

namespace engine {

// Calls f(child index) for each piece of a compound whose box in the compound's box tree meets
// `volume`, in the order Bullet's own walks give them, until f returns false. `stack` is scratch.
template <class F>
void forEachPieceMeeting(const btDbvt& tree, const btDbvtVolume& volume,
                         std::vector<const btDbvtNode*>& stack, F&& f) {
    stack.clear();
    if (tree.m_root) stack.push_back(tree.m_root);
    while (!stack.empty()) {
        const btDbvtNode* node = stack.back();
        stack.pop_back();
        if (!Intersect(node->volume, volume)) continue;
        if (node->isinternal()) {
            stack.push_back(node->childs[0]);
            stack.push_back(node->childs[1]);
        } else if (!f(node->dataAsInt)) {
            return;
        }
    }
}

}  // namespace engine
