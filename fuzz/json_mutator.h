#pragma once

#include <random>
#include <string>

namespace fuzz {

// Changes a JSON document the way a designer's slip or a hostile edit would, keeping it JSON: one
// number becomes another of its kind (a limit, a power of ten, its negative), a string another
// string of the document, a list gains or loses elements, an object a key. Byte flips alone
// almost never make a number such as a ground box 100,000 m wide out of a shipped level.
class JsonMutator {
  public:
    explicit JsonMutator(unsigned seed) : random_(seed) {}

    // False, leaving `text` alone, when it is not JSON (or too deep to take apart safely).
    bool mutate(std::string& text);

  private:
    std::mt19937 random_;
};

}  // namespace fuzz
