#pragma once
// CPieceStockMultiDocTemplate: the template of the stock document windows.
// It opens a stored stock document by its identity, or a new one of the
// current stock kind, after asking the kind when the menu asked for it;
// one window per document, one new document per kind, one document per
// kind and prefix. The application hands it its current kind, the ask
// flag, its main window and the commands that other kinds start.
// User-interface thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "management/editor/PieceIdentite.h"
#include "ui/GDocTemplate.h"
#include "ui/views/EDocumentWindows.h"

class CStockDoc;
class CStockMDIChildWnd;
class CTQtemp;
class QMdiArea;
class QWidget;

class CPieceStockMultiDocTemplate : public GDocTemplate {
 public:
  enum { IDR_STOCK = 4477 };
  enum : unsigned { kDroitRefuse = 5805, kDeuxiemeDepot = 6859 };
  // The chooser's buttons beyond the document types.
  enum { kInventaireTournant = 100 };
  // Rights of a new document of a kind; 0 for none.
  static int GetDroitCreation(int kind);

  CPieceStockMultiDocTemplate();
  ~CPieceStockMultiDocTemplate() override;

  // What the application hands over before an opening.
  void SetFenetres(QWidget* mainWindow, QMdiArea* area) {
    m_mainWindow = mainWindow;
    m_area = area;
  }
  uint8_t GetType() const { return m_type; }
  void SetType(uint8_t type) { m_type = type; }
  bool IsDemanderType() const { return m_demanderType; }
  void SetDemanderType(bool ask) { m_demanderType = ask; }
  // A command of the main window (6175: assembly of composed articles).
  void SetCommande(std::function<void(int command)> commande) { m_commande = std::move(commande); }
  // The inventory run, rotating or not.
  void SetInventaire(std::function<void(bool tournant)> inventaire) { m_inventaire = std::move(inventaire); }

  // Told after each document saved (the list of stock documents reads
  // them again).
  void SetApresEnregistrement(std::function<void()> apres) { m_apresEnregistrement = std::move(apres); }
  void OnPieceEnregistree() {
    if (m_apresEnregistrement) m_apresEnregistrement();
  }
  // The shortages of an assembly as the lines of the next new stock entry
  // (CStockDoc::AjouterLignesManquantes); the list is dropped by the next
  // opening, whether it took it or not.
  void SetLignesEnAttente(std::unique_ptr<CTQtemp> manques);
  bool HasLignesEnAttente() const { return m_enAttente != nullptr; }
  // The open document showing the stored document `identite`; null when
  // none does.
  CStockDoc* FindOpen(const PieceIdentite& identite) const;
  // A stored document (`identite`), or a new one of the current kind
  // (asking the kind when the ask flag is set). Null when nothing opened.
  CStockDoc* OpenDocumentFile(const PieceIdentite* identite, bool visible = true);
  // The window already showing `identite` comes to the front; false when
  // none does.
  bool ActivateOpen(const PieceIdentite& identite);

  CStockMDIChildWnd* GetFrame(const CStockDoc* document) const;
  const std::vector<std::unique_ptr<CStockDoc>>& GetDocuments() const { return m_fenetres.Documents(); }
  QWidget* GetParentWindow() const { return m_mainWindow; }
  void OnTitleChanged(CStockDoc* document);

  // The window of `document` asks to close: true when it may.
  bool CanCloseFrame(CStockDoc* document);
  void OnFrameDestroyed(CStockDoc* document);

  bool SaveAllModified() override;
  void CloseAllDocuments(bool endSession) override;
  int GetDocumentCount() const override { return static_cast<int>(m_fenetres.Documents().size()); }

 private:
  // The kind chosen in the chooser; false when nothing is to open.
  bool ChoisirType();

  QWidget* m_mainWindow = nullptr;
  QMdiArea* m_area = nullptr;
  uint8_t m_type = 13;
  bool m_demanderType = true;
  std::function<void(int)> m_commande;
  std::function<void(bool)> m_inventaire;
  std::function<void()> m_apresEnregistrement;
  EDocumentWindows<CStockDoc, CStockMDIChildWnd> m_fenetres;
  std::unique_ptr<CTQtemp> m_enAttente;
};
