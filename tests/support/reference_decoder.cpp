/*
 * Decodes a picture by running ImageMagick or Pillow as a child process and parsing what it
 * prints. runCapture starts the program and collects its standard output through a pipe; fromPam
 * and withPillow turn the two output forms into the same RGBA image. A failed run, or output that
 * does not parse, comes out as nullopt.
 */
#include "support/reference_decoder.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <sstream>

extern char** environ;

namespace glyph::test {
namespace {

constexpr const char* kConvert = "/usr/bin/convert";
constexpr const char* kPython = "/usr/bin/python3";

// Runs argv (no shell) and gives its standard output, or nullopt when it fails.
std::optional<std::vector<uint8_t>> runCapture(const std::vector<std::string>& args) {
  int pipeFds[2];
  // Close-on-exec keeps both pipe ends out of the new program; the copy made on its standard
  // output lacks the flag and stays open.
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t child = 0;
  // Does not search PATH, so argv[0] must be a path to the program.
  const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeFds[1]);
  std::vector<uint8_t> out;
  if (spawned == 0) {
    uint8_t buffer[65536];
    // Reaches end of file because the parent has closed its own write end. Output is drained
    // before waitpid, as a child blocked on a full pipe would not exit.
    for (;;) {
      const ssize_t got = ::read(pipeFds[0], buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      out.insert(out.end(), buffer, buffer + got);
    }
  }
  ::close(pipeFds[0]);
  if (spawned != 0) return std::nullopt;
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return out;
}

// A PAM stream ("P7", WIDTH, HEIGHT, DEPTH, MAXVAL 255, TUPLTYPE, ENDHDR) as RGBA.
std::optional<RgbaImage> fromPam(const std::vector<uint8_t>& pam) {
  const std::string endMarker = "ENDHDR\n";
  const std::string text(pam.begin(),
                         pam.begin() + static_cast<std::ptrdiff_t>(std::min<size_t>(pam.size(), 512)));
  const size_t end = text.find(endMarker);
  if (text.rfind("P7\n", 0) != 0 || end == std::string::npos) return std::nullopt;
  std::istringstream header(text.substr(3, end - 3));
  RgbaImage image;
  int depth = 0, maxval = 0;
  for (std::string key; header >> key;) {
    if (key == "WIDTH") header >> image.width;
    else if (key == "HEIGHT") header >> image.height;
    else if (key == "DEPTH") header >> depth;
    else if (key == "MAXVAL") header >> maxval;
    else {
      // An unknown key takes its value with it, so that the value is not read as the next key.
      std::string ignored;
      header >> ignored;
    }
  }
  if (image.width <= 0 || image.height <= 0 || depth < 1 || depth > 4 || maxval != 255) return std::nullopt;
  const size_t pixels = static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
  const size_t start = end + endMarker.size();
  // start cannot exceed the size, as the marker was found inside pam, so the subtraction does not
  // wrap. Extra bytes after the pixels are accepted.
  if (pam.size() - start < pixels * static_cast<size_t>(depth)) return std::nullopt;
  image.rgba.resize(pixels * 4);
  for (size_t i = 0; i < pixels; ++i) {
    const uint8_t* s = pam.data() + start + i * static_cast<size_t>(depth);
    uint8_t* d = image.rgba.data() + i * 4;
    // Depths 1 and 2 are grey, with alpha second at depth 2: the samples 80, 128 become 80, 80,
    // 80, 128.
    const bool gray = depth <= 2;
    d[0] = s[0];
    d[1] = gray ? s[0] : s[1];
    d[2] = gray ? s[0] : s[2];
    d[3] = depth == 2 ? s[1] : depth == 4 ? s[3] : 255;
  }
  return image;
}

std::optional<RgbaImage> withImageMagick(const std::string& path, int frame) {
  // A depth of 8 gives the MAXVAL of 255 that fromPam insists on; the bracketed number selects the
  // image.
  auto pam = runCapture({kConvert, path + "[" + std::to_string(frame) + "]", "-depth", "8", "pam:-"});
  if (!pam) return std::nullopt;
  return fromPam(*pam);
}

std::optional<RgbaImage> withPillow(const std::string& path) {
  static const std::string script =
      "import sys\n"
      "from PIL import Image\n"
      "im = Image.open(sys.argv[1]).convert('RGBA')\n"
      "sys.stdout.buffer.write(b'%d %d\\n' % im.size)\n"
      "sys.stdout.buffer.write(im.tobytes())\n";
  auto out = runCapture({kPython, "-c", script, path});
  if (!out) return std::nullopt;
  // The first newline ends the size line; later bytes of value 10 are pixel data.
  const auto newline = std::find(out->begin(), out->end(), uint8_t{'\n'});
  if (newline == out->end()) return std::nullopt;
  RgbaImage image;
  std::istringstream(std::string(out->begin(), newline)) >> image.width >> image.height;
  image.rgba.assign(newline + 1, out->end());
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
    return std::nullopt;
  }
  return image;
}

}  // namespace

std::optional<RgbaImage> referenceDecode(const std::string& path, ReferenceTool tool, int frame) {
  return tool == ReferenceTool::ImageMagick ? withImageMagick(path, frame) : withPillow(path);
}

// An executable python3 says nothing about Pillow, so that check imports the module; for
// ImageMagick the program's presence is enough.
bool referenceToolAvailable(ReferenceTool tool) {
  if (tool == ReferenceTool::ImageMagick) return ::access(kConvert, X_OK) == 0;
  return runCapture({kPython, "-c", "import PIL"}).has_value();
}

}  // namespace glyph::test
