// Reference counting and the device link shared by every object a device
// makes. Children keep the GL context alive, not the device itself, so the
// device may be released first.
#pragma once

#include <initializer_list>
#include <memory>

#include "d3d10/gl_context.h"

namespace d3d10gl {

template <class Interface>
class DeviceChild : public Interface {
public:
    explicit DeviceChild(std::shared_ptr<GlContext> context) : context_(std::move(context)) {}

    ULONG AddRef() override { return ++refs_; }
    ULONG Release() override {
        ULONG left = --refs_;
        if (left == 0) delete this;
        return left;
    }
    void GetDevice(ID3D10Device** device) override {
        if (device == nullptr) return;
        *device = context_->device;
        if (*device != nullptr) (*device)->AddRef();
    }

    GlContext& Context() const { return *context_; }
    const std::shared_ptr<GlContext>& SharedContext() const { return context_; }

protected:
    HRESULT QueryAmong(REFIID riid, void** object, std::initializer_list<IID> ids) {
        if (object == nullptr) return E_POINTER;
        for (const IID& id : ids) {
            if (riid == id) {
                *object = static_cast<Interface*>(this);
                AddRef();
                return S_OK;
            }
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }

    std::shared_ptr<GlContext> context_;

private:
    ULONG refs_ = 1;
};

// Swaps a held reference for another, taking the new one first.
template <class T>
void Rebind(T*& slot, T* value) {
    if (slot == value) return;
    if (value != nullptr) value->AddRef();
    if (slot != nullptr) slot->Release();
    slot = value;
}

}  // namespace d3d10gl
