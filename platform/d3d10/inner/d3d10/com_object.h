// The one base of every COM object the platform makes (device, swap chain,
// resources, views, states, effects, blobs): IUnknown over two counts.
//
// The public count is the one AddRef and Release return to a program, and it
// moves only when the program's own references do, as on Windows. The private
// count is held by what the layer keeps for itself: bound states, views and
// buffers, a view's texture, a swap chain's back buffer, held draws. A program
// cannot see it, so binding a state and releasing it gives 0 as on Windows,
// while the object lives on until it is unbound. The public count holds one
// private reference while it is above zero; the object is freed when the
// private count reaches zero.
//
// Counts are atomic, as Windows' interlocked ones: the D3DX loaders hand
// blobs, effects and textures across threads (their caches are locked for
// that), and an uncontended atomic step costs nothing next to a draw.
#pragma once

#include <atomic>

#include "d3d10/d3d10.h"

namespace d3d10gl {

// `Interface` is the most derived COM interface; QueryInterface answers
// IID_IUnknown and each of `ids`.
template <class Interface, const IID&... ids>
class ComObject : public Interface {
public:
    ComObject() = default;
    ComObject(const ComObject&) = delete;
    ComObject& operator=(const ComObject&) = delete;

    HRESULT QueryInterface(REFIID riid, void** object) override {
        if (object == nullptr) return E_POINTER;
        if (riid == IID_IUnknown || ((riid == ids) || ...)) {
            *object = static_cast<Interface*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override {
        ULONG count = ++public_;
        if (count == 1) AddRefPrivate();
        return count;
    }
    ULONG Release() override {
        ULONG count = --public_;
        if (count == 0) ReleasePrivate();  // may free `this`
        return count;
    }

    void AddRefPrivate() { ++private_; }
    void ReleasePrivate() {
        if (--private_ == 0) delete this;
    }

private:
    std::atomic<ULONG> public_{1};
    std::atomic<ULONG> private_{1};  // the public count's own reference
};

// Takes a private reference on `value` and gives back the one on `slot`,
// new first, so that rebinding the same object never frees it.
template <class T>
void Rebind(T*& slot, T* value) {
    if (slot == value) return;
    if (value != nullptr) value->AddRefPrivate();
    if (slot != nullptr) slot->ReleasePrivate();
    slot = value;
}

}  // namespace d3d10gl
