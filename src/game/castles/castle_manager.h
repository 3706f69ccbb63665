#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/reflect/type_builder_fwd.h"
#include "engine/ui/ui_widgets.h"

namespace game {

class CastleController;

// Sums the hit points of the level's listed castles onto the play panel's castle bar and wins the
// level once they are all down. Castles sit below it in the hierarchy and report to it.
class CastleManager : public engine::Component {
  public:
    // Registers the fields, in file order and each with what it does, and the operations.
    static void describe(engine::TypeBuilder<CastleManager>& t);

    std::vector<engine::Ref<CastleController>> castles;

    // After every damage event of any castle.
    void updateHPBar();
    int getTotalCastleHP() const { return totalCastleHP; }
    // When a castle's hit points reach 0.
    void checkCastleTotalHP();

    void awake() override;
    void start() override;

  private:
    void setupHPBar();
    int sumOfCastles() const;

    int totalCastleHP = 0;
    engine::Ref<engine::UISlider> HPBarSlider;
};

}  // namespace game
