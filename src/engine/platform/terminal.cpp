/*
 * Asks isatty about the stderr descriptor; an error counts as no.
 */
#include "engine/platform/terminal.h"

#include <unistd.h>

namespace engine {

bool stderrIsTerminal() { return isatty(STDERR_FILENO) == 1; }

}  // namespace engine
