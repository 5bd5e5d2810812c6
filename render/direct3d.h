// Device, swap chain, views, viewport and the three cameras.
#pragma once

bool InitializeDirect3D();
