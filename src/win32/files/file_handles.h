#pragma once
// The file services that the writers use: CreateFileA, WriteFile and CloseHandle. A handle
// is a 32-bit number naming an open file in one table for the process; numbers are never
// reused.
#include <cstddef>
#include <cstdint>
#include <span>

#include "win32/win_types.h"

namespace glyph {

inline constexpr uint32_t GENERIC_READ = 0x80000000u;
inline constexpr uint32_t GENERIC_WRITE = 0x40000000u;
inline constexpr uint32_t FILE_SHARE_READ = 0x1;
inline constexpr uint32_t FILE_SHARE_WRITE = 0x2;

inline constexpr uint32_t CREATE_NEW = 1;
inline constexpr uint32_t CREATE_ALWAYS = 2;
inline constexpr uint32_t OPEN_EXISTING = 3;

inline constexpr uint32_t FILE_ATTRIBUTE_NORMAL = 0x80;
inline constexpr uint32_t FILE_FLAG_SEQUENTIAL_SCAN = 0x08000000u;

inline constexpr HANDLE32 INVALID_HANDLE_VALUE = 0xFFFFFFFFu;

// Opens or creates a regular file. CREATE_ALWAYS replaces an existing file whole, CREATE_NEW
// fails when the file exists, OPEN_EXISTING fails when it does not. With share mode 0 the
// file is locked for the handle's life: no other handle of this table, and no ReadOnlyFile,
// can open it meanwhile. security and templateFile are accepted and ignored, as the program
// passes none. Gives INVALID_HANDLE_VALUE on failure; an existing file that is locked, or
// that is not a regular file, is left as it was.
HANDLE32 CreateFileA(const char* path, uint32_t desiredAccess, uint32_t shareMode, const void* security,
                     uint32_t creationDisposition, uint32_t flagsAndAttributes, HANDLE32 templateFile);

// Writes all of data at the file's position; written (when given) receives the number of
// bytes written. False when the handle is not open for writing or the system refuses.
bool WriteFile(HANDLE32 file, std::span<const uint8_t> data, uint32_t* written);

// Closes the handle. False when it is not an open file handle.
bool CloseHandle(HANDLE32 handle);

// Number of open file handles, for leak checks.
size_t OpenFileHandleCount();

}  // namespace glyph
