#pragma once
#include <string>

// What `mulloop --version` prints: the game's version, the libraries it was built with and
// runs on, and where it found its packaged assets; what a bug report needs first.
std::string VersionText();
