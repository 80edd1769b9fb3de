#include "framework/lock_keys.h"

#include <QGuiApplication>

#if defined(GLYPHCRATE_HAVE_X11)
// After Qt: the X headers define macros (None, Bool, Status) that Qt's headers also use.
#include <X11/XKBlib.h>
#endif

namespace glyph {

#if defined(GLYPHCRATE_HAVE_X11)
namespace {

// The keyboard's indicator named name: -1 when it has none.
int IndicatorIndex(Display* display, const char* name) {
  const Atom atom = XInternAtom(display, name, False);
  int index = -1;
  if (atom == 0 || !XkbGetNamedIndicator(display, atom, &index, nullptr, nullptr, nullptr)) return -1;
  return index;
}

}  // namespace

std::optional<LockKeys> QueryLockKeys() {
  auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  Display* display = x11 != nullptr ? x11->display() : nullptr;
  if (display == nullptr) return std::nullopt;
  // The indicators' places do not change while the program runs; their states do.
  static Display* known = nullptr;
  static int caps = -1, num = -1, scroll = -1;
  if (known != display) {
    known = display;
    caps = IndicatorIndex(display, "Caps Lock");
    num = IndicatorIndex(display, "Num Lock");
    scroll = IndicatorIndex(display, "Scroll Lock");
  }
  unsigned int state = 0;
  if (XkbGetIndicatorState(display, XkbUseCoreKbd, &state) != 0) return std::nullopt;
  const auto lit = [state](int index) { return index >= 0 && index < 32 && (state >> index) & 1u; };
  return LockKeys{lit(caps), lit(num), lit(scroll)};
}

#else

std::optional<LockKeys> QueryLockKeys() { return std::nullopt; }

#endif

}  // namespace glyph
