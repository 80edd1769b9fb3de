/*
 * Runs the command-line tool as a child process and hands back what it printed, for tests to
 * compare. RunCli starts it without a shell, so arguments need no quoting; its two output streams
 * go to files in a temporary folder, read once the child has ended. ListEach builds its pairs with
 * RunCli, and WithoutPath evens out the file names in such outputs. ShellOutput stands apart: it
 * goes through a shell and keeps the text but not the exit status.
 */
#include "cli/cli_runner.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <memory>
#include <sstream>

#include "support/temp_dir.h"

extern char** environ;

namespace glyph::test {

std::vector<std::string> CliRun::lines() const {
  std::vector<std::string> result;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) result.push_back(line);
  return result;
}

CliRun RunCli(const std::vector<std::string>& args) {
  TempDir dir;
  const std::string outPath = dir.file("out");
  const std::string errPath = dir.file("err");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Files, unlike pipes, need no reader, so a child that prints a lot cannot stall while wait4
  // blocks.
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::vector<std::string> argvText = {GLYPHCRATE_CLI};
  argvText.insert(argvText.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // The pointers lead into the strings of argvText, so argvText must not change after this.
  for (std::string& arg : argvText) argv.push_back(arg.data());
  argv.push_back(nullptr);
  // The tool frees everything before it exits, as sanitizer builds check.
  std::vector<std::string> envText = {"GLYPHCRATE_FREE_AT_EXIT=1"};
  for (char** entry = environ; *entry != nullptr; ++entry) envText.emplace_back(*entry);
  std::vector<char*> envp;
  for (std::string& entry : envText) envp.push_back(entry.data());
  envp.push_back(nullptr);
  CliRun run;
  pid_t pid = 0;
  if (posix_spawn(&pid, GLYPHCRATE_CLI, &actions, nullptr, argv.data(), envp.data()) == 0) {
    int status = 0;
    struct rusage usage {};
    // A child that was ended by a signal, or did not start, leaves status at -1. Linux gives
    // ru_maxrss in KiB.
    if (::wait4(pid, &status, 0, &usage) == pid && WIFEXITED(status)) run.status = WEXITSTATUS(status);
    run.peakKiB = usage.ru_maxrss;
  }
  posix_spawn_file_actions_destroy(&actions);
  const auto out = readFile(outPath);
  const auto err = readFile(errPath);
  run.out.assign(out.begin(), out.end());
  run.err.assign(err.begin(), err.end());
  return run;
}

std::optional<std::string> ShellOutput(const std::string& command, bool withErrors) {
  // In a pipeline the redirection binds to the last command alone; what earlier ones write to
  // standard error goes where the test's own does.
  const std::string line = command + (withErrors ? " 2>&1" : " 2>/dev/null");
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(line.c_str(), "r"), pclose);
  if (!pipe) return std::nullopt;
  std::string out;
  std::array<char, 4096> buffer{};
  for (size_t got; (got = fread(buffer.data(), 1, buffer.size(), pipe.get())) > 0;)
    out.append(buffer.data(), got);
  return out;
}

std::vector<std::pair<CliRun, CliRun>> ListEach(const std::string& first, const std::string& second) {
  std::vector<std::pair<CliRun, CliRun>> runs;
  for (const std::vector<std::string>& command : {std::vector<std::string>{"list"}, {"list", "--json"}}) {
    std::vector<std::string> a = command, b = command;
    a.push_back(first);
    b.push_back(second);
    runs.emplace_back(RunCli(a), RunCli(b));
  }
  return runs;
}

std::string WithoutPath(std::string text, const std::string& path) {
  // The search resumes behind the four letters just written, so a path that occurs within FILE is
  // not replaced again.
  for (size_t at = text.find(path); at != std::string::npos; at = text.find(path, at + 4)) {
    text.replace(at, path.size(), "FILE");
  }
  return text;
}

}  // namespace glyph::test
