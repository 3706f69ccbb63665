#include "engine/core/random.h"

namespace engine {

Random& Random::global() {
    static Random random;
    return random;
}

}  // namespace engine
