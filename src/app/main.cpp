/*
 * Parses the command line and either answers at once or hands over to RunApplication, whose result
 * becomes the exit code. A bad command line exits with 2, and help wins over version when both are
 * given.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/Application.h"
#include "app/CommandLine.h"
#include "app/VersionText.h"
#include "engine/storage/Paths.h"

int main(int argc, char** argv) {
  CommandLineResult parsed = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.ok) {
    std::fprintf(stderr, "mulloop: %s\n%s", parsed.error.c_str(), CommandLineUsage().c_str());
    return 2;
  }
  if (parsed.options.help) {
    std::printf("%s", CommandLineUsage().c_str());
    return 0;
  }
  if (parsed.options.version) {
    // VersionText asks engine::Paths for the assets folder.
    engine::Paths::Configure(argv[0], parsed.options.dataDir, parsed.options.assetsDir);
    std::printf("%s", VersionText().c_str());
    return 0;
  }
  return RunApplication(parsed.options, argv[0]);
}
