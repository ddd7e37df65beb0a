#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"

class LocalizationParamsProvider;

// Our localization library: terms ("Menu/Play") translated per language, read from
// Localization/<code>.json in the packaged resources ({"code", "name", "order", "terms": {...}});
// "{[NAME]}" parameters filled in by the registered providers; the player's language kept in the
// stored setting "language". Live texts subscribe to OnLocalizeEvent and look their terms up again.
class LocalizationManager {
 public:
  static constexpr const char* FALLBACK_LANGUAGE = "en";
  static constexpr const char* SETTING_KEY = "language";

  struct Language {
    std::string code;  // "en"
    std::string name;  // "English", in its own language
    int order = 0;
  };

  // Reads the language files (done on first use). False when none could be read.
  static bool Load();
  // Languages in the order a player is offered them.
  static const std::vector<Language>& languages();
  static std::vector<std::string> GetAllLanguages();  // names
  static const std::string& currentLanguageCode();
  static std::string currentLanguage();  // name
  // By code or name; stores the choice and relocalizes every live text. False for an unknown one.
  static bool SetCurrentLanguage(const std::string& codeOrName);

  // The term's text in the current language (else English) with its parameters filled in; none
  // when no language has the term.
  static std::optional<std::string> GetTranslation(const std::string& term);
  // As GetTranslation, but a missing term shows as the term itself (and is logged once).
  static std::string Translate(const std::string& term);
  static std::string ApplyParameters(const std::string& text);
  static std::vector<std::string> GetTermsList();
  static bool HasTerm(const std::string& term, const std::string& languageCode);

  static void AddParamsProvider(LocalizationParamsProvider* provider);
  static void RemoveParamsProvider(LocalizationParamsProvider* provider);

  // Asks every live text to look its term up again.
  static void LocalizeAll();
  static inline engine::Event<> OnLocalizeEvent;

  // Lends the translations to the UI's localized texts, which are looked up again on every
  // LocalizeAll. Safe to call at every start of the game.
  static void ConnectUi();
};
