#include "d3dx10/effect_cache.h"

#include <map>
#include <mutex>
#include <tuple>

#include "d3d10/gl_bridge.h"
#include "d3dx10/effect_obtain.h"

namespace d3dx10 {
namespace {

using Key = std::tuple<ID3D10Device*, unsigned, unsigned, std::string>;

// Held by every look-up of the cache below and through a build, so that the
// compiles, and the forks they make (child_run.cpp), come one at a time.
std::mutex& CacheMutex() {
    static std::mutex mutex;
    return mutex;
}

// Written by FindOrBuildSharedEffect at each effect creation (expired entries
// dropped, a newly built one added); read by LiveSharedEffectCount. The show
// creates all its effects at start-up, on its window thread.
std::map<Key, std::weak_ptr<SharedEffect>>& Cache() {
    static std::map<Key, std::weak_ptr<SharedEffect>> cache;
    return cache;
}

}  // namespace

std::shared_ptr<SharedEffect> FindOrBuildSharedEffect(ID3D10Device* device, const std::string& fileName,
                                                      const std::string& text, unsigned hlslFlags, unsigned fxFlags,
                                                      std::vector<FxMessage>* errors) {
    std::lock_guard<std::mutex> lock(CacheMutex());
    auto& cache = Cache();
    for (auto it = cache.begin(); it != cache.end();) it = it->second.expired() ? cache.erase(it) : std::next(it);
    Key key{device, hlslFlags, fxFlags, text};
    if (auto found = cache.find(key); found != cache.end())
        if (auto shared = found->second.lock()) return shared;

    EffectSource source;
    if (!ObtainEffectSource(fileName, text, hlslFlags, &source, errors)) return nullptr;
    auto shared = SharedEffect::Build(d3d10gl::AsGlDevice(device), std::move(source), errors);
    if (shared) cache[std::move(key)] = shared;
    return shared;
}

size_t LiveSharedEffectCount() {
    std::lock_guard<std::mutex> lock(CacheMutex());
    size_t live = 0;
    for (const auto& [key, entry] : Cache()) live += entry.expired() ? 0 : 1;
    return live;
}

}  // namespace d3dx10
