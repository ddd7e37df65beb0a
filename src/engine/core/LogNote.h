#pragma once
#include <string>

namespace engine {

class Object;

// A routine note (a file written, say): kept by a LogCapture like Log, but never written to the
// terminal, where a normal run stays silent.
void LogNote(const std::string& message, const Object* context = nullptr);

}  // namespace engine
