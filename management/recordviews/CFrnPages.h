#pragma once
// The supplier record window's address, contact and article pages. The
// address and contact pages are the customer's (CCliAdresse, CCliContact)
// over the supplier's working rows: order and pickup addresses, main order
// and pickup contacts, an appointment taken in the agenda. The article
// page edits the supplier's article prices in a working copy of its own,
// loaded once per record shown and written with the supplier.
// User-interface thread.
#include <cstdint>
#include <functional>
#include <memory>

#include "base/Chaine.h"
#include "framework/orvasse/grid/EGridMsg.h"
#include "management/recordviews/CClientPages.h"
#include "ui/layout/GLayoutSettings.h"
#include "ui/views/GResizablePage.h"

class CArtFourn;
class CArtFournTemp;
class CArticle;
class CFrnArticles;
class EGrid;
class EGridWnd;
class EEdit;
class GEditCombo;
class QComboBox;
class QLabel;
class QPushButton;

// The agenda in which an appointment with a party's contact is taken.
class IAgendaTiers {
 public:
  virtual ~IAgendaTiers() = default;
  // A new event for the party of kind `typeTiers` and code `code` with its
  // contact `contact` (contact record).
  virtual void NouveauRendezVous(uint8_t typeTiers, const Chaine& code, const uint8_t* contact) = 0;
};

class CFrnAdresse : public CCliAdresse {
 public:
  enum { IDD = 4126 };
  CFrnAdresse(CTiersLignes& fiche, QWidget* parent) : CCliAdresse(fiche, parent, IDD) {}
};

// The information page: the supplier's memo, picture (kind 1) and
// external document link, as the customer's.
class CFrnInfos : public CCliInfos {
 public:
  enum { IDD = 4128 };
  CFrnInfos(CTiersLignes& fiche, QWidget* parent) : CCliInfos(fiche, parent, IDD) {}
};

// The miscellaneous page: the supplier's state, NAF code, SIRET number,
// last modification and last purchase document (its two buttons open the
// supplier invoice with right 170).
class CFrnDivers : public GResizablePage {
 public:
  enum { IDD = 4457, IDC_ETAT = 26236, IDC_NAF = CCliDivers::IDC_NAF, IDC_LIBELLE_NAF = CCliDivers::IDC_LIBELLE_NAF,
         IDC_SIRET = 28269, IDC_DATE_MODIF = 25703, IDC_DERNIERE_PIECE = 26309, IDC_DATE_DERNIERE_PIECE = 26328 };
  static constexpr int kRightPieces = 170;
  CFrnDivers(CTiersLignes& fiche, QWidget* parent);
  // The record's last document, NAF code and its label.
  void OnSetActive();
  // The last purchase document opened; false when nothing opened.
  bool OuvrirDernier();
  QComboBox* GetEtat() const { return m_etat; }
  QLabel* GetDateModif() const { return m_dateModif; }
  GEditCombo* GetNaf() const { return m_naf; }
  QLabel* GetLibelleNaf() const { return m_libelleNaf; }
  EEdit* GetSiret() const { return m_siret; }
  QPushButton* GetDernierePiece() const { return m_piece; }
  QPushButton* GetDateDernierePiece() const { return m_datePiece; }

 protected:
  // A NAF code taken from its table shows its label.
  bool event(QEvent* event) override;

 private:
  CTiersLignes& m_fiche;
  QComboBox* m_etat;
  QLabel* m_dateModif;
  GEditCombo* m_naf;
  QLabel* m_libelleNaf;
  EEdit* m_siret;
  QPushButton* m_piece;
  QPushButton* m_datePiece;
};

class CFrnContact : public CCliContact {
 public:
  enum { IDD = 28122 };
  CFrnContact(CTiersLignes& fiche, QWidget* parent) : CCliContact(fiche, parent, IDD) {}
};

// The article grid's rules, on the row in edition.
class EGridArticlesMsg : public EGridMsg {
 public:
  // "Code article incorrect !"
  static constexpr unsigned kArticleInconnu = 5642;
  explicit EGridArticlesMsg(CFrnArticles& page);
  ~EGridArticlesMsg() override;
  void BeforeInsertLine(const void* previous, const void* next) override;
  void OnSetFocuscontrol(QWidget* window) override;
  void OnModifyControl(uint32_t column, long value) override;
  void OnSetData(uint32_t column, EEditCombo* combo) override;
  int BeforeWriteLine() override;
  void AfterWriteLine() override;
  void AfterDeleteLine() override;
  void OnMenu(int zone, QPoint point) override;
  EControl* GetControl(uint32_t column, QWidget* parent) override;

 private:
  CFrnArticles& m_page;
  std::unique_ptr<CArticle> m_articles;
};

class CFrnArticles : public GResizablePage {
 public:
  enum { IDD = 4129, IDC_GRILLE = 25136 };
  enum { ID_INSERER = 5608, ID_SUPPRIMER = 5607, ID_PROPRIETES = 5584 };
  static constexpr const char* kLayout = "Grilles/Fourn/ArticlesV2";

  // `record`: the supplier record of the window; `table`: its working copy
  // of the supplier's article prices.
  CFrnArticles(std::function<uint8_t*()> record, CArtFournTemp& table, QWidget* parent);
  ~CFrnArticles() override;

  // The copy is loaded from the stored prices once per record (a supplier
  // not stored yet loads nothing), the grid read again.
  void OnSetActive();
  // Another record shown: the copy is emptied, to be loaded again.
  void Vider();
  // The rows of the copy take the record's code (a new supplier's code
  // typed after its rows); false when one could not be written.
  bool Recoder();
  // The line in edition written; false when it was refused.
  bool Valider();
  bool IsCharge() const { return m_charge; }
  bool IsModifie() const { return m_modifie; }
  void SetModifie(bool modifie) { m_modifie = modifie; }
  // The layout kept, once the grid was shown.
  void SaveLayout();
  // The stored prices of the supplier replaced by the rows of the copy
  // (delete all, insert each); false at the first failed write. `inserer`
  // writes one row (the buffer of `stockes` filled).
  bool Ecrire(CArtFourn& stockes, const std::function<long(GDataTable&)>& inserer);

  void OnInserer();
  void OnSupprimer();
  void OnProprietes();
  EGrid& GetGrid() { return *m_grid; }
  EGridWnd* GetGridWnd() const { return m_window; }
  // The grid let go of its table, by the window that owns the table before
  // the table goes (the page itself goes later, with the window's widgets).
  void Liberer();
  GLayoutSettings& GetLayout() { return m_layout; }
  Chaine GetCode() const;
  uint8_t* Record() const { return m_record(); }

 protected:
  void hideEvent(QHideEvent* event) override;

 private:
  friend class EGridArticlesMsg;
  void Modifie();

  std::function<uint8_t*()> m_record;
  CArtFournTemp& m_table;
  std::unique_ptr<EGridArticlesMsg> m_msg;
  std::unique_ptr<EGrid> m_grid;
  GLayoutSettings m_layout;
  EGridWnd* m_window = nullptr;
  bool m_charge = false;
  bool m_modifie = false;
  bool m_vu = false;
};
