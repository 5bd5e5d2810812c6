// Whether this build runs under AddressSanitizer: a crash then ends in its
// report and exit code 1 instead of the signal, and no address-space limit applies.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kUnderAsan = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kUnderAsan = true;
#else
inline constexpr bool kUnderAsan = false;
#endif
#else
inline constexpr bool kUnderAsan = false;
#endif

// What the effect layer says when glslang dies of a segmentation fault.
inline const char* CompilerCrashText() {
    return kUnderAsan ? "the HLSL compiler failed (exit code 1)" : "the HLSL compiler crashed (signal 11)";
}
