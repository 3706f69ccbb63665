#pragma once

#include <cstddef>

namespace engine {

// A small number for each type asked about, counted from zero separately for each `Family`, so
// that a table kept per type can be a plain vector read by index instead of a map searched by
// type name. Numbers are handed out the first time a type is asked for and stay for the program.
template <class Family>
class TypeSlots {
  public:
    template <class T>
    static std::size_t of() {
        static const std::size_t slot = next();
        return slot;
    }

  private:
    static std::size_t next() {
        static std::size_t count = 0;
        return count++;
    }
};

}  // namespace engine
