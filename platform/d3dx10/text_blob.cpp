/*
 * Answers COM queries for IUnknown and deletes the blob when its last reference is released.
 */
#include "d3dx10/text_blob.h"

namespace d3dx10 {

HRESULT TextBlob::QueryInterface(REFIID riid, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (!(riid == IID_IUnknown)) return E_NOINTERFACE;
    AddRef();
    *object = static_cast<IUnknown*>(this);
    return S_OK;
}

ULONG TextBlob::Release() {
    // Copied because refs_ is gone after the delete.
    const ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
}

}  // namespace d3dx10
