#pragma once

// The GL entry points the renderer calls. On the desktop epoxy finds them in whichever GL the
// window got; the browser's WebGL2 is OpenGL ES 3.0 and its functions are linked in directly.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
