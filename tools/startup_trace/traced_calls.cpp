// The timers put around the show's stage calls by the linker (--wrap=NAME
// sends the show's calls of NAME to __wrap_NAME; __real_NAME is the original).
// The names are the mangled ones listed in CMakeLists.txt.
#include <SDL.h>

#include "d3d10/d3d10.h"
#include "d3dx10/d3dx10.h"
#include "fmod/fmod.hpp"
#include "stage_clock.h"
#include "win32/windows.h"

using startup::Stage;
using startup::StageTimer;

extern "C" {

// extern "C" keeps the compiler from mangling these names again, so the linker sees exactly
// __real_ or __wrap_ plus the listed symbol. In that symbol, 16 is the length of InitializeWindow,
// P11HINSTANCE__ the handle pointer and i the int. The return type isn't encoded, so a wrong one
// here would still link.
bool __real__Z16InitializeWindowP11HINSTANCE__i(HINSTANCE, int);
bool __wrap__Z16InitializeWindowP11HINSTANCE__i(HINSTANCE instance, int show) {
    // The timer must be a named local: it then lives until the real call has returned its result.
    // An unnamed temporary would be destroyed at the end of its own statement, before the call
    // starts.
    StageTimer timer(Stage::Window);
    return __real__Z16InitializeWindowP11HINSTANCE__i(instance, show);
}

bool __real__Z18InitializeDirect3Dv();
// Only undefined references are redirected, so a call from the same source file that defines the
// function would go straight to it and not be timed.
bool __wrap__Z18InitializeDirect3Dv() {
    StageTimer timer(Stage::Direct3D);
    return __real__Z18InitializeDirect3Dv();
}

bool __real__Z15InitializeScenev();
bool __wrap__Z15InitializeScenev() {
    StageTimer timer(Stage::Scene);
    return __real__Z15InitializeScenev();
}

int __real_SDL_InitSubSystem(Uint32);
// SDL is a C library, so its names carry no mangling and the prefix goes directly before the
// function name.
int __wrap_SDL_InitSubSystem(Uint32 flags) {
    // The second stage depends on what is being started. SDL_INIT_AUDIO alone or together with
    // SDL_INIT_VIDEO gives Stage::Music; SDL_INIT_VIDEO alone, or any flags without the audio bit,
    // gives Stage::Window.
    StageTimer timer(Stage::SdlInit, (flags & SDL_INIT_AUDIO) ? Stage::Music : Stage::Window);
    return __real_SDL_InitSubSystem(flags);
}

SDL_Window* __real_SDL_CreateWindow(const char*, int, int, int, int, Uint32);
SDL_Window* __wrap_SDL_CreateWindow(const char* title, int x, int y, int w, int h, Uint32 flags) {
    StageTimer timer(Stage::SdlWindow, Stage::Window);
    return __real_SDL_CreateWindow(title, x, y, w, h, flags);
}

void __real_SDL_ShowWindow(SDL_Window*);
void __wrap_SDL_ShowWindow(SDL_Window* window) {
    StageTimer timer(Stage::SdlShow, Stage::Window);
    // There is no result to pass on, but the timer still lasts until the closing brace, after the
    // real call.
    __real_SDL_ShowWindow(window);
}

SDL_GLContext __real_SDL_GL_CreateContext(SDL_Window*);
SDL_GLContext __wrap_SDL_GL_CreateContext(SDL_Window* window) {
    // The stages link up as a chain: Context is paired with Device here, and the device creation
    // wrapper pairs Device with Direct3D.
    StageTimer timer(Stage::Context, Stage::Device);
    return __real_SDL_GL_CreateContext(window);
}

// The symbol is kept in a macro so that the declaration, the wrapper and the forwarding call can't
// drift apart. It must match the listed name to the letter, or the link breaks or the call goes
// untimed.
#define DEVICE_CALL \
    _Z29D3D10CreateDeviceAndSwapChainP12IDXGIAdapter17D3D10_DRIVER_TYPEP11HINSTANCE__jjP20DXGI_SWAP_CHAIN_DESCPP14IDXGISwapChainPP12ID3D10Device
#define CONCAT_(a, b) a##b
// Two levels are needed because ## pastes its operands unexpanded. CONCAT expands DEVICE_CALL
// first, giving __real__Z29...; using CONCAT_ directly would give __real_DEVICE_CALL.
#define CONCAT(a, b) CONCAT_(a, b)

HRESULT CONCAT(__real_, DEVICE_CALL)(IDXGIAdapter*, D3D10_DRIVER_TYPE, HMODULE, UINT, UINT, DXGI_SWAP_CHAIN_DESC*,
                                     IDXGISwapChain**, ID3D10Device**);
HRESULT CONCAT(__wrap_, DEVICE_CALL)(IDXGIAdapter* adapter, D3D10_DRIVER_TYPE type, HMODULE software, UINT flags,
                                     UINT version, DXGI_SWAP_CHAIN_DESC* desc, IDXGISwapChain** swapChain,
                                     ID3D10Device** device) {
    StageTimer timer(Stage::Device, Stage::Direct3D);
    return CONCAT(__real_, DEVICE_CALL)(adapter, type, software, flags, version, desc, swapChain, device);
}

#define EFFECT_CALL \
    _Z27D3DX10CreateEffectFromFileWPKwPK18D3D10_SHADER_MACROP13ID3D10IncludePKcjjP12ID3D10DeviceP16ID3D10EffectPoolP17ID3DX10ThreadPumpPP12ID3D10EffectPP10ID3D10BlobPi
HRESULT CONCAT(__real_, EFFECT_CALL)(LPCWSTR, const D3D10_SHADER_MACRO*, ID3D10Include*, LPCSTR, UINT, UINT,
                                     ID3D10Device*, ID3D10EffectPool*, ID3DX10ThreadPump*, ID3D10Effect**, ID3D10Blob**,
                                     HRESULT*);
// The final Pi in the symbol is the HRESULT* parameter, so HRESULT has to be an int in this build,
// and PKw is the wide file name.
HRESULT CONCAT(__wrap_, EFFECT_CALL)(LPCWSTR file, const D3D10_SHADER_MACRO* defines, ID3D10Include* include,
                                     LPCSTR profile, UINT hlslFlags, UINT fxFlags, ID3D10Device* device,
                                     ID3D10EffectPool* pool, ID3DX10ThreadPump* pump, ID3D10Effect** effect,
                                     ID3D10Blob** errors, HRESULT* result) {
    StageTimer timer(Stage::Effects, Stage::Scene);
    return CONCAT(__real_, EFFECT_CALL)(file, defines, include, profile, hlslFlags, fxFlags, device, pool, pump, effect,
                                        errors, result);
}

#define TEXTURE_CALL \
    _Z39D3DX10CreateShaderResourceViewFromFileWP12ID3D10DevicePKwP22D3DX10_IMAGE_LOAD_INFOP17ID3DX10ThreadPumpPP24ID3D10ShaderResourceViewPi
HRESULT CONCAT(__real_, TEXTURE_CALL)(ID3D10Device*, LPCWSTR, D3DX10_IMAGE_LOAD_INFO*, ID3DX10ThreadPump*,
                                      ID3D10ShaderResourceView**, HRESULT*);
HRESULT CONCAT(__wrap_, TEXTURE_CALL)(ID3D10Device* device, LPCWSTR file, D3DX10_IMAGE_LOAD_INFO* info,
                                      ID3DX10ThreadPump* pump, ID3D10ShaderResourceView** view, HRESULT* result) {
    // Each texture load makes its own timer, so this stage is entered once per call.
    StageTimer timer(Stage::Textures, Stage::Scene);
    return CONCAT(__real_, TEXTURE_CALL)(device, file, info, pump, view, result);
}

FMOD_RESULT __real__Z18FMOD_System_CreatePPN4FMOD6SystemE(FMOD::System**);
FMOD_RESULT __wrap__Z18FMOD_System_CreatePPN4FMOD6SystemE(FMOD::System** system) {
    StageTimer timer(Stage::Music, Stage::Scene);
    return __real__Z18FMOD_System_CreatePPN4FMOD6SystemE(system);
}

// The methods take the object as their first argument.
FMOD_RESULT __real__ZN4FMOD6System4initEijPv(FMOD::System*, int, FMOD_INITFLAGS, void*);
// The mangled name lists only int, unsigned int and void* (ijPv); the object pointer is implicit
// there but has to be written out here.
FMOD_RESULT __wrap__ZN4FMOD6System4initEijPv(FMOD::System* system, int channels, FMOD_INITFLAGS flags,
                                             void* driverData) {
    StageTimer timer(Stage::Music, Stage::Scene);
    return __real__ZN4FMOD6System4initEijPv(system, channels, flags, driverData);
}

FMOD_RESULT __real__ZN4FMOD6System12createStreamEPKcjP22FMOD_CREATESOUNDEXINFOPPNS_5SoundE(FMOD::System*, const char*,
                                                                                           FMOD_MODE,
                                                                                           FMOD_CREATESOUNDEXINFO*,
                                                                                           FMOD::Sound**);
FMOD_RESULT __wrap__ZN4FMOD6System12createStreamEPKcjP22FMOD_CREATESOUNDEXINFOPPNS_5SoundE(
    FMOD::System* system, const char* name, FMOD_MODE mode, FMOD_CREATESOUNDEXINFO* info, FMOD::Sound** sound) {
    StageTimer timer(Stage::Music, Stage::Scene);
    return __real__ZN4FMOD6System12createStreamEPKcjP22FMOD_CREATESOUNDEXINFOPPNS_5SoundE(system, name, mode, info,
                                                                                          sound);
}

FMOD_RESULT __real__ZN4FMOD6System9playSoundEPNS_5SoundEPNS_12ChannelGroupEbPPNS_7ChannelE(FMOD::System*, FMOD::Sound*,
                                                                                           FMOD::ChannelGroup*, bool,
                                                                                           FMOD::Channel**);
FMOD_RESULT __wrap__ZN4FMOD6System9playSoundEPNS_5SoundEPNS_12ChannelGroupEbPPNS_7ChannelE(
    FMOD::System* system, FMOD::Sound* sound, FMOD::ChannelGroup* group, bool paused, FMOD::Channel** channel) {
    // playSound returns once playback is set up, so this measures the start of the sound and not
    // its length.
    StageTimer timer(Stage::Music, Stage::Scene);
    return __real__ZN4FMOD6System9playSoundEPNS_5SoundEPNS_12ChannelGroupEbPPNS_7ChannelE(system, sound, group, paused,
                                                                                          channel);
}

}  // extern "C"
