#pragma once

// Lets a class's header declare its `static void describe(TypeBuilder<T>&)` without pulling in
// the codecs.
namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine
