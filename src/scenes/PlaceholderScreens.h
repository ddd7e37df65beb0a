#pragma once
#include <string>
#include <vector>

namespace engine {
class Scene;
}
class PlaceholderScene;
struct SceneSO;

// Stand-ins for the screens still to be made (the editor's): a title, what the screen will
// be, and the buttons that walk the scene tree
// from there. Screens over the level dim it and sit on a panel. Titles and labels are
// localization terms.
class PlaceholderScreens {
 public:
  struct Link {
    std::string name;  // the button's object
    std::string term;  // its label
    const SceneSO* gotoScene = nullptr;
    bool doTransition = true;
  };
  struct Screen {
    std::string title;
    std::string subtitle;
    std::vector<Link> links;
    bool hasBackButton = true;
    bool backWithTransition = true;
    bool overScene = false;  // dims the scene underneath instead of covering it
    std::string backTerm = "Menu/Back";
    const SceneSO* backTo = nullptr;  // where Back goes; one level up when unset
  };

  // Builds the screen into the scene being built; the controller is on the first root object.
  static PlaceholderScene* Build(const Screen& screen);

};
