#pragma once
// Memory that a load has freed but the process still holds: the heap's free pages (decoding
// on many threads leaves scratch space in each thread's heap) and the pixel arena's unused
// pages. Keeping them makes the next load a little faster; a window that shows what it has
// loaded for a long time gives them back instead.
namespace glyph {

// Gives the free pages of the heap and of the pixel memory back to the system. Takes a few
// milliseconds after a large load; call it when nothing waits for it.
void giveBackFreeMemory();

}  // namespace glyph
