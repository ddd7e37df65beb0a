/*
 * Builds the settings page in code and keeps its controls in step with the stored settings and the
 * systems that use them. Build lays out the rows from the top down, hands the controls to the
 * panel and activates it last, so Awake finds them to subscribe to. From then on a changed control
 * runs its handler, which stores the value or passes it on to its manager. In the other direction,
 * ShowStoredValues copies storage into the controls silently, on enabling and when the in-scene
 * menu's visibility event arrives.
 */
#include "menus/SettingsPanel.h"

#include <string>

#include "bubble/ShotManager.h"
#include "engine/core/GameObject.h"
#include "engine/storage/StoredSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "menus/InSceneMenu.h"
#include "menus/LanguageButtonSpawner.h"
#include "menus/PanelParts.h"
#include "menus/PrivacyPolicyButton.h"
#include "menus/SaveFileButton.h"
#include "platform/Audio.h"
#include "platform/HapticsManager.h"
#include "play/LevelProgress.h"
#include "play/ProgressLoaderSaver.h"
#include "play/SettingsKeys.h"
#include "play/TimerManager.h"

using namespace engine;
using namespace engine::ui;

// --- Behaviour --------------------------------------------------------------------------------

void SettingsPanel::Awake() {
  // Controls are optional: a missing one simply gets no subscription. The list holds the
  // subscriptions until OnDestroy, so they outlast a mere disabling of the panel.
  if (Slider* s = musicSlider.Get())
    _subscriptions.emplace_back(s->onValueChanged, [this](float v) { HandleMusicSlider(v); });
  if (Slider* s = effectsSlider.Get())
    _subscriptions.emplace_back(s->onValueChanged, [this](float v) { HandleEffectsSlider(v); });
  if (Button* b = musicButton.Get()) _subscriptions.emplace_back(b->onClick, [this] { HandleMusicButton(); });
  if (Button* b = effectsButton.Get()) _subscriptions.emplace_back(b->onClick, [this] { HandleEffectsButton(); });
  if (Toggle* t = invertToggle.Get())
    _subscriptions.emplace_back(t->onValueChanged, [this](bool on) { HandleInvertToggle(on); });
  if (Toggle* t = hapticToggle.Get())
    _subscriptions.emplace_back(t->onValueChanged, [this](bool on) { HandleHapticToggle(on); });
  if (Toggle* t = timerToggle.Get())
    _subscriptions.emplace_back(t->onValueChanged, [this](bool on) { HandleTimerToggle(on); });
  // The menu stays loaded under a level: what the pause changed meanwhile must show on its page.
  _subscriptions.emplace_back(InSceneMenu::OnSetVisible, [this] {
    // A hidden panel still hears the event but can skip it, since OnEnable reads the values again
    // when it is shown.
    if (isActiveAndEnabled()) ShowStoredValues();
  });
}

void SettingsPanel::OnDestroy() { _subscriptions.clear(); }

void SettingsPanel::OnEnable() {
  ShowStoredValues();
  // Build assigns neither the play nor the back button, so a panel may lack both and then skips
  // these steps.
  if (Button* play = playButton.Get())
    if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(&play->gameObject());
  // There is a way back only once the level given by LevelInfo(1, 0) has been completed.
  if (Button* back = backButton.Get())
    back->SetInteractable(ProgressLoaderSaver::GetLevelProgress(LevelInfo(1, 0))->levelStats.isCompleted);
}

void SettingsPanel::ShowStoredValues() {
  // The stored values, shown without counting as changes.
  if (Slider* s = musicSlider.Get()) {
    s->SetInteractable(true);
    // An ordinary SetValue would run the slider's handler, which would write the value back to
    // storage and send it to the audio.
    s->SetValueWithoutNotify(StoredSettings::GetFloat(SettingsKeys::MUSIC, DEFAULT_VOLUME));
  }
  if (Slider* s = effectsSlider.Get()) {
    s->SetInteractable(true);
    s->SetValueWithoutNotify(StoredSettings::GetFloat(SettingsKeys::EFFECTS, DEFAULT_VOLUME));
  }
  // Only a stored 1 shows as on; any other number reads as off.
  if (Toggle* t = invertToggle.Get())
    t->SetIsOnWithoutNotify(StoredSettings::GetInt(SettingsKeys::INVERT, SettingsKeys::INVERT_DEFAULT_TOGGLE) == 1);
  if (Toggle* t = hapticToggle.Get())
    t->SetIsOnWithoutNotify(StoredSettings::GetInt(SettingsKeys::HAPTICS, SettingsKeys::HAPTICS_DEFAULT) == 1);
  if (Toggle* t = timerToggle.Get())
    t->SetIsOnWithoutNotify(StoredSettings::GetInt(SettingsKeys::TIMER, SettingsKeys::TIMER_DEFAULT) == 1);
  // The silent setters above bypass the handlers that otherwise refresh the icons.
  ShowMuteIcons();
}

// Reached by dragging and by the mute button alike, so storage, sound and icon follow the slider
// whichever way it moved.
void SettingsPanel::HandleMusicSlider(float value) {
  StoredSettings::SetFloat(SettingsKeys::MUSIC, value);
  Audio::Rtpc(MUSIC_RTPC, value);
  ShowMuteIcons();
}

void SettingsPanel::HandleEffectsSlider(float value) {
  StoredSettings::SetFloat(SettingsKeys::EFFECTS, value);
  Audio::Rtpc(EFFECTS_RTPC, value);
  ShowMuteIcons();
}

// The slider itself is the mute state: above zero means sounding. A press at 0.6 saves 0.6 and
// sets 0; the next press sets 0.6 again. The saved value is passed by reference so that music and
// effects each keep their own.
void SettingsPanel::Mute(Slider* slider, float& saved) {
  if (!slider) return;
  if (slider->value() > 0) {
    saved = slider->value();
    // This setter notifies, so the slider's handler stores the zero and silences the sound;
    // nothing more is needed here.
    slider->SetValue(0);
  } else {
    slider->SetValue(saved);
  }
}

void SettingsPanel::HandleMusicButton() { Mute(musicSlider.Get(), _savedMusicValue); }
void SettingsPanel::HandleEffectsButton() { Mute(effectsSlider.Get(), _savedEffectsValue); }

void SettingsPanel::ShowMuteIcons() {
  auto show = [](ui::Image* icon, Slider* slider) {
    // Any value above zero shows the sounding speaker, however quiet it is.
    if (icon && slider) icon->sprite = PanelParts::Art(slider->value() > 0 ? "speaker_on" : "speaker_off");
  };
  show(musicIcon.Get(), musicSlider.Get());
  show(effectsIcon.Get(), effectsSlider.Get());
}

// The click sound belongs to the handler, not to SetInvert, so a direct call of the setter stays
// silent. The haptics toggle is split the same way.
void SettingsPanel::HandleInvertToggle(bool on) {
  Audio::Event("ui_bird");
  SetInvert(on);
}

void SettingsPanel::HandleHapticToggle(bool on) {
  Audio::Event("ui_bird");
  SetHaptics(on);
}

void SettingsPanel::HandleTimerToggle(bool on) {
  Audio::Event("ui_bird");
  // Unlike the other two toggles, nothing is stored here: the value goes to TimerManager alone.
  TimerManager::SetEnabled(on);
}

void SettingsPanel::SetInvert(bool on) {
  StoredSettings::SetInt(SettingsKeys::INVERT, on ? 1 : 0);
  // Without a shot manager only the stored value changes; with one the new aim applies at once.
  if (ShotManager::instance) ShotManager::instance->invert = on ? 1 : 0;
}

void SettingsPanel::SetHaptics(bool on) {
  StoredSettings::SetInt(SettingsKeys::HAPTICS, on ? 1 : 0);
  if (HapticsManager* h = HapticsManager::instance) {
    h->enableHaptics = on ? 1 : 0;
    // A sample pulse confirms switching on. It comes after enableHaptics is set, so the manager
    // already has the new value when asked for it.
    if (on) h->Haptic(MyHapticTypes::Selection);
  }
}

void SettingsPanel::ResetProgress() { ProgressLoaderSaver::ResetProgress(); }
void SettingsPanel::UnlockAll() { ProgressLoaderSaver::UnlockAll(); }

// --- Builder ----------------------------------------------------------------------------------

namespace {

// Sizes and gaps of the rows below, in the panel's units. Build adds them up to place the rows, so
// changing one shifts what follows it, and HEIGHT has to stay in keeping with the sum.
constexpr float ROW = 120;
constexpr float LABEL_SIZE = 46;
constexpr float CAPTION_SIZE = 40;
constexpr float GAP = 26;
constexpr Vector2 MUTE_SIZE{110, 100};
constexpr Vector2 TOGGLE_SIZE{SettingsPanel::WIDTH, 96};
constexpr Vector2 SLOT_SIZE{250, 130};
// Measured from centre to centre: with slots 250 wide this leaves 40 between neighbours.
constexpr float SLOT_SPACING = 290;
constexpr float CURRENT_TICK = 56;
constexpr Vector2 PRIVACY_SIZE{520, 96};
constexpr Color CAPTION = Color::FromRGB(0x7A8299);
constexpr Color TOGGLE_RIM = Color::FromRGB(0x6B6F96);
constexpr float TOGGLE_RIM_WIDTH = 6;

// Rows hang from the top of the panel's rectangle; y is the row's centre below that top.
RectTransform* Row(RectTransform* parent, const std::string& name, float y, float height) {
  RectTransform* rt = RectTransform::Create(name + " row", parent);
  // Anchored to the parent's top edge, so a change of the panel's height leaves the distances from
  // the top alone. Upwards is positive, hence the minus on y below.
  rt->SetAnchors({0.5f, 1}, {0.5f, 1});
  rt->SetSizeDelta({SettingsPanel::WIDTH, height});
  rt->SetAnchoredPosition({0, -y});
  return rt;
}

Text* Caption(RectTransform* parent, const std::string& term, float y) {
  // Build counts half of this height as a literal 30 above and below a caption, so the two must
  // change together.
  RectTransform* row = Row(parent, term, y, 60);
  Text* t = PanelParts::Label(&row->transform(), term, CAPTION_SIZE, CAPTION, true);
  t->rectTransform()->Stretch();
  t->alignH = TextAlignH::left;
  return t;
}

// Carries the parts of a finished volume row back to Build, which hands them to the panel. The
// objects belong to the scene, not to this struct.
struct VolumeRow {
  Slider* slider;
  Button* mute;
  ui::Image* icon;
};

VolumeRow Volume(RectTransform* parent, const std::string& term, float y) {
  RectTransform* row = Row(parent, term, y, ROW);
  Text* label = PanelParts::Label(&row->transform(), term, LABEL_SIZE, DefaultControls::INK, true);
  RectTransform* lr = label->rectTransform();
  // Pinned to the row's left edge and stretched over its height: with these anchors the width is
  // 230 and the 0 means as tall as the row.
  lr->SetAnchors({0, 0}, {0, 1});
  lr->SetPivot({0, 0.5f});
  lr->SetSizeDelta({230, 0});
  label->alignH = TextAlignH::left;
  // Translations differ in length, so the text may shrink from 46 down to 24 to fit the 230 units.
  label->bestFit = true;
  label->maxFontSize = LABEL_SIZE;
  label->minFontSize = 24;

  Slider* slider = DefaultControls::CreateSlider(&row->transform(), {480, 90});
  slider->gameObject().SetName(term + " slider");
  slider->rectTransform()->SetAnchoredPosition({30, 0});
  // Not whole numbers: a stick or the arrow keys step a tenth of the way at a time.

  Button* mute = DefaultControls::CreateButton(&row->transform(), "", MUTE_SIZE);
  mute->gameObject().SetName(term + " mute");
  RectTransform* mr = mute->rectTransform();
  // Anchor and pivot are both on the right, so the button ends flush with the row whatever its
  // width.
  mr->SetAnchors({1, 0.5f}, {1, 0.5f});
  mr->SetPivot({1, 0.5f});
  mr->SetAnchoredPosition({0, 0});
  // Only a starting picture: ShowMuteIcons replaces it once the slider has its stored value.
  ui::Image* icon = PanelParts::Icon(&mute->transform(), "speaker_on", {70, 70});
  return {slider, mute, icon};
}

Toggle* Switch(RectTransform* parent, const std::string& term, float y) {
  RectTransform* row = Row(parent, term, y, TOGGLE_SIZE.y);
  Toggle* t = DefaultControls::CreateToggle(&row->transform(), "", TOGGLE_SIZE);
  t->gameObject().SetName(term);
  // The toggle is created with an empty label, which is tied to the term here so that its text
  // comes from the localization.
  PanelParts::Localize(t->gameObject().GetComponentInChildren<Text>(true), term);
  // A white box in a dark rim: it reads, ticked or not, on the pause's cream panel and on the
  // menu's pale sky alike.
  if (Transform* box = t->transform().Find("Background")) {
    auto* rim = box->gameObject().GetComponent<ui::Image>();
    rim->SetColor(TOGGLE_RIM);
    // The background image itself becomes the dark rim, and this smaller child paints the white
    // over it, leaving 6 units of rim visible on each side.
    RectTransform* inside = RectTransform::Create("Inside", box);
    inside->Stretch({TOGGLE_RIM_WIDTH, TOGGLE_RIM_WIDTH}, {TOGGLE_RIM_WIDTH, TOGGLE_RIM_WIDTH});
    // First among the siblings means drawn first, so the tick in the same box stays visible over
    // the white.
    inside->transform().SetAsFirstSibling();
    auto* fill = inside->gameObject().AddComponent<ui::Image>();
    // Sharing the rim's sprite gives the fill the same rounded corners.
    fill->sprite = rim->sprite;
    fill->type = ImageType::sliced;
    fill->raycastTarget = false;
    fill->SetColor(Color::white());
  }
  return t;
}

void Slots(RectTransform* parent, float y) {
  RectTransform* row = Row(parent, "Save slots", y, SLOT_SIZE.y);
  for (int i = 0; i < ProgressLoaderSaver::SAVE_FILE_COUNT; ++i) {
    Button* b = DefaultControls::CreateButton(&row->transform(), std::to_string(i + 1), SLOT_SIZE);
    b->gameObject().SetName("Save slot " + std::to_string(i + 1));
    // Subtracting 1 centres a row of three: slots 0, 1 and 2 land at -290, 0 and 290. Another slot
    // count would need another offset.
    b->rectTransform()->SetAnchoredPosition({(static_cast<float>(i) - 1) * SLOT_SPACING, 0});
    // The ring that shows the active slot, behind the face.
    RectTransform* ring = RectTransform::Create("Selected", &b->transform());
    // Negative insets reach outside the button, so the ring still shows around the face although
    // it is drawn beneath it.
    ring->Stretch({-12, -24}, {-12, -12});
    ring->transform().SetAsFirstSibling();
    ui::Image* ringImage = ring->gameObject().AddComponent<ui::Image>();
    ringImage->sprite = DefaultControls::RoundedSprite(60);
    ringImage->type = ImageType::sliced;
    ringImage->raycastTarget = false;
    // As large as the slot and a child of it, so it covers the slot's face while it is shown.
    Button* clear = PanelParts::TextButton(&b->transform(), "Settings/ClearSlot", SLOT_SIZE);
    clear->gameObject().SetName("Clear");
    // The button's two coloured parts are found by name; a part that is not there keeps its
    // absence without harm to the rest.
    if (Transform* face = clear->transform().Find("Face"))
      face->gameObject().GetComponent<ui::Image>()->SetColor(SaveFileButton::CLEAR_COLOR);
    if (Transform* lip = clear->transform().Find("Lip"))
      lip->gameObject().GetComponent<ui::Image>()->SetColor(Color::FromRGB(0xA4262F));

    // A tick on the current slot's corner, over the face.
    ui::Image* tick = PanelParts::Icon(&b->transform(), "current_slot", {CURRENT_TICK, CURRENT_TICK});
    tick->rectTransform()->SetAnchors({1, 1}, {1, 1});
    tick->rectTransform()->SetAnchoredPosition({-10, -6});
    // Hidden at first; the slot component receives it as currentBadge.
    tick->gameObject().SetActive(false);
    // Switched off while the component is added and filled in, so that its start-up code does not
    // run before the fields below are set. Switching it on again at the end of the loop lets it
    // start with them in place.
    b->gameObject().SetActive(false);
    auto* slot = b->gameObject().AddComponent<SaveFileButton>();
    slot->button = b;
    // Counted from 0, while the name and the label on the button count from 1.
    slot->saveFile = i;
    slot->selectedImage = ringImage;
    slot->clearButton = clear;
    slot->currentBadge = &tick->gameObject();
    b->gameObject().SetActive(true);
  }
}

}  // namespace

SettingsPanel* SettingsPanel::Build(RectTransform* parent) {
  // Created inactive: adding the panel component must not run Awake while its control references
  // are still empty.
  RectTransform* root = RectTransform::Create("SettingsPanel", parent, false);
  // Anchor and pivot both sit at the top middle, so the panel hangs from its parent's top edge and
  // grows downwards.
  root->SetAnchors({0.5f, 1}, {0.5f, 1});
  root->SetPivot({0.5f, 1});
  root->SetSizeDelta({WIDTH, HEIGHT});
  root->SetAnchoredPosition({0, 0});
  auto* panel = root->gameObject().AddComponent<SettingsPanel>();

  // y is the centre of the row being placed. A step adds half the last row, a gap and half the
  // next: music lies at 60, effects at 60 + 120 + 13 = 193, the first switch at 193 + 60 + 26 + 48
  // = 327. A new row has to keep this pattern or it overlaps its neighbours.
  float y = ROW / 2;
  VolumeRow music = Volume(root, "Settings/Music", y);
  y += ROW + GAP / 2;
  VolumeRow effects = Volume(root, "Settings/Effects", y);
  y += ROW / 2 + GAP + TOGGLE_SIZE.y / 2;
  Toggle* invert = Switch(root, "Settings/InvertAim", y);
  y += TOGGLE_SIZE.y + GAP / 2;
  Toggle* haptics = Switch(root, "Settings/Haptics", y);
  y += TOGGLE_SIZE.y + GAP / 2;
  Toggle* timer = Switch(root, "Settings/Timers", y);
  // From here the 30 is half a caption's height; the caption lands at 545 + 48 + 26 + 30 = 649.
  y += TOGGLE_SIZE.y / 2 + GAP + 30;
  Caption(root, "Settings/SaveSlots", y);
  y += 30 + GAP + SLOT_SIZE.y / 2;
  Slots(root, y);
  // One and a half gaps set the next group apart from the slots.
  y += SLOT_SIZE.y / 2 + GAP * 1.5f + 30;
  Caption(root, "Settings/Language", y);
  y += 30 + GAP + LanguageButtonSpawner::BUTTON_HEIGHT / 2;
  RectTransform* languages = Row(root, "Languages", y, LanguageButtonSpawner::BUTTON_HEIGHT);
  // The row is left empty here and the panel keeps no reference to it; its content is up to the
  // spawner.
  languages->gameObject().AddComponent<LanguageButtonSpawner>();
  y += LanguageButtonSpawner::BUTTON_HEIGHT / 2 + GAP * 1.5f + PRIVACY_SIZE.y / 2;

  RectTransform* privacyRow = Row(root, "Privacy", y, PRIVACY_SIZE.y);
  Button* privacy = PanelParts::TextButton(&privacyRow->transform(), "Settings/Privacy", PRIVACY_SIZE);
  if (Transform* face = privacy->transform().Find("Face"))
    face->gameObject().GetComponent<ui::Image>()->SetColor(Color::FromRGB(0x7A8299));
  if (Transform* lip = privacy->transform().Find("Lip")) lip->gameObject().GetComponent<ui::Image>()->SetColor(Color::FromRGB(0x5B6483));
  // Reaches 8 units beyond the button and, being added last, is drawn over it. It takes no pointer
  // hits, so the button below still gets the click.
  RectTransform* flash = RectTransform::Create("Flash", &privacy->transform());
  flash->Stretch({-8, -8}, {-8, -8});
  ui::Image* flashImage = flash->gameObject().AddComponent<ui::Image>();
  flashImage->sprite = DefaultControls::RoundedSprite(50);
  flashImage->type = ImageType::sliced;
  flashImage->raycastTarget = false;
  // Off while the component gets its two references, as with the save slots.
  privacy->gameObject().SetActive(false);
  auto* privacyButton = privacy->gameObject().AddComponent<PrivacyPolicyButton>();
  privacyButton->_image = flashImage;
  privacyButton->_button = privacy;
  privacy->gameObject().SetActive(true);

  // These must be in place before the root is activated: Awake subscribes only to controls it
  // finds, and a reference set later would show values but never react.
  panel->musicSlider = music.slider;
  panel->effectsSlider = effects.slider;
  panel->musicButton = music.mute;
  panel->effectsButton = effects.mute;
  panel->musicIcon = music.icon;
  panel->effectsIcon = effects.icon;
  panel->invertToggle = invert;
  panel->hapticToggle = haptics;
  panel->timerToggle = timer;
  // Starts the panel: Awake subscribes and OnEnable fills the controls from storage, so the caller
  // receives a page that already shows the stored settings.
  root->gameObject().SetActive(true);
  return panel;
}
