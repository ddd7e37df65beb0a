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
  if (isActiveAndEnabled()) Relocalize();
}

void LocalizedText::Relocalize() {
  Text* text = GetComponent<Text>();
  if (!text || _term.empty()) return;
  text->SetText(translator ? translator(_term) : _term);
}

void LocalizedText::RelocalizeAll() {
  auto texts = Registry();
  for (LocalizedText* t : texts) t->Relocalize();
}

void LocalizedText::OnEnable() {
  UISystem::EnsureHooked();
  auto& r = Registry();
  if (std::find(r.begin(), r.end(), this) == r.end()) r.push_back(this);
  Relocalize();
}

void LocalizedText::OnDisable() { std::erase(Registry(), this); }
void LocalizedText::OnDestroy() { std::erase(Registry(), this); }

}  // namespace engine::ui
