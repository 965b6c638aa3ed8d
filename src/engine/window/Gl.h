// OpenGL 3.3 core entry points, linked from the system library. The shaders keep to what
// OpenGL ES 3.0 also has, so a phone build can reuse them with its own loader.
#pragma once

#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
