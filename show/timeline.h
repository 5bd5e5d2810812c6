// The per-frame timeline and the three scenes.
#pragma once

class ParticleEmitter;
class FinaleEmitter;

void DrawFrame();
void RunFirstScene();
void RunSecondScene();
void RunThirdScene();
void StepEmitter(ParticleEmitter& emitter, float dt);
void StepFinaleEmitter(FinaleEmitter& emitter, float dt);
