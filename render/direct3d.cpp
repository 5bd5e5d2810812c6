#include "render/direct3d.h"

bool InitializeDirect3D() { return true; }
