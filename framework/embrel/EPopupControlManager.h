#pragma once
// EPopupControlManager: the application's popup kinds, each registered by
// name with what makes its popup, and the popups shown: at the bottom right
// of the screen, above the task bar (the screen's available area), each new
// one above those already shown. User-interface thread; a worker hands its
// popups over by a queued call.
#include <QPointer>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/Chaine.h"
#include "framework/embrel/EPopupControl.h"

class EPopupControlManager {
 public:
  using Factory = std::function<EPopupControl*()>;

  EPopupControlManager() = default;
  ~EPopupControlManager();
  EPopupControlManager(const EPopupControlManager&) = delete;
  EPopupControlManager& operator=(const EPopupControlManager&) = delete;

  // Registers the kind `name` (in place of one of that name); `single`:
  // while a popup of the kind shows, showing the kind again does nothing.
  void AddPopupType(const Chaine& name, Factory factory, bool single);
  // Shows a new popup of kind `name`; the popup, null when the kind is not
  // registered or is single and already shown.
  EPopupControl* ShowPopup(const Chaine& name);
  // The popup of kind `name` that shows last; null when none does.
  EPopupControl* GetPopup(const Chaine& name) const;
  // Closes every popup shown.
  void CloseAll();

 private:
  struct Type {
    Factory factory;
    bool single = true;
  };
  struct Shown {
    std::string kind;
    QPointer<EPopupControl> popup;
  };
  void Prune();

  std::map<std::string, Type> m_types;
  std::vector<Shown> m_shown;  // in the order they were shown
};
