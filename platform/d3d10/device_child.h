// What every object a device makes shares: the COM counts, a public
// reference on the device while the program holds the object (so the
// device's count rises with each object made, as on Windows), and the GL
// context, which outlives the device for objects freed in its destructor.
#pragma once

#include <memory>

#include "d3d10/com_object.h"
#include "d3d10/gl_context.h"

namespace d3d10gl {

template <class Interface, const IID&... ids>
class DeviceChild : public ComObject<Interface, ids...> {
    using Base = ComObject<Interface, ids...>;

public:
    explicit DeviceChild(std::shared_ptr<GlContext> context)
        : context_(std::move(context)), device_(context_->OwnerDevice()) {
        if (device_ != nullptr) device_->AddRef();  // for the first public reference
    }

    ULONG AddRef() override {
        ULONG count = Base::AddRef();
        if (count == 1 && device_ != nullptr) device_->AddRef();
        return count;
    }
    ULONG Release() override {
        ID3D10Device* device = device_;  // `this` may be freed below
        ULONG count = Base::Release();
        if (count == 0 && device != nullptr) device->Release();
        return count;
    }
    void GetDevice(ID3D10Device** device) override {
        if (device == nullptr) return;
        *device = device_;
        if (device_ != nullptr) device_->AddRef();
    }

    GlContext& Context() const { return *context_; }
    const std::shared_ptr<GlContext>& SharedContext() const { return context_; }

protected:
    std::shared_ptr<GlContext> context_;

private:
    // Alive while the program holds this object; otherwise only the device's
    // own bindings hold it, and the device unbinds it before it goes.
    ID3D10Device* device_;
};

}  // namespace d3d10gl
