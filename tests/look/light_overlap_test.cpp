// Two lights overlapping on screen, drawn by the show's own emitters on the
// real device: whichever is drawn first, its square must not cut into the one
// drawn after it, neither with its black corners nor with its faint rim. In
// the orders the show draws in, two glows add up exactly as if each were drawn
// alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <vector>

#include "look_rig.h"
#include "particles/finale_emitter.h"
#include "particles/particle_emitter.h"
#include "shared/demo_state.h"
#include "tests/support/release_leftovers.h"

namespace {

using looktest::Picture;

// Camera on the z axis looking along +z, as the first and third scenes' cameras
// nearly do.
const D3DXVECTOR3 kEye{0.0f, 0.0f, -25.0f};
const D3DXVECTOR3 kTarget{0.0f, 0.0f, 15.0f};
constexpr float kNearZ = -17.0f;  // 8 units from the eye
constexpr float kFarZ = -5.0f;    // 20 units from the eye

enum class Emitters { FirstScene, Finale };
enum class Order { NearFirst, FarFirst };

struct OverlapCase {
    const char* name;
    Emitters emitters;
    int nearKind;  // glow kinds; the light drawn first has the emitter drawn first
    int farKind;
    Order order;
    // Beyond the corner: additive glows add up everywhere; the star, which
    // dims what lies behind it, must at least leave a star under its faint rim.
    enum { CornerOnly, AddsUp, RimKept } check;
    float rimOffset;  // where that rim is, in the near square's coordinates (half-width 1)
};

void PrintTo(const OverlapCase& c, std::ostream* os) { *os << c.name; }

// The four glow emitters, or the finale's, with the lights placed by hand.
class LightOverlap : public looktest::LookTest, public ::testing::WithParamInterface<OverlapCase> {
protected:
    struct Light {
        float x, y, z;
    };

    template <class Emitter>
    Emitter* Make(int kind) {
        auto* emitter = new Emitter;
        emitter->kind = kind;
        EXPECT_TRUE(emitter->Init());
        EXPECT_TRUE(emitter->LoadResources(DemoState.device));
        emitter->camera = &camera;
        return emitter;
    }

    // What the show frees at exit, what it leaves, and the emitter.
    template <class Emitter>
    static void Free(Emitter* emitter) {
        delete[] emitter->particles;
        if (emitter->vertexBuffer) emitter->vertexBuffer->Release();
        showtest::DeleteEmitter(emitter);
    }

    template <class Emitter>
    static void Place(Emitter* emitter, const std::vector<Light>& lights) {
        emitter->count = static_cast<int32_t>(lights.size());
        for (size_t k = 0; k < lights.size(); ++k) {
            Particle& p = emitter->particles[k];
            p.x = lights[k].x;
            p.y = lights[k].y;
            p.z = lights[k].z;
            p.speed = 0.0f;
            p.alive = true;
        }
    }

    // Draws `first` then `second` (either may be absent) as the show would:
    // in one emitter when both are of one kind, otherwise emitter after emitter.
    Picture Draw(const Light* first, int firstKind, const Light* second, int secondKind) {
        ClearFrame();
        std::vector<Light> firstList, secondList;
        if (first) firstList.push_back(*first);
        if (second) secondList.push_back(*second);
        if (finale || firstKind == secondKind) {
            firstList.insert(firstList.end(), secondList.begin(), secondList.end());
            if (finale) {
                Place(finale, firstList);
                finale->Draw(DemoState.device);
            } else {
                Place(glows[firstKind - 1], firstList);
                glows[firstKind - 1]->Draw(DemoState.device);
            }
        } else {
            Place(glows[firstKind - 1], firstList);
            Place(glows[secondKind - 1], secondList);
            glows[firstKind - 1]->Draw(DemoState.device);
            glows[secondKind - 1]->Draw(DemoState.device);
        }
        return Read(800, 600);
    }

    void SetUp() override {
        looktest::LookTest::SetUp();
        camera = looktest::StillCamera(kEye, kTarget);
        const OverlapCase& c = GetParam();
        if (c.emitters == Emitters::Finale) {
            finale = Make<FinaleEmitter>(1);
        } else {
            for (int kind = 1; kind <= 4; ++kind) glows.push_back(Make<ParticleEmitter>(kind));
        }
    }

    void TearDown() override {
        for (ParticleEmitter* e : glows) Free(e);
        if (finale) Free(finale);
        looktest::LookTest::TearDown();
    }

    Camera camera;
    std::vector<ParticleEmitter*> glows;  // kinds 1 to 4
    FinaleEmitter* finale = nullptr;
};

// Where the far light's centre lies behind the near square: behind its black
// corner, or behind the rim where the near light fades out.
struct Placement {
    const char* name;
    bool corner;
};
const Placement kPlacements[] = {{"corner", true}, {"rim", false}};

TEST_P(LightOverlap, TheFirstSquareLeavesTheLightBehindItAlone) {
    const OverlapCase& c = GetParam();
    const float reach = (kFarZ - kEye.z) / (kNearZ - kEye.z);
    for (const Placement& placement : kPlacements) {
        if (!placement.corner && c.check == OverlapCase::CornerOnly) continue;
        SCOPED_TRACE(placement.name);
        const Light nearLight{0.0f, 0.0f, kNearZ};
        const float offset = placement.corner ? 0.85f : c.rimOffset;
        const Light farLight{offset * reach, offset * reach, kFarZ};
        const bool nearFirst = c.order == Order::NearFirst;
        const Light* drawnFirst = nearFirst ? &nearLight : &farLight;
        const Light* drawnSecond = nearFirst ? &farLight : &nearLight;
        const int firstKind = nearFirst ? c.nearKind : c.farKind;
        const int secondKind = nearFirst ? c.farKind : c.nearKind;

        const Picture both = Draw(drawnFirst, firstKind, drawnSecond, secondKind);
        const Picture farAlone = nearFirst ? Draw(nullptr, firstKind, &farLight, secondKind)
                                           : Draw(&farLight, firstKind, nullptr, secondKind);
        const Picture nearAlone = nearFirst ? Draw(&nearLight, firstKind, nullptr, secondKind)
                                            : Draw(nullptr, firstKind, &nearLight, secondKind);

        // The near square on screen.
        float left, top, right, bottom;
        const D3DXMATRIX wvp = camera.ComputeWvp();
        looktest::ToPixel(wvp, {nearLight.x - 1, nearLight.y + 1, kNearZ}, &left, &top);
        looktest::ToPixel(wvp, {nearLight.x + 1, nearLight.y - 1, kNearZ}, &right, &bottom);

        int cornerPixels = 0, cornerWrong = 0, rimPixels = 0, rimDimmed = 0, overlapPixels = 0, sumWrong = 0;
        for (int y = static_cast<int>(top) + 1; y < static_cast<int>(bottom); ++y)
            for (int x = static_cast<int>(left) + 1; x < static_cast<int>(right); ++x) {
                const int nearLevel = nearAlone.Brightest(x, y);
                const int farLevel = farAlone.Brightest(x, y);
                int offSum = 0;  // how far from the sum of the two drawn alone
                for (int ch = 0; ch < 3; ++ch) {
                    const int sum = std::min(255, nearAlone.At(x, y)[ch] + farAlone.At(x, y)[ch]);
                    offSum = std::max(offSum, std::abs(both.At(x, y)[ch] - sum));
                }
                if (nearLevel >= 8 && farLevel >= 8) {
                    ++overlapPixels;
                    sumWrong += offSum > 1;
                }
                if (nearLevel == 0 && farLevel >= 16) {
                    ++cornerPixels;
                    cornerWrong += offSum > 1;
                } else if (nearLevel > 0 && nearLevel <= 24 && farLevel >= 48) {
                    ++rimPixels;
                    rimDimmed += both.Brightest(x, y) < farLevel - 2;
                }
            }
        if (placement.corner) {
            ASSERT_GE(cornerPixels, 40) << "the far glow does not reach into the near square's corner";
            EXPECT_EQ(cornerWrong, 0) << "of " << cornerPixels << " corner pixels";
        }
        if (!placement.corner && c.check == OverlapCase::AddsUp) {
            ASSERT_GE(overlapPixels, 40) << "the two glows hardly overlap";
            EXPECT_EQ(sumWrong, 0) << "of " << overlapPixels << " pixels where both glows are lit";
        }
        if (!placement.corner && c.check == OverlapCase::RimKept) {
            ASSERT_GE(rimPixels, 10) << "the far star does not reach under the near one's rim";
            EXPECT_EQ(rimDimmed, 0) << "of " << rimPixels << " rim pixels";
        }
    }
}

const OverlapCase kCases[] = {
    // Within one emitter the show draws far to near; near first happens only
    // where depth order and slot order disagree, so only the corner counts.
    {"one_emitter_near_first", Emitters::FirstScene, 1, 1, Order::NearFirst, OverlapCase::CornerOnly, 0.0f},
    {"one_emitter_far_first", Emitters::FirstScene, 2, 2, Order::FarFirst, OverlapCase::AddsUp, 0.55f},
    // Emitter after emitter: the later one's lights may lie behind.
    {"amber_near_blue_far", Emitters::FirstScene, 1, 2, Order::NearFirst, OverlapCase::AddsUp, 0.55f},
    {"blue_near_magenta_far", Emitters::FirstScene, 2, 3, Order::NearFirst, OverlapCase::AddsUp, 0.55f},
    {"amber_near_green_far", Emitters::FirstScene, 1, 4, Order::NearFirst, OverlapCase::AddsUp, 0.55f},
    {"magenta_far_green_near", Emitters::FirstScene, 4, 3, Order::FarFirst, OverlapCase::AddsUp, 0.55f},
    {"finale_far_first", Emitters::Finale, 1, 1, Order::FarFirst, OverlapCase::RimKept, 0.35f},
    {"finale_near_first", Emitters::Finale, 1, 1, Order::NearFirst, OverlapCase::RimKept, 0.35f},
};

INSTANTIATE_TEST_SUITE_P(Pairs, LightOverlap, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<OverlapCase>& info) { return info.param.name; });

}  // namespace
