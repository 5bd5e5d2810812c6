/*
 * Makes rasterizer state objects, one for each distinct normalised description within a context.
 * Create checks and normalises the description, then looks its bytes up in the context's
 * sharedStates, and constructs an object only when none is found. The destructor takes the entry
 * out again.
 */
#include "d3d10/rasterizer_state.h"

#include "d3d10/desc_checks.h"

namespace d3d10gl {

HRESULT RasterizerState::Create(const std::shared_ptr<GlContext>& context, const D3D10_RASTERIZER_DESC* desc,
                                ID3D10RasterizerState** state) {
    if (state == nullptr) return E_INVALIDARG;
    *state = nullptr;
    HRESULT checked = CheckRasterizerDesc(desc);
    if (FAILED(checked)) return checked;
    D3D10_RASTERIZER_DESC normal = NormalizeRasterizerDesc(*desc);
    // The normalised bytes are the key, so descriptions that differ only before normalising share
    // an object. The prefix keeps these keys apart from others in the map.
    std::string key = "raster:" + std::string(reinterpret_cast<const char*>(&normal), sizeof normal);
    auto found = context->sharedStates.find(key);
    if (found != context->sharedStates.end()) {
        *state = static_cast<RasterizerState*>(found->second);
        (*state)->AddRef();
        return S_OK;
    }
    RasterizerState* made = new RasterizerState(context, normal, key);
    // The entry takes no reference of its own, so it does not keep the state alive.
    context->sharedStates.emplace(key, made);
    *state = made;
    return S_OK;
}

RasterizerState::RasterizerState(std::shared_ptr<GlContext> context, const D3D10_RASTERIZER_DESC& desc,
                                 std::string key)
    : DeviceChild(std::move(context)), desc_(desc), gl_(TranslateRasterizerDesc(desc)), key_(std::move(key)) {}

RasterizerState::~RasterizerState() { context_->sharedStates.erase(key_); }

HRESULT RasterizerState::QueryInterface(REFIID riid, void** object) {
    return QueryAmong(riid, object, {IID_IUnknown});
}

void RasterizerState::GetDesc(D3D10_RASTERIZER_DESC* desc) {
    if (desc != nullptr) *desc = desc_;
}

}  // namespace d3d10gl
