// The one ordered record of what the show's code asked of the device, its
// objects and its effects, shared by every test double.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "d3d10/d3d10.h"

namespace fakes {

struct Call {
    std::string op;                  // the method's name: "Draw", "OMSetBlendState", "Apply", "Release" ...
    const void* object = nullptr;    // what was bound, applied, mapped or released
    UINT a = 0;                      // first count (vertices, indices, pass index, stride, topology ...)
    UINT b = 0;                      // second count (start vertex or index, sample mask, flags ...)
    FLOAT factor[4] = {0, 0, 0, 0};  // blend factor or clear colour
    bool hasFactor = false;
};

class CallLog {
public:
    void Add(Call call) { calls.push_back(std::move(call)); }
    void Clear() { calls.clear(); }

    std::vector<Call> Only(const std::string& op) const {
        std::vector<Call> out;
        std::copy_if(calls.begin(), calls.end(), std::back_inserter(out), [&](const Call& c) { return c.op == op; });
        return out;
    }
    size_t Count(const std::string& op) const { return Only(op).size(); }
    // The names of the calls in order, for sequence checks.
    std::vector<std::string> Ops() const {
        std::vector<std::string> out;
        for (const Call& c : calls) out.push_back(c.op);
        return out;
    }

    std::vector<Call> calls;
};

// COM reference counting that records releases instead of deleting: the test
// owns every double and checks how often it was released.
template <class Interface>
class Counted : public Interface {
public:
    explicit Counted(CallLog* log = nullptr) : log(log) {}
    ~Counted() override = default;

    HRESULT QueryInterface(REFIID, void** object) override {
        if (object) *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++refs; }
    ULONG Release() override {
        ++releases;
        if (log) log->Add({"Release", this});
        return refs > 0 ? --refs : 0;
    }

    CallLog* log;
    ULONG refs = 1;
    int releases = 0;
};

template <class Interface>
class Child : public Counted<Interface> {
public:
    using Counted<Interface>::Counted;
    void GetDevice(ID3D10Device** device) override {
        if (device) *device = nullptr;
    }
};

}  // namespace fakes
