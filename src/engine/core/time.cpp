#include "engine/core/time.h"

namespace engine {

Clock& Time::clock() {
    static Clock c;
    return c;
}

}  // namespace engine
