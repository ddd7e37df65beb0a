/*
 * Opens a local privacy page on a plain click, and flips a stored switch when a gesture is held
 * during the click. The page address comes from PageUrl and goes to openUrl if one is set, else to
 * OpenInBrowser. The switch is saved first and then shown as a fading flash on _image.
 */
#include "menus/PrivacyPolicyButton.h"

#include <SDL.h>

#include <cstring>
#include <filesystem>

#include "engine/input/Input.h"
#include "engine/input/InputMap.h"
#include "engine/input/InputPlayer.h"
#include "engine/storage/Paths.h"
#include "engine/storage/StoredSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "platform/LocalizationManager.h"

using namespace engine;

namespace {

bool OpenInBrowser(const std::string& url) {
  const char* driver = SDL_GetCurrentVideoDriver();
  // Without a video driver, or with one that draws to no screen, no browser is started.
  if (!driver || std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0) return false;
  return SDL_OpenURL(url.c_str()) == 0;
}

}  // namespace

void PrivacyPolicyButton::Awake() {
  _player = InputMap::GetPlayer(0);
  if (!_button) _button = Ref<ui::Button>(GetComponent<ui::Button>());
  if (ui::Button* b = _button.Get()) _clickToken = b->onClick.Subscribe([this] { Click(); });
  if (ui::Image* image = _image.Get()) image->SetColor(Color{1, 1, 1, 0});
}

void PrivacyPolicyButton::OnDestroy() {
  if (ui::Button* b = _button.Get()) b->onClick.Unsubscribe(_clickToken);
  _fade.Kill();
}

bool PrivacyPolicyButton::GestureHeld() const {
  return Input::touchCount() >= GESTURE_TOUCHES || (_player && _player->GetButton("Start")) ||
         Input::GetKey(KeyCode::leftShift);
}

std::string PrivacyPolicyButton::PageUrl() {
  namespace fs = std::filesystem;
  fs::path folder = Paths::AssetsDir() / PAGE_FOLDER;
  // With the language code "fr", privacy_fr.html is tried first and then privacy_en.html.
  for (const std::string& code : {LocalizationManager::currentLanguageCode(), std::string("en")}) {
    fs::path page = folder / ("privacy_" + code + ".html");
    // With an error code passed in, a folder that can't be read doesn't throw; the page just
    // counts as absent.
    std::error_code ec;
    if (fs::is_regular_file(page, ec)) return "file://" + fs::absolute(page, ec).generic_string();
  }
  return "";
}

void PrivacyPolicyButton::Click() {
  if (!GestureHeld()) {
    std::string url = PageUrl();
    if (url.empty()) return;
    if (openUrl)
      openUrl(url);
    else
      OpenInBrowser(url);
    return;
  }
  // An unset key reads as 0, so the first flip stores 1; any nonzero value goes back to 0.
  int value = StoredSettings::GetInt(OPT_OUT_KEY, 0) == 0 ? 1 : 0;
  StoredSettings::SetInt(OPT_OUT_KEY, value);
  ui::Image* image = _image.Get();
  if (!image) return;
  _fade.Kill();
  image->SetColor(value == 0 ? Color{1, 0.2f, 0.25f, 1} : Color::white());
  _fade = Tween::Fade(*image, 0, FLASH_FADE_TIME).SetUpdate(true);
}
