#pragma once
// GTaskPanelManager: the task panel of the main window: its groups (pages
// of a QToolBox) hold tool buttons whose actions carry their command id.
// It sets the commands' icons (a command may show another command's icon,
// or an icon resource), hides commands, expands or collapses groups, and
// saves and restores which groups are expanded under "TaskPanelv13" of the
// program's settings.
#include <QIcon>
#include <functional>
#include <map>
#include <set>

#include "base/Chaine.h"

class QToolBox;
class QToolButton;

class GTaskPanelManager {
 public:
  static constexpr const char* kStateKey = "TaskPanelv13";

  // Where a command's icon comes from: another command's icon (alias) or
  // an icon resource.
  struct IconEntry {
    bool resource = false;
    int id = 0;
    bool operator==(const IconEntry&) const = default;
  };

  explicit GTaskPanelManager(QToolBox* panel);

  // The icons of commands and of resources, as the application has them.
  std::function<QIcon(int command)> commandIcon;
  std::function<QIcon(int resource)> resourceIcon;
  // Whether the online report publication is active.
  std::function<bool()> onlinePublishingActive;

  // Sets up the panel: the first groups collapsed on a first start, the
  // icons, the hidden commands.
  void InitCommands();

  void SetCmdIconAlias(int command, int iconCommand);
  void SetCmdIcon(int command, int resource);
  // The entry set for `command`; null when none.
  const IconEntry* GetIconEntry(int command) const;
  // The last step of the chain of aliases from `command`: the command
  // whose own icon it shows, or the resource.
  IconEntry ResolveIcon(int command) const;

  void HideCmd(int command);
  bool IsCmdHidden(int command) const;
  // Expands or collapses the group holding `command`; false when none does.
  bool ExpandGroupByCmd(int command, bool expand);
  bool IsGroupExpanded(int page) const;
  void SetLockRedraw(bool lock);

  void SaveState() const;
  // False when no state was saved.
  bool LoadState();

 private:
  QToolButton* FindButton(int command, int* page) const;
  void ApplyIcons();
  void ApplyExpanded();

  QToolBox* m_panel;
  std::map<int, IconEntry> m_icons;
  std::set<int> m_collapsed;  // pages
  std::set<int> m_hidden;
};
