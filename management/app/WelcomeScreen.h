#pragma once
// WelcomeScreen: what the main window shows while no dossier is open: the
// dossiers of this workstation (the one opened last, then those of the
// dossiers folder and of its sub-folders), to open with a double click or
// "Ouvrir", and the commands that make, find or restore one.
#include <QWidget>
#include <functional>
#include <vector>

#include "base/Chaine.h"

class QListWidget;
class QPushButton;

class WelcomeScreen : public QWidget {
 public:
  // "Ouvrir" gives the chosen dossier to `open`; the command buttons give
  // their command to `command`.
  WelcomeScreen(std::function<void(const Chaine& path)> open, std::function<void(int command)> command,
                QWidget* parent = nullptr);

  // Lists the dossiers again (those of `folder`, `last` first).
  void Refresh(const Chaine& last, const Chaine& folder);
  // The dossier files listed, in order.
  std::vector<Chaine> GetDossiers() const;
  // Opens the dossier of row `row`; nothing without one.
  void OpenRow(int row);

  // The parameter files of the dossiers: `last` when it exists, then the
  // ".fenk" files of `folder` and of its sub-folders (one level), by name;
  // each once, at most kMaxDossiers.
  static std::vector<Chaine> FindDossiers(const Chaine& last, const Chaine& folder);
  static constexpr size_t kMaxDossiers = 500;

  // Commands of the buttons.
  enum { kCommandNew = 57600, kCommandBrowse = 57601, kCommandRestore = 6198 };

 private:
  std::function<void(const Chaine& path)> m_open;
  QListWidget* m_list;
  QPushButton* m_openButton;
};
