#pragma once

#include <string>
#include <string_view>

namespace engine {

// Names and texts come from level files, and a name holding a terminal escape would recolour,
// retitle or rewrite the terminal that shows a message about it. Every byte the program prints
// on stdout or stderr is shown printable instead: control characters other than newline and tab
// become \xNN, and the C1 controls of UTF-8 \u00NN. Other UTF-8 text passes unchanged.
class PrintableOutput {
  public:
    // Filters std::cout and std::cerr for the rest of the process.
    static void install();
    static std::string escape(std::string_view text);
};

}  // namespace engine
