// ID3D10Blob holding compiler text, NUL-terminated (the size counts the NUL).
#pragma once

#include <string>

#include "d3d10/com_object.h"
#include "d3d10/d3d10effect.h"

namespace d3dx10 {

class TextBlob final : public d3d10gl::ComObject<ID3D10Blob> {
public:
    explicit TextBlob(const std::string& text) : data_(text) {}
    LPVOID GetBufferPointer() override { return data_.data(); }
    SIZE_T GetBufferSize() override { return data_.size() + 1; }

private:
    ~TextBlob() override = default;
    std::string data_;
};

}  // namespace d3dx10
