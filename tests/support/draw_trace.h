// Replays a call log and tells, for every draw, the state it was made under:
// which pass was applied last, which rasterizer and blend state were bound,
// with which factor.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "tests/support/call_log.h"

namespace fakes {

struct DrawRecord {
    std::string op;  // "Draw" or "DrawIndexed"
    UINT count = 0;
    UINT start = 0;
    const void* pass = nullptr;
    const void* rasterizer = nullptr;
    const void* blend = nullptr;
    bool hasFactor = false;
    std::array<FLOAT, 4> factor{};
    UINT sampleMask = 0;
};

inline std::vector<DrawRecord> TraceDraws(const CallLog& log) {
    std::vector<DrawRecord> out;
    DrawRecord state;
    for (const Call& c : log.calls) {
        if (c.op == "Apply") {
            state.pass = c.object;
        } else if (c.op == "RSSetState") {
            state.rasterizer = c.object;
        } else if (c.op == "OMSetBlendState") {
            state.blend = c.object;
            state.hasFactor = c.hasFactor;
            state.factor = {c.factor[0], c.factor[1], c.factor[2], c.factor[3]};
            state.sampleMask = c.b;
        } else if (c.op == "Draw" || c.op == "DrawIndexed") {
            DrawRecord record = state;
            record.op = c.op;
            record.count = c.a;
            record.start = c.b;
            out.push_back(record);
            state.pass = nullptr;  // every draw must follow its own Apply
        }
    }
    return out;
}

}  // namespace fakes
