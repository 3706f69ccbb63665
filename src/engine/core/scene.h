#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component_index.h"
#include "engine/core/game_object.h"
#include "engine/core/spare_lists.h"

namespace engine {

class World;

// Owns the game objects of one loaded level and runs their life cycle. Destruction is deferred to
// the end of the frame; objects built by loading or instantiation get their life cycle only when
// the whole copy exists, so that references inside it are already set when `awake` runs.
//
// Every stage of the frame runs as a pass. While a pass is open the scene's lists hold still:
// components added join the iteration list when the outermost pass ends, an immediate destroy
// waits for that moment too, and a component that became live during a pass first runs in the
// next one. So each component live through a pass runs exactly once in it, whatever the
// callbacks change.
class Scene {
  public:
    explicit Scene(std::string name = "Untitled", int buildIndex = -1);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The world running this scene; none while it is being built, or for a scene of its own.
    World* world() const { return world_; }

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    void setIdentity(std::string name, int buildIndex) {
        name_ = std::move(name);
        buildIndex_ = buildIndex;
    }

    // A new object under `parent` (or at the root). Outside construction it is live at once.
    GameObject& createObject(std::string_view name = "GameObject", Transform* parent = nullptr);

    // While a construction scope is open, new objects and components get no life-cycle calls;
    // `activate` then runs awake/onEnable on a finished hierarchy.
    class Construction {
      public:
        explicit Construction(Scene& s) : scene_(s) { ++scene_.constructing_; }
        ~Construction() { --scene_.constructing_; }
        Construction(const Construction&) = delete;
        Construction& operator=(const Construction&) = delete;

      private:
        Scene& scene_;
    };
    void activate(GameObject& root);
    void activateAll();
    // Room for as many objects again as the scene holds, in its own lists and in stored lists for
    // new objects: a level's spawns (items, pickups, shots) come and go by the dozen, and every
    // time more of them lived at once than before, the lists grew on the heap mid-round.
    void keepRoomForSpawns();

    // Brackets one stage of the frame (an update sweep, a physics step with its contact calls,
    // the routines, the tweens, the input events). Passes nest; the outermost one applies what
    // was recorded, in the order it was asked for.
    class Pass {
      public:
        explicit Pass(Scene& s) : scene_(s) { scene_.beginPass(); }
        ~Pass() { scene_.endPass(); }
        Pass(const Pass&) = delete;
        Pass& operator=(const Pass&) = delete;

      private:
        Scene& scene_;
    };
    bool inPass() const { return passDepth_ > 0; }

    void destroy(GameObject& object, float delaySeconds = 0.f);
    void destroy(Component& component);
    // At once outside a pass; at the end of the running pass inside one.
    void destroyImmediate(GameObject& object);

    std::vector<GameObject*> findGameObjectsWithTag(const std::string& tag) const;
    // Calls `visit` with every active object bearing `tag`, in creation order: for searches that
    // run every frame and refill a list of their own rather than allocate one. The walk is a pass
    // over the objects there when it began: what the visitor creates is not visited, and what it
    // destroys at once goes when the walk is over.
    template <class F>
    void forEachWithTag(const std::string& tag, F&& visit) {
        Pass pass(*this);
        for (std::size_t i = 0, n = objects_.size(); i < n; ++i)
            if (bearsTag(*objects_[i], tag)) visit(*objects_[i]);
    }
    GameObject* findWithTag(const std::string& tag) const;
    // "/A/B": from the root; several roots may share a name, the first wins.
    GameObject* find(const std::string& path) const;
    // The first enabled T on an active object, in creation order.
    template <class T>
    T* findObjectOfType() const {
        return index_.first<T>();
    }
    // Every T on active objects, enabled or not: a search of the whole scene, for one-off uses
    // (a bake); per-frame lookups go through enabledComponents().
    template <class T>
    std::vector<T*> findObjectsOfType() const {
        std::vector<T*> out;
        for (auto& o : objects_)
            if (!o->destroyPending_ && o->activeInHierarchy())
                for (T* c : o->getComponents<T>()) out.push_back(c);
        return out;
    }

    // Every object in creation order.
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    std::vector<GameObject*> roots() const;

    // Frame passes.
    void runStarts();
    void runFixedUpdate();
    void runUpdate();
    void runLateUpdate();
    void runGUI();
    void runGizmos();
    // End of frame: deferred destruction takes effect.
    void flushDestroyed();
    // The scene is being replaced: every component is disabled and destroyed.
    void teardown();

    // Called by GameObject and Component.
    void componentAdded(Component& c);
    // Counts components added to the scene's objects: while it holds, no object has gained a hook
    // it lacked (physics skips calls nobody can hear by it).
    std::uint64_t componentsAdded() const { return componentsAdded_; }
    // Storage for the lists of a new object, left by destroyed ones.
    std::vector<std::unique_ptr<Component>> takeComponentList() { return componentLists_.take(); }
    std::vector<Transform*> takeChildList() { return childLists_.take(); }
    void refreshActivation(GameObject& object);
    void refreshEnabled(Component& c);

    // The components enabled on active objects, by kind.
    const ComponentIndex& enabledComponents() const { return index_; }

  private:
    friend class World;
    void beginPass();
    void endPass();
    void enlist(Component& c);
    // Into the list of every pass whose hook the component's class has.
    void join(Component& c);
    void awakeAndEnable(Component& c);
    void disable(Component& c);
    void destroyNow(GameObject& root);
    void destroyComponentNow(Component& c);
    // Runs the recorded destructions (their onDestroy may record more) and compacts once.
    void drainDestroyed(std::vector<GameObject*>& objects, bool withComponents);
    void compact();
    // Destroys the components of a dead object and keeps its lists' storage for new objects.
    void recycleLists(GameObject& dead);
    void collectSubtree(GameObject& root, std::vector<GameObject*>& out) const;
    // A reusable list for one subtree walk. Walks nest (an onEnable may activate another object),
    // so each nesting level has its own list; a deque keeps the outer ones in place.
    class SubtreeList {
      public:
        SubtreeList(Scene& scene, GameObject& root);
        ~SubtreeList();
        SubtreeList(const SubtreeList&) = delete;
        SubtreeList& operator=(const SubtreeList&) = delete;
        const std::vector<GameObject*>& objects() const { return list_; }

      private:
        Scene& scene_;
        std::vector<GameObject*>& list_;
    };
    template <class F>
    void forEachLive(std::uint8_t stage, F&& f);
    // Active, not on its way out, and tagged `tag`: what the tag searches find.
    static bool bearsTag(const GameObject& o, const std::string& tag) {
        return o.tag == tag && !o.destroyPending_ && o.activeInHierarchy();
    }

    std::string name_;
    int buildIndex_;
    World* world_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> objects_;
    // Per pass, in the order the components joined: only those whose class has that hook.
    std::array<std::vector<Component*>, StageHooks::Count> staged_;
    ComponentIndex index_;
    std::vector<Component*> joining_;  // added during a pass, enlisted when it ends
    std::vector<Component*> pendingStart_;
    std::vector<GameObject*> pendingDestroy_;
    std::vector<GameObject*> passDestroy_;  // destroyImmediate inside a pass
    std::vector<Component*> pendingComponentDestroy_;
    std::vector<Component*> componentBatch_;
    std::vector<Ref<GameObject>> objectBatch_;
    // Removed components stay allocated until compaction has dropped them from every list.
    std::vector<std::unique_ptr<Component>> removed_;
    struct DelayedDestroy {
        Ref<GameObject> object;
        float at;
    };
    // Game time of the world running the scene; a scene of its own stays at time 0.
    float gameTime() const;
    std::vector<DelayedDestroy> delayed_;
    // Room for a transform and a handful of components; for a few children.
    SpareLists<std::unique_ptr<Component>> componentLists_{8};
    SpareLists<Transform*> childLists_{4};
    // Names too long to be kept inside the string, left by destroyed objects for new ones.
    std::vector<std::string> spareNames_;
    std::deque<std::vector<GameObject*>> subtreeLists_;
    std::size_t subtreeDepth_ = 0;
    int constructing_ = 0;
    int passDepth_ = 0;
    std::uint64_t passSerial_ = 0;  // counts outermost passes; 0 means none has begun
    std::uint64_t componentsAdded_ = 0;
    bool needsCompaction_ = false;
    bool tornDown_ = false;
};

}  // namespace engine
