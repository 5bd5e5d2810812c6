/*
 * Answers every query for the layer's GLSL target with Es300.
 */
#include "d3dx10/spirv_to_glsl.h"

namespace d3dx10 {

GlslTarget LayerGlslTarget() { return GlslTarget::Es300; }

}  // namespace d3dx10
