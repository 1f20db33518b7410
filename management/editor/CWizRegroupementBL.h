#pragma once
// CWizRegroupementBL: the grouping of documents of one kind into documents
// of a later kind, one new document per party: quotes into orders,
// delivery notes or invoices, orders into delivery notes or invoices,
// delivery notes into invoices, supplier orders into receipt notes or
// supplier invoices, receipt notes into supplier invoices. A document list
// gives the documents selected there (AjouterSource keeps those that may
// be grouped in the sheet's temporary source table); the one page of the
// sheet chooses the kind and the date of the new documents and the
// options. After Finish, Regrouper writes the new documents, each with the
// documents of its party that follow one another in party order (with the
// same currency, tax-inclusive mode and shipping-cost tax code), through
// the document copy of the document model: one transaction per new
// document, so that a failure keeps the documents already made and leaves
// the sources of the failed one as they were.
// User-interface thread.
#include <QWizardPage>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/Chaine.h"
#include "business/documents/CPiece.h"
#include "framework/orvasse/EDate.h"
#include "ui/wizard/CWizPropertyPage.h"

class CDateEdit;
class CWizRegroupementBL;
class EComboDefaultDate;
class GEditCombo;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;

// The stored documents offered to the full wizard: those its sheet admits.
class CPieceOrigine : public CPiece {
 public:
  explicit CPieceOrigine(const CWizRegroupementBL& sheet) : m_sheet(sheet) {}
  bool IsInFilter() override;

 private:
  const CWizRegroupementBL& m_sheet;
};

// The period of the documents to group (the full wizard).
class CWizRegroupementBL1 : public CWizPropertyPage {
 public:
  enum { IDD = 4045, IDC_TEXTE = 25922, IDC_PERIODE = 25379, IDC_DU = 25265, IDC_AU = 25267 };
  explicit CWizRegroupementBL1(CWizRegroupementBL& sheet);

  void OnSetActive() override;
  int OnWizardNext() override;

  EComboDefaultDate* GetPeriode() const { return m_periode; }
  CDateEdit* GetDu() const { return m_du; }
  CDateEdit* GetAu() const { return m_au; }

 protected:
  bool OnInitDialog() override;

 private:
  CWizRegroupementBL& m_sheet;
  QLabel* m_texte = nullptr;
  EComboDefaultDate* m_periode = nullptr;
  CDateEdit* m_du = nullptr;
  CDateEdit* m_au = nullptr;
  EDate m_debut, m_fin;
};

// The bounds of the parties of the documents to group: customers for the
// sales kinds, suppliers for the purchase kinds (the full wizard).
class CWizRegroupementBL2 : public CWizPropertyPage {
 public:
  enum {
    IDD = 4314,
    IDC_TEXTE = 25922,
    IDC_CLIENT_DU = 25070,
    IDC_CLIENT_AU = 25073,
    IDC_GROUPE_CLIENT_DU = 25977,
    IDC_GROUPE_CLIENT_AU = 25978,
    IDC_FOURNISSEUR_DU = 25526,
    IDC_FOURNISSEUR_AU = 25527,
    IDC_GROUPE_FOURNISSEUR_DU = 25981,
    IDC_GROUPE_FOURNISSEUR_AU = 25983,
    IDC_NOM_DU = 25714,
    IDC_NOM_AU = 25716,
  };
  explicit CWizRegroupementBL2(CWizRegroupementBL& sheet);

  void OnSetActive() override;
  int OnWizardNext() override;

  // The bounds of the source's side; the other side's stay hidden.
  GEditCombo* GetDu() const;
  GEditCombo* GetAu() const;
  QGroupBox* GetGroupeClients() const { return m_groupes[0]; }
  QGroupBox* GetGroupeFournisseurs() const { return m_groupes[1]; }

 protected:
  bool OnInitDialog() override;

 private:
  // The party's name under its bound.
  void MontrerNom(GEditCombo* combo, QLabel* nom);

  CWizRegroupementBL& m_sheet;
  QLabel* m_texte = nullptr;
  QGroupBox* m_groupes[2] = {};  // customers, suppliers
  GEditCombo* m_bornes[2][2] = {};
  QLabel* m_noms[2][2] = {};
};

// The page of the kind, the date and the options of the new documents.
class CWizRegroupementBL3 : public CWizPropertyPage {
 public:
  enum {
    IDD = 4315,
    IDC_GROUPE = 28094,
    IDC_LABEL_NATURE = 26080,
    IDC_NATURE = 26079,
    IDC_DATE = 25254,
    IDC_REGROUPER = 25318,
    IDC_TEXTES = 25319,
    IDC_SOUS_TOTAL = 25321,
    IDC_LIVRAISON = 26101,
  };
  explicit CWizRegroupementBL3(CWizRegroupementBL& sheet);

  void OnSetActive() override;
  // The right of the chosen kind, its chronology, the depot's inventory
  // date, then the confirmation; the choices go to the sheet.
  bool OnWizardFinish() override;

  QGroupBox* GetGroupe() const { return m_groupe; }
  QComboBox* GetNature() const { return m_nature; }
  CDateEdit* GetDate() const { return m_date; }
  QCheckBox* GetRegrouper() const { return m_regrouper; }
  QCheckBox* GetTextes() const { return m_textes; }
  QCheckBox* GetSousTotal() const { return m_sousTotal; }
  QCheckBox* GetLivraison() const { return m_livraison; }

 protected:
  bool OnInitDialog() override;

 private:
  void SuivreOptions();

  CWizRegroupementBL& m_sheet;
  QGroupBox* m_groupe = nullptr;
  QLabel* m_labelNature = nullptr;
  QComboBox* m_nature = nullptr;
  CDateEdit* m_date = nullptr;
  QCheckBox* m_regrouper = nullptr;
  QCheckBox* m_textes = nullptr;
  QCheckBox* m_sousTotal = nullptr;
  QCheckBox* m_livraison = nullptr;
};

class CWizRegroupementBL : public CWizPropertySheet {
 public:
  enum { IDS_NOM = 4154 };

  // `complet`: the three pages, the sources chosen by period and party
  // bounds among the stored documents; otherwise the options page alone
  // over the sources given by AjouterSource.
  CWizRegroupementBL(unsigned captionId, QWidget* parent, uint8_t source, uint8_t cible, bool complet = false);
  ~CWizRegroupementBL() override;

  // The full wizard over the stored documents of kind `source`, then its
  // run; false when it was not finished.
  static bool RegrouperStockees(QWidget* parent, uint8_t source, uint8_t cible);
  // Whether documents of kind `source` may be grouped into a later kind:
  // supplier orders, receipt notes, quotes, customer orders and delivery
  // notes.
  static bool IsSourcePossible(uint8_t source);
  // The register's run over the stored tickets left on account: the full
  // wizard with register tickets as sources, into `cible` (invoices as a
  // rule), each ticket then naming the document it went into. False when
  // it was not finished.
  static bool RegrouperTickets(QWidget* parent, uint8_t cible);
  // Whether a document header may be grouped: neither a refused quote nor
  // a document already transformed; a register ticket only while an amount
  // is still due on it and it went into no other document.
  static bool IsAdmise(const uint8_t* entete);
  // Whether a document of the full wizard's selection: admitted, of the
  // source kind, dated within the period and of a party within the bounds
  // (bounds included).
  bool IsInFilter(const uint8_t* entete) const;
  // Puts a document header in the source table when it may be grouped.
  bool AjouterSource(const uint8_t* entete);
  long GetNbSources();
  // The grouping; what it made stays in GetGenerees.
  void Regrouper();
  // Frees the run's objects (the source table).
  void LibererTravail();

  bool IsComplet() const { return m_complet; }
  uint8_t GetSource() const { return m_source; }
  uint8_t GetCible() const { return m_cible; }
  void SetCible(uint8_t cible) { m_cible = cible; }
  // "Regroupement de " and the plural name of the source kind.
  const Chaine& GetTitre() const { return m_titre; }
  CWizRegroupementBL3* GetPageOptions() const { return m_page3; }
  const std::vector<long>& GetGenerees() const { return m_generees; }

  // The choices of the period and party pages (the full wizard); an empty
  // bound leaves that end open.
  EDate m_du, m_au;
  Chaine m_tiersDu, m_tiersAu;
  // The choices of the options page.
  EDate m_date;
  bool m_regrouperArticles = false;
  bool m_lignesTexte = false;
  bool m_sousTotal = false;
  bool m_nouvelleLivraison = false;

  // The list of the documents made, titled by string `titre`.
  std::function<void(QWidget* parent, unsigned titre, const std::vector<long>& positions)> m_piecesGenerees;

 private:
  // The full wizard's sources: the stored documents within the filter, in
  // party order.
  void ChoisirSources();
  // Takes each source's lock; false, those taken released and the reason
  // shown, when one is held elsewhere.
  bool VerrouillerSources();
  void LibererSources();
  // Writes one new document from `groupe` (headers of the sources); its
  // position, or -1 with the reason shown and nothing written.
  long EcrireDocument(const std::vector<std::vector<uint8_t>>& groupe);
  // Merges the article lines of the new document that differ only by
  // their quantities; false when a write failed.
  bool FusionnerArticles(CPiece& cible);
  // The count of the documents made, and their list when asked for.
  void Rapport();

  uint8_t m_source;
  uint8_t m_cible;
  bool m_complet;
  std::vector<std::unique_ptr<CPiece>> m_verrouillees;
  Chaine m_titre;
  std::unique_ptr<CPieceTemp> m_sources;
  std::vector<long> m_generees;
  CWizRegroupementBL3* m_page3 = nullptr;  // owned by the sheet
};
