#pragma once
// CTralonAPView: the report preview window: the pages of a report, which
// it prints or writes as a PDF. While it is active the main
// frame's status bar carries its page and zoom panes. The preview of the
// accounting transfer can run the transfer that was previewed; a preview
// closed without running it discards the pending transfer, so that it
// cannot run later.
#include <map>

#include "base/Chaine.h"
#include "framework/plandor/CApView.h"
#include "framework/plandor/CompositeDoc.h"

class CTralonApp;
class QAction;

class CTralonAPView : public CApView {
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
  // The preview of `document`'s pages.
  CTralonAPView(CTralonApp& app, CompositeDoc& document, QWidget* parent = nullptr);
  ~CTralonAPView() override;

  void OnActivateView(bool activate) override;
  void OnUpdateCommands(bool fromTaskPanel) override;

  bool IsTransferReady() const { return m_transferReady; }

 protected:
  void OnPagesChanged() override { OnUpdateCommands(false); }

 public:
  QAction* FindCommand(int id) const;

 private:
  CTralonApp& m_app;
  Chaine m_documentName;
  bool m_transferReady = false;
  bool m_active = false;
  std::map<int, QAction*> m_commands;
};
