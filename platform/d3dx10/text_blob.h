// ID3D10Blob holding compiler text, NUL-terminated (the size counts the NUL).
#pragma once

#include <atomic>
#include <string>

#include "d3d10/d3d10effect.h"

namespace d3dx10 {

class TextBlob final : public ID3D10Blob {
public:
    explicit TextBlob(const std::string& text) : data_(text) {}
    HRESULT QueryInterface(REFIID riid, void** object) override;
    ULONG AddRef() override { return ++refs_; }
    ULONG Release() override;
    LPVOID GetBufferPointer() override { return data_.data(); }
    SIZE_T GetBufferSize() override { return data_.size() + 1; }

private:
    ~TextBlob() override = default;
    std::atomic<ULONG> refs_{1};
    std::string data_;
};

}  // namespace d3dx10
