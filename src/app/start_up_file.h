#pragma once
// The file named on the window program's command line, found before the window is made, so
// that reading it can begin while Qt starts.
namespace glyph {

// Starts reading ahead the file that the command line names, under the full path the
// document's open will give it. Takes the arguments as main has them: a name the window
// then does not open (an option's value that Qt takes for itself) only costs the reading.
void StartReadingStartUpFile(int argc, char** argv);

}  // namespace glyph
