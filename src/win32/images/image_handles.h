#pragma once
// The image services: one process-wide table of bitmap and icon objects named by 32-bit
// handles. Numbers are never reused; releasing a handle that is not live returns false and
// changes nothing.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "formats/images/dib.h"
#include "win32/win_types.h"

namespace glyph {

class ResourceName;
class Module;
using HMODULE = Module*;

// --- The handle table -----------------------------------------------------------------
HBITMAP CreateBitmapHandle(Dib bitmap);
HICON CreateIconHandle(IconImage icon);
// A new handle for the picture of a live icon, or 0. The two share the picture, which is
// never changed, so the copy holds no pixels of its own; each handle is released alone.
HICON CopyIcon(HICON icon);
// A new bitmap handle for one of a live icon's two pictures, or 0 (no such icon, or a
// colour picture asked of a monochrome icon). It shares the icon's pixels the way CopyIcon
// does, keeps them after the icon is destroyed, and is released alone with DeleteObject.
enum class IconPart : uint8_t { Colour, Mask };
HBITMAP ShareIconPicture(HICON icon, IconPart part);
// The object behind a live handle, or nullptr. Valid until the handle is released.
const Dib* FindBitmap(HBITMAP bitmap);
const IconImage* FindIcon(HICON icon);
bool DestroyIcon(HICON icon);
bool DeleteObject(HBITMAP bitmap);
// Number of live bitmap and icon objects, for leak and double-release checks.
size_t LiveObjectCount();
// The decoded bytes (pixels and palettes) that live objects hold, a shared picture once.
uint64_t LiveImageBytes();

// The screen's drawing context: a token that GetDIBits takes. ReleaseDC gives it back.
HDC GetDC(uint32_t window = 0);
int ReleaseDC(uint32_t window, HDC dc);

// --- Icons --------------------------------------------------------------------------
// One icon image as icon resources and icon files store it (header whose height is twice
// the icon's, colour table, colour pixels, 1-bit mask), or a PNG image. The requested width
// and height never scale the picture: the image keeps the size its own header gives.
HICON CreateIconFromResourceEx(const uint8_t* bits, uint32_t size, bool isIcon, uint32_t version,
                               int32_t width, int32_t height, uint32_t flags);
HICON CreateIconFromResource(const uint8_t* bits, uint32_t size, bool isIcon, uint32_t version);

struct ICONINFO {
  bool fIcon = true;
  uint32_t xHotspot = 0;
  uint32_t yHotspot = 0;
  HBITMAP hbmMask = 0;   // new bitmap, owned by the caller
  HBITMAP hbmColor = 0;  // new bitmap owned by the caller; 0 for a monochrome icon
};
// The two bitmaps are new handles that share the icon's pictures (see ShareIconPicture):
// no pixels are copied, and each is released alone.
bool GetIconInfo(HICON icon, ICONINFO* info);

// --- Bitmaps ------------------------------------------------------------------------
// From a module's bitmap resource (module != nullptr, name the resource), or from a .bmp /
// .dib file (module == nullptr, name the path as text, flags LR_LOADFROMFILE).
// Width and height 0: the picture's own size. Gives 0 for anything broken or unsupported.
HBITMAP LoadImageA(HMODULE module, const ResourceName& name, uint32_t type, int32_t width, int32_t height,
                   uint32_t flags);
// The typed entries beneath LoadImageA: a bitmap handle from a packed bitmap (header,
// palette, pixels, as a module's bitmap resource holds it) or from the bytes of a .bmp /
// .dib file, or the decoder's reason why none can be made.
Result<HBITMAP> BitmapFromPackedDib(ByteView packed);
Result<HBITMAP> BitmapFromFileBytes(ByteView file);
// The handle for a bitmap decoded already (on another thread, say), with the reasons the two
// above give.
Result<HBITMAP> BitmapFromDecoded(Result<Dib> decoded);

// info: a packed BITMAPINFOHEADER and the colour table behind it; its size tells how many
// palette entries there is room for.
// Query form (bits empty): fills width, height, planes 1, the bitmap's own bit count and
// the image size; returns nonzero on success.
// Fetch form: writes lines rows from startLine in the depth that info asks for, bottom-up,
// each row padded to 4 bytes, fills the colour table for depths up to 8, and returns the
// number of rows written (0 on failure). Nothing is written past the end of bits or info.
int GetDIBits(HDC dc, HBITMAP bitmap, uint32_t startLine, uint32_t lines, std::span<uint8_t> bits,
              std::span<uint8_t> info, uint32_t usage);

}  // namespace glyph
