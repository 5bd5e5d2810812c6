// The device objects a scene object would have made in its set-up, as test
// doubles, and a way to hand them to a FloorQuad, FieldCube or emitter.
#pragma once

#include "tests/support/fake_effect.h"
#include "tests/support/recording_device.h"

namespace fakes {

struct FakeDrawable {
    FakeDrawable(CallLog* log, UINT passes, UINT vertexBytes)
        : effect(log, passes),
          layout(log),
          texture(log),
          blend(log),
          ccw(log),
          cw(log),
          vertexBuffer(log, vertexBytes),
          indexBuffer(log, 144) {}

    // Fills whichever of the object's device members it has.
    template <class Object>
    void WireInto(Object& o) {
        o.effect = &effect;
        o.technique = &effect.technique;
        o.wvpVariable = &effect.wvp;
        o.diffuseMapVariable = &effect.diffuseMap;
        o.inputLayout = &layout;
        o.textureView = &texture;
        o.ccwFrontState = &ccw;
        o.cwFrontState = &cw;
        o.vertexBuffer = &vertexBuffer;
        if constexpr (requires { o.blendState; }) o.blendState = &blend;
        if constexpr (requires { o.indexBuffer; }) o.indexBuffer = &indexBuffer;
    }

    FakeEffect effect;
    FakeInputLayout layout;
    FakeShaderResourceView texture;
    FakeBlendState blend;
    FakeRasterizerState ccw;
    FakeRasterizerState cw;
    FakeBuffer vertexBuffer;
    FakeBuffer indexBuffer;
};

}  // namespace fakes
