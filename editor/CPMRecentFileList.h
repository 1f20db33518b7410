#pragma once
// CPMRecentFileList: the templates opened last, most recent first, kept in
// the program's settings (section "Recent File List", values "File1" to
// "File4") and shown in the "Fichier" menu by their template's family and
// name. Entries are canonical paths. User-interface thread.
#include <functional>
#include <vector>

#include <QAction>
#include <QList>
#include <QPointer>

#include "base/Chaine.h"

class QMenu;

class CPMRecentFileList {
 public:
  static constexpr int kSize = 4;
  // The command of the first entry; entry i has kFirstCommand + i.
  static constexpr int kFirstCommand = 57616;
  static constexpr const char* kSection = "Recent File List";
  static constexpr const char* kEntryFormat = "File%d";

  CPMRecentFileList();
  virtual ~CPMRecentFileList();
  CPMRecentFileList(const CPMRecentFileList&) = delete;
  CPMRecentFileList& operator=(const CPMRecentFileList&) = delete;

  // Reads the entries from the settings; WriteList writes them (an empty
  // entry removes its value).
  void ReadList();
  void WriteList() const;
  // `path` first, once; the oldest entry goes when the list is full.
  void Add(const Chaine& path);
  void Remove(int index);

  int GetSize() const { return kSize; }
  // Entry `index`; empty when there is none.
  const Chaine& operator[](int index) const { return m_entries[index]; }

  // The name entry `index` is shown by: its template's family, " : " and
  // name. False when the entry is empty or its file does not open as a
  // template.
  virtual bool GetDisplayName(Chaine& name, int index) const;
  // Shows the entries in `menu` in place of `placeholder` ("Fichier
  // récent"): one item each, "&<n> " and the display name with its "&"
  // doubled (an entry whose template does not open with an empty name);
  // choosing one calls `open` with its index. Without entries the
  // placeholder shows, disabled.
  virtual void UpdateMenu(QMenu* menu, QAction* placeholder, const std::function<void(int index)>& open);

 private:
  void RemoveItems();

  std::vector<Chaine> m_entries;
  // The items shown, owned by their menu.
  QList<QPointer<QAction>> m_items;
};
