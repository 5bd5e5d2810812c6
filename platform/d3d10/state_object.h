// ID3D10BlendState and ID3D10RasterizerState: the description checked,
// normalised and turned into GL terms once. Identical descriptions share one
// object, as on D3D10: creating it again gives the same object, one public
// reference more.
#pragma once

#include <string>
#include <typeinfo>

#include "d3d10/desc_checks.h"
#include "d3d10/device_child.h"
#include "d3d10/gl_translate.h"

namespace d3d10gl {

// One implementation for the state objects that differ only in their description. The three
// functions are template arguments: Create runs check, then normalize, and the constructor runs
// translate on the normalised result. Constructor and destructor are private, so objects come from
// Create and go through their reference count.
template <class Interface, class Desc, class GlDesc, HRESULT (*check)(const Desc*), Desc (*normalize)(const Desc&),
          GlDesc (*translate)(const Desc&)>
class StateObject final : public DeviceChild<Interface> {
public:
    static HRESULT Create(const std::shared_ptr<GlContext>& context, const Desc* desc, Interface** state) {
        if (state == nullptr) return E_INVALIDARG;
        *state = nullptr;
        HRESULT checked = check(desc);
        if (FAILED(checked)) return checked;
        Desc normal = normalize(*desc);
        // Both kinds of state share the context's one table; the type name in front keeps a blend
        // key from ever equalling a rasterizer key, which is what makes the static_cast below
        // valid.
        std::string key = typeid(Desc).name();
        key.append(reinterpret_cast<const char*>(&normal), sizeof normal);
        if (ID3D10DeviceChild* found = context->FindSharedState(key)) {
            *state = static_cast<StateObject*>(found);
            (*state)->AddRef();
            return S_OK;
        }
        auto* made = new StateObject(context, normal, key);
        context->AddSharedState(key, made);
        *state = made;
        return S_OK;
    }

    void GetDesc(Desc* desc) override {
        // Hands back the normalised description, which may differ from the one passed to Create.
        if (desc != nullptr) *desc = desc_;
    }
    const GlDesc& Gl() const { return gl_; }

private:
    StateObject(std::shared_ptr<GlContext> context, const Desc& desc, std::string key)
        : DeviceChild<Interface>(std::move(context)), desc_(desc), gl_(translate(desc)), key_(std::move(key)) {}
    // Takes the key out of the table, so that a later Create cannot find a destroyed object. The
    // base class depends on a template parameter, so context_ needs the this->.
    ~StateObject() override { this->context_->RemoveSharedState(key_); }

    Desc desc_;
    GlDesc gl_;
    std::string key_;
};

using BlendState = StateObject<ID3D10BlendState, D3D10_BLEND_DESC, GlBlendDesc, CheckBlendDesc, NormalizeBlendDesc,
                               TranslateBlendDesc>;
using RasterizerState = StateObject<ID3D10RasterizerState, D3D10_RASTERIZER_DESC, GlRasterDesc, CheckRasterizerDesc,
                                    NormalizeRasterizerDesc, TranslateRasterizerDesc>;

}  // namespace d3d10gl
