#pragma once
// CFactureDoc: the document of a document window: one sales or purchase
// document held twice, as stored (its logical lock held while the window
// is open) and as the working copy on temporary files that every page of
// the window reads and writes. Only validation writes the stored document.
// A user without the modify right of the type reads the document and
// never makes it modified.
//
// Hints of UpdateAllViews: 0 due dates regenerated, 1 identity, party or
// header changed, 2 payment totals, 4 currency, 7 new document started by
// validate-and-new, 8 lines to redraw, 14 lines repriced, a footer
// control + 2 a footer value changed.
#include <QObject>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/Chaine.h"
#include "business/company/CDevises.h"
#include "business/documents/CPiece.h"
#include "business/documents/CPieceTxt.h"
#include "management/editor/CFacturePage.h"
#include "management/editor/PieceIdentite.h"
#include "ui/GDocument.h"

class CPieceMultiDocTemplate;
class QWidget;

class CFactureDoc : public GDocument {
 public:
  // Messages posted to the pages.
  enum { WM_VALIDATION_CHANGED = 2328, WM_TOTALS_CHANGED = 2334, WM_REFRESH_DUE_DATES = 2383 };
  // The user rights of creating and modifying documents, by type; 0 for a
  // type without one.
  static int GetDroitModif(uint8_t type);

  explicit CFactureDoc(CPieceMultiDocTemplate* owner = nullptr);
  ~CFactureDoc() override;
  CFactureDoc(const CFactureDoc&) = delete;
  CFactureDoc& operator=(const CFactureDoc&) = delete;

  // A new document of the window's type (the first time the preset type of
  // the application): not stored, not validable, not modified.
  bool OnNewDocument();
  // Reads the stored document of `identite` and makes its working copy.
  // False when it is missing, already open in another window (that window
  // is activated) or a batch operation on its type forbids the work. The
  // caller holds the document's lock.
  bool OnOpenDocument(const PieceIdentite& identite);
  // Releases the lock and the working copy's rows.
  void OnCloseDocument() override;

  // The title, rebuilt from the document.
  void SetTitle();
  Chaine GetTitle() const override { return m_title; }
  bool IsModified() const override { return m_modified; }
  // Nothing changes without the modify right.
  void SetModifiedFlag(bool modified = true);
  // Whether the window may close: true when nothing is to be saved, or the
  // save routine saved (or dropped) the changes.
  bool SaveModified();
  bool DoSave() override;
  // The save routine of validation; none: a modified document keeps its
  // window.
  void SetSaveRoutine(std::function<bool(CFactureDoc&)> save) { m_save = std::move(save); }

  void InitDroitModif();
  bool HasDroitModif() const { return m_droitModif != 0; }
  bool IsStored() const { return m_stored; }
  // The stored document's lock was taken by the opener: released at close.
  void SetVerrouille(bool locked) { m_locked = locked; }
  bool IsVerrouille() const { return m_locked; }
  bool IsValidable() const { return m_validable; }
  void SetValidable(bool validable) { m_validable = validable; }
  const Chaine& GetCaption() const { return m_caption; }
  // The identity of the working copy's header.
  PieceIdentite GetIdentite() const;
  bool IsPieceOuverte(const PieceIdentite& identite) const;
  uint8_t GetTypeNouvellePiece() const { return m_typeNouvellePiece; }
  const PieceIdentite& GetNumeroDemande() const { return m_numeroDemande; }

  CPiece& GetPiece() { return m_piece; }
  CPiece& GetCopie() { return *m_copie; }
  CPieceTxt& GetTexte() { return m_texte; }
  CDevises& GetDevise() { return m_devise; }

  // Pages.
  void AddView(CFacturePage* view);
  void RemoveView(CFacturePage* view);
  const std::vector<CFacturePage*>& GetViews() const { return m_views; }
  template <class View>
  View* FindView() const {
    for (CFacturePage* view : m_views)
      if (auto* found = dynamic_cast<View*>(view)) return found;
    return nullptr;
  }
  void UpdateAllViews(CFacturePage* sender, long hint);
  // Each page commits the grid cell being edited.
  void SaveGridEdits();
  // Posts `message` to every page of class `View`.
  template <class View>
  void PostToViews(int message) {
    for (CFacturePage* view : m_views)
      if (dynamic_cast<View*>(view)) PostMessage(view->GetWidget(), message);
  }
  // Tab 0 of every tabbed view of the document.
  void SelectFirstTab();
  // The window showing the document; null before it exists.
  QWidget* GetFrame() const { return m_frame; }
  void SetFrame(QWidget* frame) { m_frame = frame; }

 private:
  static void PostMessage(QWidget* view, int message);
  void InitNouvellePiece();
  // A document not validated that moves stock, dated before the last
  // inventory: a warning when one of its article lines is dated before the
  // last inventory of its depot. The open goes on.
  void AvertirInventaire();
  void PrendreInstantane();
  // Positions the currency table on the header's currency; false when the
  // table lacks it.
  bool PositionnerDevise();
  void PrendreDeviseSociete();

  CPieceMultiDocTemplate* m_owner;
  CPiece m_piece;
  std::unique_ptr<CPieceTemp> m_copie;
  CPieceTxt m_texte;
  CDevises m_devise;
  Chaine m_caption;
  Chaine m_title;
  bool m_modified = false;
  bool m_stored = false;
  bool m_validable = false;
  bool m_locked = false;
  uint8_t m_droitModif = 1;
  uint8_t m_typeNouvellePiece = 0;
  PieceIdentite m_numeroDemande;
  PieceIdentite m_numeroEfface;
  std::vector<uint8_t> m_instantane;
  EDate m_dateLivraisonCreation, m_dateLivraisonConfirmee;
  uint8_t m_fermeture = 0;
  std::function<bool(CFactureDoc&)> m_save;
  std::vector<CFacturePage*> m_views;
  QWidget* m_frame = nullptr;
};
