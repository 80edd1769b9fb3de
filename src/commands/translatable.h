#pragma once
// Marks a text that the window shows in the user's language. The core keeps the text as
// written (the program's own Chinese words); lupdate, told that this macro stands for
// QT_TRANSLATE_NOOP, files it under its context in the .ts catalogue, and the window looks
// it up there (QCoreApplication::translate with the same context). No Qt is needed here.
#define GLYPH_TRANSLATE_NOOP(context, text) text
