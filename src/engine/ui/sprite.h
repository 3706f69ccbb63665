#pragma once

#include <string>

#include "engine/reflect/asset.h"
#include "engine/reflect/values.h"

namespace engine {

enum class SpriteShape { Rect, RoundedRect, Circle, Diamond, Triangle };

// A sprite asset: a tint, a simple shape and optionally a PNG drawn on top.
class Sprite : public Asset {
  public:
    // Fields are described where they are registered, in ui_widgets.cpp.
    Color color;
    SpriteShape shape = SpriteShape::Rect;
    std::string image;
};

}  // namespace engine
