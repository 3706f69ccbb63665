#pragma once

#include "engine/reflect/codec.h"

namespace engine {

// The arguments of a parameterless call, built once: a JSON array made for every call of a bound
// event or an animation event would allocate each time.
const json& noArguments();

}  // namespace engine
