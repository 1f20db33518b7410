#pragma once
// CStockDoc: the document of one stock document window (stock entry, stock
// exit, manufacturing order, transfer between depots, inventory). The
// stored document is held beside a working copy on temporary files that the
// pages edit. A new document reserves a provisional number of its kind; its
// save numbers it for good, writes its lines with their stock effects and
// its header, all in one transaction and under the document's logical
// lock, then the same window starts the next document of the kind. A
// stored entry, exit, order or transfer opens read-only; only an inventory
// not validated yet is edited and saved again (without stock effect).
// User-interface thread only.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/Chaine.h"
#include "business/documents/CPiece.h"
#include "business/documents/CPieceTxt.h"
#include "management/editor/PieceIdentite.h"
#include "framework/qt/GDocument.h"

class ArticleStockTables;
class CStatArt;
class CLockDossier;
class CPieceStockMultiDocTemplate;
class CProgressClient;
class CTQtemp;
class QWidget;

// A page of a stock document window, told of the document's changes.
class CStockPage {
 public:
  virtual ~CStockPage() = default;
  // Hint 8: a new document was started in the window.
  virtual void OnUpdate(long hint) = 0;
  // The document may be saved or not any more (message 2328); `garde` is a
  // control that keeps its state.
  virtual void OnEtat(int garde) { (void)garde; }
  // The grid commits the line being edited; false when the line was
  // refused and stays in edition.
  virtual bool ValiderLigne() { return true; }
  // Whether the page's grid holds no line (pages without grid: true).
  virtual bool IsGrilleVide() const { return true; }
};

class CStockDoc : public GDocument {
 public:
  // Inventory modes: the lines apply their effects (for an inventory:
  // validation), an inventory saved without validation, a close cancelled.
  enum { kModeAppliquer = 6, kModeGarder = 7, kModeAnnule = 2 };
  // Messages.
  enum : unsigned {
    kMsgNumeroExiste = 5571, kMsgValidationSaisie = 4817, kMsgDeSortie = 4818, kMsgDEntree = 4819,
    kMsgEnregistrerInventaire = 5684, kMsgNonEnregistre = 65104, kMsgLigneNonEcrite = 65105, kMsgAucuneLigne = 65106,
    kMsgVerrouillee = 65107, kMsgEnteteNonEcrite = 65108, kMsgValiderInventaire = 5330, kMsgOperationImpossible = 6553,
    kMsgValidationAilleurs = 6097, kTexteRaz = 65109, kTexteSuppression = 4815, kTexteRejeu = 4814,
    kTitreMajInventaires = 65110, kMsgArticleNonMisAJour = 65113
  };

  // A document of the kind `type` (the application's current stock type),
  // with a provisional number reserved in its working copy.
  CStockDoc(CPieceStockMultiDocTemplate* owner, uint8_t type);
  ~CStockDoc() override;
  CStockDoc(const CStockDoc&) = delete;
  CStockDoc& operator=(const CStockDoc&) = delete;

  // A new document; false when another window is creating one of the kind
  // (that window is brought to the front).
  bool OnNewDocument();
  // Reads the stored document of `identite` into the working copy. False
  // when it is missing, when another window shows one of the same kind and
  // prefix (brought to the front), or for an inventory held elsewhere.
  bool OnOpenDocument(const PieceIdentite& identite);
  void OnCloseDocument() override;

  Chaine GetTitle() const override { return m_title; }
  bool IsModified() const override { return m_modified; }
  bool DoSave() override { return DoFileSave(); }
  void SetModifiedFlag(bool modified = true) { m_modified = modified; }

  // Whether the window may close: asks to save a modified document that
  // holds lines; true when nothing was to be saved, the user dropped the
  // changes or they were saved.
  bool SaveModified();
  // Writes the document and its lines' stock effects: all or nothing.
  bool DoFileSave();
  // The window's save command: SaveModified, then a new document of the
  // same kind, with the same depots, in the same window. False when the
  // save was refused (the document stays as it was).
  bool OnFileSave();
  // Prepares the working copy for a new document of the kind.
  void InitNouvellePiece();
  // A stock entry made from the shortages of an assembly (`manques`: one
  // row per short article, kind 0, its code, the quantity to produce and
  // the quantity needed, its depot): one working line per row whose
  // article exists, with the quantity that brings the article's stock to
  // the need, in the row's depot when the dossier has several. The
  // document is then modified, nothing being stored until it is saved.
  // The number of lines added.
  int AjouterLignesManquantes(CTQtemp& manques);
  // The reserved number is free: it becomes the stored header's number and
  // the kind's counter; taken meanwhile, question 5571 offers the next one.
  bool VerifierNumero();
  // Releases what the document holds of the stored document.
  void LibererPiece();

  // --- inventories ---------------------------------------------------------
  // A rotating inventory counts only the articles of its lines.
  bool IsTournant() const;
  // An inventory of every depot of a dossier of several depots.
  bool IsTousDepots() const;
  // The inventory's identity as the depots and article records hold it.
  int64_t GetIdInventaire() const;
  // Merges the working lines counting the same article in the same depot
  // into the first of them.
  bool FusionnerLignesInventaire();
  // Rebuilds a rotating inventory's per-article records from its stored
  // lines (after its counts were dropped or its validation cancelled).
  bool RestaurerInventaireArticles();
  // Takes the validation lock ("ValidIn", between stations); false, with
  // 6553 and 6097, when another station validates.
  bool PrendreVerrouValidation();
  void LibererVerrouValidation();
  bool HasVerrouValidation() const { return m_verrouValidation != nullptr; }
  // Whether the validation deletes the stock documents before the
  // inventory's date.
  bool GetSupprimerAnterieurs() const { return m_supprimerAnterieurs; }
  void SetSupprimerAnterieurs(bool on) { m_supprimerAnterieurs = on; }
  // The full inventory's validation dialog; false when cancelled (the
  // inventory is then saved without validation).
  virtual bool DemanderValidation();

  // The pages.
  void AddPage(CStockPage* page) { m_pages.push_back(page); }
  void RemovePage(CStockPage* page);
  const std::vector<CStockPage*>& GetPages() const { return m_pages; }
  // Message 2328 to every page.
  void NotifierVues(int garde = 0);

  CPiece& GetPiece() { return m_piece; }
  CPiece& GetCopie() { return *m_copie; }
  uint8_t* Entete() const { return static_cast<uint8_t*>(m_copie->GetBuffer()); }
  CPieceTxt& GetTexte() { return m_texte; }
  uint8_t GetType() const { return m_type; }
  bool IsInventaire() const;
  // Whether the document can be saved.
  bool IsEnregistrable() const { return m_enregistrable; }
  void SetEnregistrable(bool on) { m_enregistrable = on; }
  bool IsNouvelle() const { return m_nouvelle; }
  int GetModeInventaire() const { return m_modeInventaire; }
  void SetModeInventaire(int mode) { m_modeInventaire = mode; }
  const PieceIdentite& GetNumeroReserve() const { return m_reserve; }
  void SetNumeroReserve(const PieceIdentite& numero) { m_reserve = numero; }
  // The identity of the working copy's header.
  PieceIdentite GetIdentite() const { return PieceIdentite::DepuisCle(Entete()); }
  // The kind's title ("Entrées de Stock", ...), the window's title.
  static Chaine GetTitreType(uint8_t type);
  void SetTitle();
  // Whether the document saved last was written (its header position).
  long GetPositionEnregistree() const { return m_position; }
  QWidget* GetParentWindow() const;
  CPieceStockMultiDocTemplate* GetOwner() const { return m_owner; }

 protected:
  // After each validation step (1 to 4): true to go on. The save fails at
  // the first false.
  virtual bool EtapeValidation(int etape) {
    (void)etape;
    return true;
  }

 private:
  // The lines whose stock movement the reset already made, by their
  // position in the working copy: the line as it is then written.
  struct LignesMouvementees {
    std::unordered_map<long, size_t> debuts;  // the line's index in `descriptions`
    std::vector<uint8_t> octets;              // the lines' records, one after the other
    std::vector<std::string> descriptions;    // their long descriptions
  };
  // The reset of the articles' figures before the count. A full inventory
  // makes at once the movements of the lines of each article it resets
  // (the article read and written once; a depot's count books the line's
  // year in place of the reset's booking at zero), in `mouvementees`.
  bool RazInventaire(ArticleStockTables& stock, LignesMouvementees& mouvementees);
  // For the article of position `pos` in `stock.articles`: its reset, then
  // the movements of its working lines `lignes`, and its record written;
  // its statistics record of a count's year is written once, by the count.
  bool RazEtMouvements(const uint8_t* ligne, long pos, const std::vector<long>& lignes, ArticleStockTables& stock,
                       LignesMouvementees& mouvementees);
  // The stored line in the line table's buffer made from working line `s`,
  // ready for its movement and its writing.
  void PreparerLigneStockee(const uint8_t* s);
  bool SupprimerMouvementsAnterieurs();
  bool RejouerMouvements(ArticleStockTables& stock);
  bool EnregistrerArticlesTournants();
  bool ValiderEnteteInventaire();
  void Progresser(const Chaine& action, const Chaine& detail);
  // True when the progress is due to be shown again (every 40 ms at most):
  // showing it at each of hundreds of thousands of lines would cost more
  // than writing them.
  bool ProgresDu();

  // Writes the lines of the working copy under the stored header and
  // applies their stock effects; false at the first line that fails.
  bool EnregistrerLignes();
  // Deletes the working copy's rows under `identite`, without effects.
  void EffacerCopie(const PieceIdentite& identite);
  bool Refuser(const Chaine& raison);

  CPieceStockMultiDocTemplate* m_owner;
  std::unique_ptr<CPieceTemp> m_copie;
  CPiece m_piece;
  CPieceTxt m_texte;
  uint8_t m_type;
  bool m_enregistrable = true;
  bool m_nouvelle = false;
  bool m_modified = false;
  bool m_verrouillee = false;
  int m_modeInventaire = kModeAppliquer;
  PieceIdentite m_reserve;
  Chaine m_title;
  long m_position = -1;
  Chaine m_depot, m_depotDest;
  std::vector<CStockPage*> m_pages;
  std::unique_ptr<CLockDossier> m_verrouValidation;
  std::unique_ptr<CProgressClient> m_progres;
  std::chrono::steady_clock::time_point m_progresMontre{};
  bool m_supprimerAnterieurs = false;
  Chaine m_erreurValidation;
};
