/*
 * Hands out blend states so that equal descriptions get one object per context. Create checks and
 * normalises the description, then looks its bytes up in the context's table. A new object is
 * entered there, and its destructor takes the entry out again.
 */
#include "d3d10/blend_state.h"

#include "d3d10/desc_checks.h"

namespace d3d10gl {

HRESULT BlendState::Create(const std::shared_ptr<GlContext>& context, const D3D10_BLEND_DESC* desc,
                           ID3D10BlendState** state) {
    if (state == nullptr) return E_INVALIDARG;
    *state = nullptr;
    HRESULT checked = CheckBlendDesc(desc);
    if (FAILED(checked)) return checked;
    D3D10_BLEND_DESC normal = NormalizeBlendDesc(*desc);
    // The prefix keeps this key apart from other kinds of state in the same table, which the
    // static_cast below relies on.
    std::string key = "blend:" + std::string(reinterpret_cast<const char*>(&normal), sizeof normal);
    auto found = context->sharedStates.find(key);
    if (found != context->sharedStates.end()) {
        *state = static_cast<BlendState*>(found->second);
        (*state)->AddRef();
        return S_OK;
    }
    BlendState* made = new BlendState(context, normal, key);
    // The table takes no reference, so a state still dies with its last user.
    context->sharedStates.emplace(key, made);
    *state = made;
    return S_OK;
}

BlendState::BlendState(std::shared_ptr<GlContext> context, const D3D10_BLEND_DESC& desc, std::string key)
    : DeviceChild(std::move(context)), desc_(desc), gl_(TranslateBlendDesc(desc)), key_(std::move(key)) {}

BlendState::~BlendState() { context_->sharedStates.erase(key_); }

HRESULT BlendState::QueryInterface(REFIID riid, void** object) { return QueryAmong(riid, object, {IID_IUnknown}); }

void BlendState::GetDesc(D3D10_BLEND_DESC* desc) {
    if (desc != nullptr) *desc = desc_;
}

}  // namespace d3d10gl
