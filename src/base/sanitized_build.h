#pragma once
// Whether this build runs under AddressSanitizer. Such builds keep every allocation apart,
// so that the sanitizer sees each buffer's bounds, and free everything before they exit, so
// that the leak checker sees what is left.
namespace glyph {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kSanitizedBuild = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kSanitizedBuild = true;
#else
inline constexpr bool kSanitizedBuild = false;
#endif
#else
inline constexpr bool kSanitizedBuild = false;
#endif

}  // namespace glyph
