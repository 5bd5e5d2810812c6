/*
 * Measures one shader stage's SPIR-V against Direct3D 10's register, constant buffer, sampler and
 * texture limits. Module reads the instructions once and keeps the types, constants, names, layout
 * decorations, variables and the ids that get used. CheckDirect3D10Limits then walks the
 * variables, asks Module for the size or element count behind a variable's type, reports single
 * variables that are too big on the way and the stage's totals at the end.
 */
#include "d3dx10/spirv_limits.h"

#include <algorithm>
#include <map>
#include <set>

namespace d3dx10 {
namespace {

// The SPIR-V opcodes, decorations and storage classes read here.
enum : uint32_t {
    OpName = 5,
    OpEntryPoint = 15,
    // Read keeps the opcodes from here to OpTypePointer as types by range, so those not listed,
    // such as 29 and 31, are stored too and take the default cases.
    OpTypeBool = 20,
    OpTypeInt = 21,
    OpTypeFloat = 22,
    OpTypeVector = 23,
    OpTypeMatrix = 24,
    OpTypeImage = 25,
    OpTypeSampler = 26,
    OpTypeSampledImage = 27,
    OpTypeArray = 28,
    OpTypeStruct = 30,
    OpTypePointer = 32,
    OpConstant = 43,
    OpFunctionCall = 57,
    OpVariable = 59,
    OpImageTexelPointer = 60,
    OpLoad = 61,
    OpStore = 62,
    OpCopyMemory = 63,
    OpAccessChain = 65,
    OpInBoundsAccessChain = 66,
    OpCopyObject = 83,
    OpDecorate = 71,
    OpMemberDecorate = 72,
};
enum : uint32_t {
    DecorationBlock = 2,
    DecorationRowMajor = 4,
    DecorationArrayStride = 6,
    DecorationMatrixStride = 7,
    DecorationOffset = 35
};
constexpr uint32_t kFragmentModel = 4;
enum : uint32_t { StorageUniformConstant = 0, StorageUniform = 2, StoragePrivate = 6, StorageFunction = 7 };

// Sizes saturate here: a file can nest arrays until a product overflows.
constexpr uint64_t kHuge = uint64_t{1} << 48;
// Tests by division so that the product itself cannot wrap: for 2^40 and 2^10, 2^40 is more than
// 2^48 / 2^10 = 2^38, so the result is 2^48.
uint64_t Mul(uint64_t a, uint64_t b) { return (b != 0 && a > kHuge / b) ? kHuge : a * b; }
uint64_t Add(uint64_t a, uint64_t b) { return std::min(kHuge, a + b); }

// One type declaration. For an array the operands are the element type and the id of the length
// constant, for a vector or matrix the part's type and the count, for a pointer the storage class
// and the pointee.
struct Type {
    uint32_t op = 0;
    std::vector<uint32_t> operands;  // after the result id
};

struct MemberLayout {
    uint64_t offset = 0;
    // 0 means no decoration was seen; Bytes then takes 16.
    uint64_t matrixStride = 0;
    bool rowMajor = false;
};

class Module {
public:
    explicit Module(const std::vector<uint32_t>& words) {
        // The module header is five words. An instruction's first word holds its length in words
        // in the high half and the opcode in the low half.
        for (size_t at = 5; at < words.size();) {
            const uint32_t count = words[at] >> 16, op = words[at] & 0xffff;
            // A zero length would never advance, and one past the end would read outside the
            // vector; what was read so far is kept.
            if (count == 0 || at + count > words.size()) break;
            const uint32_t* w = &words[at];
            Read(op, w, count);
            at += count;
        }
    }

    // Four-component registers a temporary of this type takes: every array
    // element, vector or scalar alike, gets a register of its own.
    uint64_t Registers(uint32_t id, int depth = 0) const {
        // The depth limit ends the recursion when a malformed module's type contains itself; that
        // and an unknown id count as one register.
        const Type* t = Find(id);
        if (!t || depth > 64) return 1;
        switch (t->op) {
            case OpTypeMatrix:
                // operands[1] is the number of SPIR-V columns, so a 4 x 4 matrix takes 4 registers
                // and an array of 10 of them 40.
                return t->operands.size() > 1 ? t->operands[1] : 1;
            case OpTypeArray:
                return Mul(Length(*t), Registers(t->operands[0], depth + 1));
            case OpTypeStruct: {
                uint64_t sum = 0;
                for (uint32_t member : t->operands) sum = Add(sum, Registers(member, depth + 1));
                return sum;
            }
            default:
                return 1;
        }
    }

    // Looks into structs as well, since an array inside one makes the whole variable count as
    // indexable in CheckDirect3D10Limits.
    bool HasArray(uint32_t id, int depth = 0) const {
        const Type* t = Find(id);
        if (!t || depth > 64) return false;
        if (t->op == OpTypeArray) return true;
        if (t->op == OpTypeStruct)
            for (uint32_t member : t->operands)
                if (HasArray(member, depth + 1)) return true;
        return false;
    }

    // Bytes a uniform-block member of this type spans, by its own layout decorations.
    uint64_t Bytes(uint32_t id, const MemberLayout& layout, int depth = 0) const {
        const Type* t = Find(id);
        if (!t || depth > 64) return 0;
        switch (t->op) {
            case OpTypeBool:
                return 4;
            case OpTypeInt:
            case OpTypeFloat:
                return t->operands.empty() ? 4 : t->operands[0] / 8;
            case OpTypeVector:
                return Mul(t->operands.size() > 1 ? t->operands[1] : 1, Bytes(t->operands[0], {}, depth + 1));
            case OpTypeMatrix: {
                const Type* column = Find(t->operands[0]);
                const uint64_t columns = t->operands.size() > 1 ? t->operands[1] : 1;
                const uint64_t rows = column && column->operands.size() > 1 ? column->operands[1] : 1;
                // The stride separates columns, or rows when row major: with a stride of 16, 4
                // columns of 3 rows span 64 bytes, or 48 when row major.
                return Mul(layout.rowMajor ? rows : columns, layout.matrixStride ? layout.matrixStride : 16);
            }
            case OpTypeArray: {
                // Without a stride of its own the array steps by its element's size. The member's
                // layout is passed on because a matrix array has its matrix stride and order on
                // the struct member, not on the array type.
                auto stride = arrayStride_.find(id);
                const uint64_t step =
                    stride != arrayStride_.end() ? stride->second : Bytes(t->operands[0], layout, depth + 1);
                return Mul(Length(*t), step);
            }
            case OpTypeStruct: {
                uint64_t end = 0;
                for (uint32_t i = 0; i < t->operands.size(); ++i) {
                    auto found = members_.find({id, i});
                    const MemberLayout member = found != members_.end() ? found->second : MemberLayout{};
                    // The furthest end counts, not the sum, so gaps between members are included:
                    // a float3 at 0 and a float at 16 give 20.
                    end = std::max(end, Add(member.offset, Bytes(t->operands[i], member, depth + 1)));
                }
                return end;
            }
            default:
                return 0;
        }
    }

    // Elements of the innermost type and that type, through arrays.
    std::pair<uint64_t, const Type*> Elements(uint32_t id) const {
        uint64_t count = 1;
        const Type* t = Find(id);
        // Nested arrays multiply: a [2][3] array of textures gives 6 and the image type.
        for (int depth = 0; t && t->op == OpTypeArray && depth < 64; ++depth) {
            count = Mul(count, Length(*t));
            t = Find(t->operands[0]);
        }
        return {count, t};
    }

    std::string Name(uint32_t id) const {
        auto found = names_.find(id);
        return found != names_.end() ? found->second : std::string();
    }
    const Type* Find(uint32_t id) const {
        auto found = types_.find(id);
        return found != types_.end() ? &found->second : nullptr;
    }
    bool IsBlock(uint32_t id) const { return blocks_.count(id) != 0; }
    const char* Stage() const { return pixelStage_ ? "the pixel shader" : "the vertex shader"; }
    // Whether any instruction reads, writes or passes on the variable.
    bool IsUsed(uint32_t id) const { return used_.count(id) != 0; }

    struct Variable {
        uint32_t id, pointee, storage;
    };
    const std::vector<Variable>& variables() const { return variables_; }

private:
    // Checks count before touching an operand. SPIR-V puts types ahead of the variables that use
    // them, so OpVariable can look its pointer type up at once. Uses stand in the function bodies,
    // after the global variables, so used_ is complete only when the constructor is done.
    void Read(uint32_t op, const uint32_t* w, uint32_t count) {
        switch (op) {
            case OpName:
                if (count >= 3) names_[w[1]] = String(w + 2, count - 2);
                break;
            case OpEntryPoint:
                if (count >= 2) pixelStage_ = w[1] == kFragmentModel;
                break;
            case OpDecorate:
                if (count >= 3 && w[2] == DecorationBlock) blocks_.insert(w[1]);
                if (count >= 4 && w[2] == DecorationArrayStride) arrayStride_[w[1]] = w[3];
                break;
            case OpMemberDecorate:
                if (count >= 4) {
                    MemberLayout& m = members_[{w[1], w[2]}];
                    if (w[3] == DecorationOffset && count >= 5) m.offset = w[4];
                    if (w[3] == DecorationMatrixStride && count >= 5) m.matrixStride = w[4];
                    if (w[3] == DecorationRowMajor) m.rowMajor = true;
                }
                break;
            case OpConstant:
                if (count >= 4) constants_[w[2]] = w[3];
                break;
            case OpStore:
            case OpCopyMemory:
                if (count >= 3) used_.insert(w[1]);
                if (op == OpCopyMemory && count >= 3) used_.insert(w[2]);
                break;
            case OpLoad:
            case OpImageTexelPointer:
            case OpAccessChain:
            case OpInBoundsAccessChain:
            case OpCopyObject:
                // Words 1 and 2 are the result type and id; word 3 is the pointer or object acted
                // on.
                if (count >= 4) used_.insert(w[3]);
                break;
            case OpFunctionCall:
                // Arguments start at word 4, after result type, result id and function id.
                for (uint32_t i = 4; i < count; ++i) used_.insert(w[i]);
                break;
            case OpVariable:
                if (count >= 4) {
                    const Type* pointer = Find(w[1]);
                    if (pointer && pointer->op == OpTypePointer && pointer->operands.size() == 2)
                        variables_.push_back({w[2], pointer->operands[1], w[3]});
                }
                break;
            default:
                if (op >= OpTypeBool && op <= OpTypePointer && count >= 2)
                    types_[w[1]] = Type{op, std::vector<uint32_t>(w + 2, w + count)};
                break;
        }
    }
    static std::string String(const uint32_t* w, uint32_t words) {
        std::string s;
        for (uint32_t i = 0; i < words * 4; ++i) {
            // SPIR-V packs four characters to a word, the first in the low byte, and ends the
            // string with a zero.
            const char ch = static_cast<char>((w[i / 4] >> (8 * (i % 4))) & 0xff);
            if (ch == '\0') break;
            s += ch;
        }
        return s;
    }
    // A length whose constant is not in the table counts as 1, so the array is measured as one
    // element.
    uint64_t Length(const Type& array) const {
        if (array.operands.size() < 2) return 1;
        auto found = constants_.find(array.operands[1]);
        return found != constants_.end() ? found->second : 1;
    }

    std::map<uint32_t, Type> types_;
    std::map<uint32_t, std::string> names_;
    std::map<uint32_t, uint32_t> constants_;
    std::map<uint32_t, uint32_t> arrayStride_;
    std::map<std::pair<uint32_t, uint32_t>, MemberLayout> members_;
    std::set<uint32_t> blocks_;
    std::set<uint32_t> used_;
    std::vector<Variable> variables_;
    bool pixelStage_ = false;
};

std::string Plural(uint64_t n, const char* what) { return std::to_string(n) + " " + what + (n == 1 ? "" : "s"); }

}  // namespace

std::vector<SpirvLimitError> CheckDirect3D10Limits(const std::vector<uint32_t>& spirv) {
    std::vector<SpirvLimitError> errors;
    if (spirv.size() < 5) return errors;
    const Module module(spirv);
    uint64_t indexable = 0, buffers = 0, samplers = 0, resources = 0;
    std::string lastArray;
    // Gives texts such as: the pixel shader uses 17 samplers; Direct3D 10 allows 16.
    auto over = [&](const std::string& name, const std::string& what, uint64_t limit) {
        errors.push_back({name, what + "; Direct3D 10 allows " + std::to_string(limit)});
    };
    for (const auto& v : module.variables()) {
        // glslang declares every global in every stage; Direct3D counts what a shader uses.
        // A constant buffer's size is checked all the same: it is the declaration that is over.
        const bool used = module.IsUsed(v.id);
        if ((v.storage == StorageFunction || v.storage == StoragePrivate) && used) {
            const uint64_t registers = module.Registers(v.pointee);
            const bool array = module.HasArray(v.pointee);
            if (registers > kMaxTempRegisters) {
                over(module.Name(v.id), "'" + module.Name(v.id) + "' needs " + Plural(registers, "temporary register"),
                     kMaxTempRegisters);
                // Reported by itself, so it stays out of the sum of arrays and is not reported
                // twice.
                continue;
            }
            if (array) {
                // An addend is at most 4096 after the check above, so the sum needs no saturating
                // Add.
                indexable += registers;
                lastArray = module.Name(v.id);
            }
        } else if (v.storage == StorageUniform && module.IsBlock(v.pointee)) {
            if (used) ++buffers;
            // Rounded up to whole 16-byte constants: 65540 bytes give 4097, one over the limit.
            const uint64_t constants = (module.Bytes(v.pointee, {}) + 15) / 16;
            std::string name = module.Name(v.pointee);
            if (name.empty()) name = module.Name(v.id);
            if (constants > kMaxConstantsPerBuffer)
                over(name, "constant buffer '" + name + "' holds " + Plural(constants, "constant"),
                     kMaxConstantsPerBuffer);
        } else if (v.storage == StorageUniformConstant && used) {
            const auto [count, inner] = module.Elements(v.pointee);
            if (!inner) continue;
            // A combined image and sampler takes a slot of both kinds.
            if (inner->op == OpTypeSampler || inner->op == OpTypeSampledImage) samplers = Add(samplers, count);
            if (inner->op == OpTypeImage || inner->op == OpTypeSampledImage) resources = Add(resources, count);
        }
    }
    // Arrays that fit one by one can still be too many together; the error then carries the name
    // of the last one counted.
    if (indexable > kMaxTempRegisters)
        over(lastArray, "local arrays need " + Plural(indexable, "indexable temporary register"), kMaxTempRegisters);
    const std::string stage = module.Stage();
    if (buffers > kMaxConstantBuffers)
        over("", stage + " uses " + Plural(buffers, "constant buffer"), kMaxConstantBuffers);
    if (samplers > kMaxSamplers) over("", stage + " uses " + Plural(samplers, "sampler"), kMaxSamplers);
    if (resources > kMaxShaderResources) over("", stage + " uses " + Plural(resources, "texture"), kMaxShaderResources);
    return errors;
}

}  // namespace d3dx10
