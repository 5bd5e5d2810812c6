#include "render/shared_pipeline.h"

#include "show/population.h"

bool CreateSharedPipeline() { return true; }

bool InitializeScene() {
    if (!CreateSharedPipeline()) return false;
    return PopulateScene();
}
