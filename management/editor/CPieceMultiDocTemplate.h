#pragma once
// CPieceMultiDocTemplate: the template of the document windows. It opens a
// stored document by its identity, or starts a new one, each in a window
// of its own: one window per document. Opening takes the document's
// logical lock first; the window holds it until it closes.
#include <QPointer>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "management/editor/PieceIdentite.h"
#include "ui/GDocTemplate.h"
#include "ui/views/EDocumentWindows.h"

class CFactureDoc;
class CFactureMDIChildWnd;
class QWidget;

class CPieceMultiDocTemplate : public GDocTemplate {
 public:
  enum { IDR_FACTURE = 4593 };
  enum { kDroitRefuse = 5805 };

  CPieceMultiDocTemplate();
  ~CPieceMultiDocTemplate() override;

  // The window showing `identite` comes to the front; else the document is
  // locked and opened. Null when it is missing, locked elsewhere or
  // cannot open (its lock then released).
  CFactureDoc* OpenPiece(const PieceIdentite& identite, bool visible = true);
  // Opens `identite` (its lock held by the caller's document) or, when
  // null, a new document of the application's preset type, after the type
  // choice the application asked for. Null when refused or failed.
  CFactureDoc* OpenDocumentFile(const PieceIdentite* identite, bool visible = true,
                                std::unique_ptr<CFactureDoc> document = nullptr);

  // Activates the window of another document showing `identite`; false
  // when none does.
  bool ActivateOpen(const PieceIdentite& identite, const CFactureDoc* except);
  CFactureMDIChildWnd* GetFrame(const CFactureDoc* document) const;
  const std::vector<std::unique_ptr<CFactureDoc>>& GetDocuments() const { return m_fenetres.Documents(); }
  QWidget* GetParentWindow() const;
  void OnTitleChanged(CFactureDoc* document);

  // The window of `document` asks to close: true when it may (saved or
  // nothing to save); the document is then closed and released.
  bool CanCloseFrame(CFactureDoc* document);
  void OnFrameDestroyed(CFactureDoc* document);

  // The document lists open beside the windows: each is told of every
  // document saved (its stored header and record position) while `liste`
  // lives, and shows it.
  using ApresEnregistrement = std::function<void(const uint8_t* entete, long position)>;
  void AjouterListe(QObject* liste, ApresEnregistrement apres);
  void OnPieceEnregistree(const uint8_t* entete, long position);

  bool SaveAllModified() override;
  void CloseAllDocuments(bool endSession) override;
  int GetDocumentCount() const override { return static_cast<int>(m_fenetres.Documents().size()); }

 private:
  // The type of the new document; 0 when the choice was refused.
  uint8_t ChoisirTypeNouvellePiece();

  EDocumentWindows<CFactureDoc, CFactureMDIChildWnd> m_fenetres;
  std::vector<std::pair<QPointer<QObject>, ApresEnregistrement>> m_listes;
};
