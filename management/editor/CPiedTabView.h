#pragma once
// CPiedTabView: the footer tab of a sales document window: the totals of
// the document, the values of its foot (the two footer discounts, the
// shipping cost, the early-payment discount, a miscellaneous amount, the
// deposits already posted, the footer payment and, for an invoice, its
// single due date) and the tax breakdown per rate. The tab owns no
// document data: its controls are bound to the working copy's header and
// it tells the document which value changed. CPiedFrnTabView, the
// purchase footer, is this view with the differences of purchases.
#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "management/editor/CFacturePage.h"
#include "ui/grid/CGridLayout.h"
#include "ui/views/ETabFormView.h"

class CFactureDoc;
class EControl;
class GEditCombo;
class QGridLayout;
class QLabel;
class QRadioButton;
class QTableWidget;

class CPiedTabView : public CFacturePageOf<ETabFormView> {
 public:
  enum { IDD = 4218, IDD_ACHAT = 4233 };
  enum {
    IDC_DATE = 25234, IDC_GROUPE_TIERS = 25422, IDC_TIERS = 26311,
    IDC_RADIO_TVA = 25424, IDC_RADIO_TPF = 25425, IDC_RADIO_TVA_TPF = 25426, IDC_GRILLE_TAXES = 27309,
    IDC_LIBELLE_TVA_PORT = 25094, IDC_TVA_PORT = 25093, IDC_MODE_ECHEANCE = 25109, IDC_JOURS = 26891,
    IDC_JOUR_MOIS = 26893, IDC_REGLE = 25446, IDC_DATE_ECHEANCE = 25445, IDC_LIBELLE_MODE_DEFAUT = 25287,
    IDC_MODE_DEFAUT = 27156, IDC_LIBELLE_TOTAL_ECHEANCES = 25286, IDC_TOTAL_ECHEANCES = 27155, IDC_LIBELLE_BRUT = 25429,
    IDC_BRUT = 27173, IDC_RADIO_REMISE_TAUX = 25461, IDC_TAUX_REMISE = 25106, IDC_RADIO_REMISE_MONTANT = 25462,
    IDC_MONTANT_REMISE = 25104, IDC_RADIO_SUPP_TAUX = 25784, IDC_TAUX_SUPP = 25785, IDC_POURCENT_SUPP = 25786,
    IDC_RADIO_SUPP_MONTANT = 25787, IDC_MONTANT_SUPP = 25788, IDC_LIBELLE_NET_COMMERCIAL = 27159,
    IDC_NET_COMMERCIAL = 27170, IDC_CODE_PORT = 25089, IDC_PORT = 25090, IDC_LIBELLE_ESCOMPTE = 25096,
    IDC_TAUX_ESCOMPTE = 27153, IDC_POURCENT_ESCOMPTE = 25101, IDC_ESCOMPTE = 27175, IDC_LIBELLE_NET_FINANCIER = 27160,
    IDC_NET_FINANCIER = 27176, IDC_TOTAL_TAXES = 27171, IDC_LIBELLE_DIVERS = 25430, IDC_DIVERS = 27151,
    IDC_NET_TTC = 27172, IDC_LIBELLE_NET_TTC = 27163, IDC_LIBELLE_ACOMPTES = 27191, IDC_ACOMPTES = 27152,
    IDC_BOUTON_REGLEMENT = 26319, IDC_BOUTON_ACOMPTE = 26321, IDC_MODE_REGLEMENT = 25108, IDC_REGLEMENT = 27154,
    IDC_LIBELLE_TOTAL_REGLEMENTS = 25282, IDC_LIBELLE_TOTAL_ACOMPTES = 25288, IDC_TOTAL_REGLEMENTS = 27174,
    IDC_NET_A_PAYER = 27169, IDC_LIBELLE_NET_A_PAYER = 27162, IDC_POIDS_NET = 27189, IDC_TOTAL_TPF = 27192,
    IDC_TOTAL_TVA_TPF = 27188, IDC_MARGE = 27186, IDC_TAUX_MARGE = 27190, IDC_BOUTON_DEEE = 27320,
    IDC_LIBELLE_DEEE = 27635, IDC_DEEE = 27177, IDC_BOUTON_ECO_MOBILIER = 27321, IDC_ECO_MOBILIER = 27180,
    IDC_ICONE_ECO = 28063, IDC_SPIN_JOURS = 26897, IDC_SPIN_JOUR_MOIS = 26902
  };
  // The tax group of both footers.
  static constexpr int IDC_DETAIL_TAXES = 25427;
  // "Enregistrer": the validation of the page.
  enum { ID_ENREGISTRER = 20242 };
  // The tables the breakdown shows.
  enum Table { tvaTable = 0, tpfTable, tvaSurTpfTable };
  // One row of the breakdown.
  struct LigneTaux {
    double base = 0, taux = 0, montant = 0;
  };
  // The bounds of the footer's terms: a larger value becomes 1.
  static constexpr int kJoursMax = 365, kJourMoisMax = 31;

  CPiedTabView(CFactureDoc* document, QWidget* parent, unsigned templateId = IDD);
  // The page of a document window, initialised (the tabbed view's factory).
  static CFacturePage* Creer(CFactureDoc* document, QWidget* parent);
  ~CPiedTabView() override;

  void OnInitialUpdate();
  // This tab becomes the current one (from `other`, another tab of the
  // document, or none).
  void OnActivateView(bool active, CFacturePage* other) override;
  void OnUpdate(CFacturePage* sender, long hint) override;

  // A footer value changed (message 2125 of control `control`).
  void OnPiedChange(int control);
  // The focus left footer control `control`.
  void OnKillFocus(int control);
  // A footer combo chose its record (message 2132).
  void OnComboChoisi(int control);
  // The commands of the tab; false when it does not handle `id`.
  bool OnCommande(int id);
  bool IsCommandeActive(int id);
  // The commands of the document's menu the footer answers itself.
  bool OnCommandePage(int command) override;

  // The payment zone: editable with at most one payment, else its total.
  void MajZoneReglement();
  // The due-date zone of an invoice: the single due date, or the total.
  void MajZoneEcheance();
  // A footer value that affects the due dates changed.
  void OnEcheanceModifiee(bool garderDate);
  void MajRadiosRemise(bool recalculer);
  void MajRadiosRemiseSupp(bool recalculer);
  virtual void AppliquerModeRemiseTTC();
  // A discount entry-mode button clicked.
  void OnRadioRemise(int id);

  // The tax breakdown: its rows, the last one following the last entry
  // used, and the row `n` of the table chosen.
  virtual int CompterTaux() const;
  virtual LigneTaux GetLigneTaux(int n) const;
  void RafraichirTaux();
  // The eco-tax totals as the document and the company show them: at the
  // initial update, or after a change.
  void MajEcoTaxes(bool initial);
  Table GetTableTaux() const { return m_tableTaux; }
  void SetTableTaux(Table table);

 protected:
  bool event(QEvent* event) override;
  // The context menu shared by the document's tabs.
  void contextMenuEvent(QContextMenuEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Whether the document is the type with due dates here (invoice, or
  // supplier invoice for purchases).
  virtual bool EstFactureVue() const;
  virtual bool EstAchat() const { return false; }
  // The purchase differences of the update and of the activation.
  virtual void MajAutoLiquidation();
  // The party's side hides the furniture eco-participation.
  virtual bool MasqueEcoMobilierTiers() const;
  bool IsCentralisation() const;
  uint8_t* Entete() const;
  // Every bound control shows the header again, except `sauf`.
  void Rafraichir(int sauf = 0);
  void Rafraichir(std::initializer_list<int> controles);
  QWidget* Controle(int id) const;
  void Montrer(std::initializer_list<int> controles, bool visible);
  void PrendreInstantane();
  // The two amounts written by the view and the title when the net to pay
  // changed sign.
  void EcrireMontants();

  std::vector<uint8_t> m_instantane;
  double m_dernierNetAPayer = 0;
  Table m_tableTaux = tvaTable;
  QTableWidget* m_taxes = nullptr;
  CGridLayout m_layoutTaxes;
  std::map<int, QWidget*> m_controles;

 private:
  void Construire();
  // Moves the captions and the second fields of a row beside what they
  // name, once every control is made.
  void PlacerLegendesPied();
  QGridLayout* m_grille = nullptr;
};
