#pragma once

namespace engine {

// Whether stderr goes to a terminal someone watches, rather than a file or a pipe.
bool stderrIsTerminal();

}  // namespace engine
