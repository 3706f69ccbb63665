#pragma once

#include <string>

namespace game {

// A projectile as the health it flies into sees it: the damage it deals, the tag of what it may
// hit, and its burst. The weapons' projectiles are such; the units' own are not.
class IProjectile {
  public:
    virtual ~IProjectile() = default;
    virtual int hitDamage() const = 0;
    virtual const std::string& hitTag() const = 0;
    virtual void hit() = 0;
};

}  // namespace game
