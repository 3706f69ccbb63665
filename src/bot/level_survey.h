#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/mesh/mesh_data.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace game {
class ResourceController;
class ResourceData;
}  // namespace game

namespace bot {

// Where to stand to be served: inside the trigger volume `area`, on its marker `standAt` (the disc
// a player sees) when it has one, else at the volume's centre.
struct Spot {
    engine::Bounds area;
    glm::vec3 standAt{0.f};
};

// One requirement a station or an unbuilt centre still has: `missing` items of `kind`, handed over
// while the player stands at `spot`.
struct Need {
    std::uint32_t site = 0;
    Spot spot;
    const game::ResourceData* kind = nullptr;
    int missing = 0;
    bool accepting = true;  // false while the station fires: it takes nothing until it stops
    bool levelsUp = false;  // a tech building's feed: it raises a level and brings no castle down
};

// Somewhere to get items of `kind`: a built centre (items on its grid, `renewable` while it
// produces) or a pickup lying in the world.
struct Source {
    std::uint32_t id = 0;
    Spot spot;
    const game::ResourceData* kind = nullptr;
    int ready = 0;
    bool renewable = false;
};

struct Carried {
    const game::ResourceData* kind = nullptr;
    int count = 0;
    int max = 0;
};

// What a player reads off the screen: where the stations are and what their panels ask for,
// where items can be had, and what is on the character's back. Taken from the components'
// public fields a few times a second; the lists keep their capacity, so a survey allocates
// nothing once warm.
class LevelSurvey {
  public:
    void take(const engine::Scene& scene, const engine::GameObject& player);

    const std::vector<Need>& needs() const { return needs_; }
    const std::vector<Source>& sources() const { return sources_; }
    glm::vec3 playerPosition() const { return player_; }
    int carried(const game::ResourceData* kind) const;
    int room(const game::ResourceData* kind) const;
    int carriedTotal() const;

    // For building a survey by hand.
    void clear();
    void addNeed(const Need& need) { needs_.push_back(need); }
    void addSource(const Source& source) { sources_.push_back(source); }
    void addCarried(const Carried& carried) { carried_.push_back(carried); }
    void setPlayerPosition(const glm::vec3& p) { player_ = p; }

  private:
    void surveyCentre(const game::ResourceController& centre);
    const Carried* carriedOf(const game::ResourceData* kind) const;

    std::vector<Need> needs_;
    std::vector<Source> sources_;
    std::vector<Carried> carried_;
    glm::vec3 player_{0.f};
};

}  // namespace bot
