// Creation of every scene object, and the music.
#pragma once

bool PopulateScene();
