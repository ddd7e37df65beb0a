#pragma once
#include <string>
#include <utility>
#include <vector>
#include <functional>
#include <string>

#include "engine/ui/UIBehaviour.h"

namespace engine::ui {

// Shows a localization term in the Text on its object, in the current language, and looks it up
// again whenever the language changes. The engine knows no languages: the game plugs its
// localization library in through translator and calls RelocalizeAll when the language changes.
//   LocalizedText::translator = [](const std::string& t) { return LocalizationManager::Translate(t); };
//   LocalizationManager::OnLocalizeEvent += [] { LocalizedText::RelocalizeAll(); };
// Without a translator the term itself is shown.
class LocalizedText : public UIBehaviour {
 public:
  static inline std::function<std::string(const std::string&)> translator;

  const std::string& term() const { return _term; }
  void SetTerm(std::string term);
  // A parameter of this text alone ("{[name]}" in the translation becomes value), for texts that
  // show their own number (one world page among several); it wins over the game's parameters.
  void SetParameter(const std::string& name, std::string value);
  // Looks the term up and sets the text now.
  void Relocalize();
  // Every enabled LocalizedText looks its term up again.
  static void RelocalizeAll();

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class UIWalker;
  static void ClearRegistry();
  std::string _term;
  std::vector<std::pair<std::string, std::string>> _parameters;
};

}  // namespace engine::ui
