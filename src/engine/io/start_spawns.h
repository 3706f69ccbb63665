#pragma once

#include <functional>
#include <vector>

namespace engine {

class Component;
struct ObjectTemplate;

// The templates a component copies as soon as it starts (a pickup its resource's model), declared
// beside the component's type. A load reads them to refuse, before anything runs, a file whose
// copies would start copying again without end: a pickup whose model holds two pickups of its
// own kind doubles every generation within one frame.
class StartSpawns {
  public:
    using Lister = std::function<void(const Component&, std::vector<const ObjectTemplate*>&)>;
    static void declare(Lister lister);
    // Each template `component` copies as it starts (a template copied twice is listed twice).
    static void list(const Component& component, std::vector<const ObjectTemplate*>& out);
};

// `const StartSpawnDeclaration<Pickup> spawns([](const Pickup& p, auto& out) { ... });`
template <class T>
struct StartSpawnDeclaration {
    explicit StartSpawnDeclaration(void (*lister)(const T&, std::vector<const ObjectTemplate*>&)) {
        StartSpawns::declare([lister](const Component& c, std::vector<const ObjectTemplate*>& out) {
            if (const T* t = dynamic_cast<const T*>(&c)) lister(*t, out);
        });
    }
};

}  // namespace engine
