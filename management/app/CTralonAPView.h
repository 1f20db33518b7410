#pragma once
// CTralonAPView: the report preview window. While it is active the main
// frame's status bar carries its page and zoom panes. The preview of the
// accounting transfer can run the transfer that was previewed; a preview
// closed without running it discards the pending transfer, so that it
// cannot run later.
#include <map>

#include "base/Chaine.h"
#include "ui/GDocument.h"
#include "ui/GView.h"

class CTralonApp;
class QAction;
class QToolBar;

// The document of a preview: the report as the print engine composed it.
class CompositeDoc : public GDocument {
 public:
  explicit CompositeDoc(const Chaine& name) : m_name(name) {}
  Chaine GetTitle() const override { return m_name; }
  bool IsModified() const override { return false; }
  bool DoSave() override { return true; }

 private:
  Chaine m_name;
};

class CTralonAPView : public GView {
 public:
  enum {
    ID_FILE_PRINT = 57607,
    ID_PREVIEW_CHECKED = 2300,
    ID_TRANSFERT_COMPTA = 20808,
    ID_PANE_PAGE = 15512,
    ID_PANE_ZOOM = 15513,
  };
  // The name of the accounting transfer's preview.
  enum { IDS_TRANSFER_PREVIEW = 5782 };

  CTralonAPView(CTralonApp& app, const Chaine& documentName, QWidget* parent = nullptr);
  ~CTralonAPView() override;

  void OnActivateView(bool activate) override;
  void OnUpdateCommands(bool fromTaskPanel) override;

  bool IsTransferReady() const { return m_transferReady; }
  QAction* FindCommand(int id) const;

 private:
  CTralonApp& m_app;
  Chaine m_documentName;
  bool m_transferReady = false;
  bool m_active = false;
  QToolBar* m_toolBar = nullptr;
  std::map<int, QAction*> m_commands;
};
