/*
 * Writes a translated term, with its parameters filled in, to the Text on the same object. Enabled
 * instances sit in a shared registry, which RelocalizeAll walks to refresh them together.
 */
#include "engine/ui/LocalizedText.h"

#include <algorithm>
#include <vector>

#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

namespace engine::ui {

namespace {
std::vector<LocalizedText*>& Registry() {
  static std::vector<LocalizedText*> texts;
  return texts;
}
}  // namespace

void LocalizedText::ClearRegistry() { Registry().clear(); }

void LocalizedText::SetTerm(std::string term) {
  _term = std::move(term);
  // While inactive the term is only stored; OnEnable shows it later.
  if (isActiveAndEnabled()) Relocalize();
}

void LocalizedText::Relocalize() {
  Text* text = GetComponent<Text>();
  if (!text || _term.empty()) return;
  std::string shown = translator ? translator(_term) : _term;
  for (const auto& [name, value] : _parameters) {
    const std::string key = "{[" + name + "]}";
    // The search resumes after the inserted value, so a value that contains its own marker cannot
    // loop forever.
    for (size_t at = shown.find(key); at != std::string::npos; at = shown.find(key, at + value.size()))
      shown.replace(at, key.size(), value);
  }
  text->SetText(std::move(shown));
}

void LocalizedText::SetParameter(const std::string& name, std::string value) {
  auto it = std::find_if(_parameters.begin(), _parameters.end(), [&](const auto& p) { return p.first == name; });
  if (it == _parameters.end())
    _parameters.emplace_back(name, std::move(value));
  else
    it->second = std::move(value);
  Relocalize();
}

void LocalizedText::RelocalizeAll() {
  // Walks a copy, so a text enabled or disabled during the pass does not invalidate the loop.
  auto texts = Registry();
  for (LocalizedText* t : texts) t->Relocalize();
}

void LocalizedText::OnEnable() {
  UISystem::EnsureHooked();
  auto& r = Registry();
  // Keeps each instance in the registry once.
  if (std::find(r.begin(), r.end(), this) == r.end()) r.push_back(this);
  Relocalize();
}

void LocalizedText::OnDisable() { std::erase(Registry(), this); }
void LocalizedText::OnDestroy() { std::erase(Registry(), this); }

}  // namespace engine::ui
