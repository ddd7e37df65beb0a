/*
 * Loads the language files into one shared state and answers term lookups from it. The first query
 * triggers Load, which fills the tables, sorts the languages and picks the current one. A lookup
 * tries the current language, then English, and passes the text found through ApplyParameters,
 * where registered providers fill in the values. Changing the language stores the choice and
 * raises OnLocalizeEvent, to which ConnectUi has tied the UI texts.
 */
#include "platform/LocalizationManager.h"

#include <SDL_locale.h>

#include <algorithm>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/ui/LocalizedText.h"
#include "engine/storage/Resources.h"
#include "engine/storage/StoredSettings.h"
#include "platform/LocalizationParamsProvider.h"

namespace {

struct LocalizationState {
  bool loaded = false;
  std::vector<LocalizationManager::Language> languages;
  std::map<std::string, std::map<std::string, std::string>> terms;  // code -> term -> text
  std::string current;
  std::vector<LocalizationParamsProvider*> providers;
  std::set<std::string> warned;
};

// A function-local static is built on the first call, so the state is ready however early in the
// program it is asked for.
LocalizationState& S() {
  static LocalizationState state;
  return state;
}

bool Known(const std::string& code) {
  const auto& langs = S().languages;
  return std::any_of(langs.begin(), langs.end(), [&](const auto& l) { return l.code == code; });
}

// The player's stored choice, else the system's preferred language, else English.
std::string InitialLanguage() {
  std::string stored = engine::StoredSettings::GetString(LocalizationManager::SETTING_KEY, "");
  if (Known(stored)) return stored;
  if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
    std::string found;
    // SDL ends the array with an entry whose language is null. The list is in order of preference,
    // so the first language we have wins; the country part is not looked at.
    for (SDL_Locale* l = locales; l->language && found.empty(); ++l)
      if (Known(l->language)) found = l->language;
    // The array belongs to the caller and is freed here; found already holds its own copy of the
    // code.
    SDL_free(locales);
    if (!found.empty()) return found;
  }
  if (Known(LocalizationManager::FALLBACK_LANGUAGE)) return LocalizationManager::FALLBACK_LANGUAGE;
  return S().languages.empty() ? std::string() : S().languages.front().code;
}

void EnsureLoaded() {
  if (!S().loaded) LocalizationManager::Load();
}

}  // namespace

bool LocalizationManager::Load() {
  LocalizationState& s = S();
  // Set even if nothing can be read, so that later lookups do not read the files again each time.
  // Providers are kept across a reload.
  s.loaded = true;
  s.languages.clear();
  s.terms.clear();
  s.warned.clear();  // new files, new gaps worth a word
  for (const std::string& path : engine::Resources::List("Localization")) {
    std::optional<std::string> text = engine::Resources::LoadText(path);
    nlohmann::json j = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    // Parsing with exceptions off gives a discarded value for bad JSON. The checks stop at the
    // first failure, so no field is read before it is known to exist.
    if (!text || j.is_discarded() || !j.is_object() || !j.contains("code") || !j["code"].is_string() ||
        !j.contains("name") || !j["name"].is_string() || !j.contains("terms") || !j["terms"].is_object()) {
      engine::LogError("Localization file is malformed: " + path);
      continue;
    }
    Language lang{j["code"].get<std::string>(), j["name"].get<std::string>(),
                  j.contains("order") && j["order"].is_number_integer() ? j["order"].get<int>() : 100};
    // The first file listed for a code wins; a later one is skipped whole, not merged.
    if (Known(lang.code)) {
      engine::LogError("Localization file repeats a language: " + path);
      continue;
    }
    auto& table = s.terms[lang.code];
    // Values that are not strings are left out, so such a term counts as missing in this language.
    for (const auto& [term, value] : j["terms"].items())
      if (value.is_string()) table[term] = value.get<std::string>();
    s.languages.push_back(lang);
  }
  // Lower order first, ties by code: "fr" and "de" without an order both get 100 and follow "en"
  // with order 1, as en, de, fr.
  std::stable_sort(s.languages.begin(), s.languages.end(), [](const Language& a, const Language& b) {
    return a.order != b.order ? a.order < b.order : a.code < b.code;
  });
  if (s.languages.empty()) engine::LogError("No localization files found");
  // Has to come after the sort, because the last resort is the first language in the list.
  s.current = InitialLanguage();
  return !s.languages.empty();
}

const std::vector<LocalizationManager::Language>& LocalizationManager::languages() {
  EnsureLoaded();
  return S().languages;
}

std::vector<std::string> LocalizationManager::GetAllLanguages() {
  std::vector<std::string> names;
  for (const Language& l : languages()) names.push_back(l.name);
  return names;
}

const std::string& LocalizationManager::currentLanguageCode() {
  EnsureLoaded();
  return S().current;
}

std::string LocalizationManager::currentLanguage() {
  for (const Language& l : languages())
    if (l.code == S().current) return l.name;
  return "";
}

bool LocalizationManager::SetCurrentLanguage(const std::string& codeOrName) {
  for (const Language& l : languages()) {
    if (l.code != codeOrName && l.name != codeOrName) continue;
    // Changed before LocalizeAll, so that texts looked up during the event already get the new
    // language.
    S().current = l.code;
    engine::StoredSettings::SetString(SETTING_KEY, l.code);
    LocalizeAll();
    return true;
  }
  engine::LogWarning("Unknown language: " + codeOrName);
  return false;
}

std::optional<std::string> LocalizationManager::GetTranslation(const std::string& term) {
  EnsureLoaded();
  LocalizationState& s = S();
  // An empty text in the current language counts as found and does not fall through to English.
  for (const std::string& code : {s.current, std::string(FALLBACK_LANGUAGE)}) {
    auto table = s.terms.find(code);
    if (table == s.terms.end()) continue;
    auto it = table->second.find(term);
    if (it != table->second.end()) return ApplyParameters(it->second);
  }
  return std::nullopt;
}

std::string LocalizationManager::Translate(const std::string& term) {
  if (std::optional<std::string> t = GetTranslation(term)) return *t;
  // The insert succeeds only the first time a term is missing, which limits the warning to one per
  // term until the next Load.
  if (S().warned.insert(term).second) engine::LogWarning("Missing localization term: " + term);
  return term;
}

// Copies plain text and replaces each parameter in one pass. For "Level {[LEVEL_NUM]}!" open is 6
// and close is 17, the name is the 9 characters from 8, and scanning resumes at 19. Inserted
// values are not scanned again, so a value containing "{[" cannot cause a loop. An opening without
// a closing mark is copied as it stands.
std::string LocalizationManager::ApplyParameters(const std::string& text) {
  std::string out;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t open = text.find("{[", pos);
    size_t close = open == std::string::npos ? std::string::npos : text.find("]}", open + 2);
    if (close == std::string::npos) {
      out.append(text, pos, std::string::npos);
      break;
    }
    out.append(text, pos, open - pos);
    std::string name = text.substr(open + 2, close - open - 2);
    std::optional<std::string> value;
    // Providers are asked in the order they were added, and the first that knows the name decides.
    for (LocalizationParamsProvider* p : S().providers)
      if ((value = p->GetParameterValue(name))) break;
    out += value ? *value : text.substr(open, close + 2 - open);  // unknown ones stay visible
    pos = close + 2;
  }
  return out;
}

std::vector<std::string> LocalizationManager::GetTermsList() {
  EnsureLoaded();
  std::set<std::string> all;
  for (const auto& [code, table] : S().terms)
    for (const auto& [term, text] : table) all.insert(term);
  return {all.begin(), all.end()};
}

// Looks in the given language alone, without the English fallback of GetTranslation.
bool LocalizationManager::HasTerm(const std::string& term, const std::string& languageCode) {
  EnsureLoaded();
  auto table = S().terms.find(languageCode);
  return table != S().terms.end() && table->second.count(term) > 0;
}

// Keeps a plain pointer without owning it, so a provider must be removed before it is destroyed.
// Adding it twice has no effect.
void LocalizationManager::AddParamsProvider(LocalizationParamsProvider* provider) {
  auto& p = S().providers;
  if (std::find(p.begin(), p.end(), provider) == p.end()) p.push_back(provider);
}

void LocalizationManager::RemoveParamsProvider(LocalizationParamsProvider* provider) {
  auto& p = S().providers;
  p.erase(std::remove(p.begin(), p.end(), provider), p.end());
}

void LocalizationManager::LocalizeAll() { OnLocalizeEvent.Raise(); }

void LocalizationManager::ConnectUi() {
  engine::ui::LocalizedText::translator = [](const std::string& term) { return Translate(term); };
  // A second subscription would relocalize every text twice per event.
  static bool subscribed = false;
  if (subscribed) return;
  subscribed = true;
  OnLocalizeEvent += [] { engine::ui::LocalizedText::RelocalizeAll(); };
}
