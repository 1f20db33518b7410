#pragma once
// CClientView: the record window of one customer: code, company name,
// civility and family above a sheet of pages (addresses, contacts, sales
// terms, turnover month by month, information, print models when the
// company keeps them per
// customer, bank and payment terms, account, other data). The contacts and
// addresses are edited in the window's own working rows (CClientFiche) and
// replace the stored ones once the customer is saved; declining to save
// drops them. A new customer opened from the list takes the list's search
// text as name and, upper-cased, as code. Without right 34 nothing can be
// changed; a customer is never deleted from here.
#include <memory>
#include <vector>

#include "management/recordviews/CCliAbo.h"
#include "management/recordviews/CCliFidelite.h"
#include "management/recordviews/CCliHistoFidelite.h"
#include "management/recordviews/CClientFiche.h"
#include "management/recordviews/CClientPages.h"
#include "ui/controls/CSmallCombos.h"
#include "ui/views/CFichiersView.h"

class CChampPerso;
class CCliStats;
class EEdit;
class EPropertySheet;
class GEditCombo;
class IStatistiquesFiche;
class QAction;
class QComboBox;
class QLabel;
class QPushButton;

class CClientView : public CFichiersView {
 public:
  enum { IDD = 4186, IDC_CODE = 26711, IDC_NOM = 26712, IDC_CIVILITE = 26813, IDC_FAMILLE = 26713,
         IDC_PLAN = 27320, IDC_ITINERAIRE = 27321, IDC_CODE_LABEL = 25271 };
  enum { WM_VALUE_CHOSEN = 2132, ID_NOUVELLE_PIECE = 5541, ID_HISTORIQUE = 5626, ID_ECRITURES = 6173 };
  static constexpr int kRightClients = 34;
  static constexpr int kRightEcritures = 33;

  // `models` and `familles`: the print models offered on the models page
  // (null: none); `statistiques`: the customer statistics (not owned;
  // null: none, the statistics show zeros).
  explicit CClientView(std::unique_ptr<IModelLibrary> models = nullptr, CCliModeles::FamilleModeles familles = {},
                       IStatistiquesFiche* statistiques = nullptr, QWidget* parent = nullptr);
  // Statistics the view owns, for its statistics page (before the pages
  // are made).
  void SetStatistiquesPropres(std::unique_ptr<IStatistiquesFiche> statistiques);
  ~CClientView() override;

  void OnInitialUpdate() override;
  void UpdateControls() override;
  bool CanModify() override;
  // No: the working rows are dropped, the next load shows the stored ones.
  bool AskSave() override;
  bool Validate() override;
  // The record, its contacts and addresses are written in one
  // transaction, after the checks: when a write fails nothing is kept and
  // the window keeps what was typed, working rows included. The stored
  // addresses follow the working rows, not the record's blocks.
  bool Save() override;
  void AfterSave() override;
  intptr_t OnControlModified(intptr_t wParam, intptr_t lParam) override;
  void OnDelete() override {}
  void OnUpdateDelete(QAction* action) const;
  // The commands the window's list carries out on the customer shown: a
  // new sales document (5541, the list hands it the customer), the
  // history (5626, the list's 6246) and, while the accounting link is on,
  // the accounting entries (6173). A customer not stored yet, or a window
  // without its list or whose list cannot show the customer (gone
  // meanwhile), leaves the command to the application.
  bool OnFrameCommand(int id) override;
  // The customer's accounting entries, asked from the account page: with
  // right 33 (else message 5805), through the list, or else in a new
  // window of this document; nothing for a customer not stored, or no
  // longer stored.
  void OuvrirEcritures();

  // The pages follow the record: every page hears of it, the shown one is
  // refreshed (and the working rows reloaded while not modified).
  void RefreshPages();

  CClientFiche* GetFiche() const { return m_fiche.get(); }
  EPropertySheet* GetSheet() const { return m_sheet; }
  std::vector<int> GetPagesShown() const;
  EEdit* GetCodeEdit() const { return m_code; }
  QComboBox* GetCivilite() const { return m_civilite; }
  CCliAdresse* GetAdressesPage() const { return m_adresses; }
  CCliContact* GetContactsPage() const { return m_contacts; }
  CCliVente* GetVentePage() const { return m_vente; }
  CCliInfos* GetInfosPage() const { return m_infos; }
  CCliModeles* GetModelesPage() const { return m_modeles; }
  CCliBanque* GetBanquePage() const { return m_banque; }
  CCliCompta* GetComptaPage() const { return m_compta; }
  CCliDivers* GetDiversPage() const { return m_divers; }
  CCliFidelite* GetFidelitePage() const { return m_fidelite; }
  CCliAbo* GetAbonnementsPage() const { return m_abonnements; }
  // Null while the customer is no loyalty member.
  CCliHistoFidelite* GetHistoFidelitePage() const { return m_histoFidelite; }
  // The loyalty history page follows the member flag: added after the
  // loyalty page, or removed.
  void SyncLoyaltyHistoryPage();
  CChampPerso* GetChampsPersoPage() const { return m_champs; }
  CCliStats* GetStatPage() const { return m_stat; }
  // Shows the page of template `page` and refreshes it.
  void ShowPage(int page);

 protected:
  bool event(QEvent* event) override;

 private:
  void EnableHeader();
  // The record's controls take the view's buffer again: the address fields
  // go back to the addresses being edited.
  void SetOrigins();
  void ActivatePage(QWidget* page);
  void OpenLink(CClientFiche::Lien kind);

  std::unique_ptr<IModelLibrary> m_models;
  CCliModeles::FamilleModeles m_familles;
  std::unique_ptr<CClientFiche> m_fiche;
  EPropertySheet* m_sheet = nullptr;
  EEdit* m_code = nullptr;
  EEdit* m_nom = nullptr;
  QLabel* m_codeLabel = nullptr;
  QComboBox* m_civilite = nullptr;
  GEditCombo* m_famille = nullptr;
  QPushButton* m_plan = nullptr;
  QPushButton* m_itineraire = nullptr;
  CCliAdresse* m_adresses = nullptr;
  CCliContact* m_contacts = nullptr;
  CCliVente* m_vente = nullptr;
  CCliInfos* m_infos = nullptr;
  CCliModeles* m_modeles = nullptr;
  CCliBanque* m_banque = nullptr;
  CCliCompta* m_compta = nullptr;
  CCliDivers* m_divers = nullptr;
  CCliFidelite* m_fidelite = nullptr;
  CCliAbo* m_abonnements = nullptr;
  CCliHistoFidelite* m_histoFidelite = nullptr;
  CChampPerso* m_champs = nullptr;
  IStatistiquesFiche* m_statistiques;
  std::unique_ptr<IStatistiquesFiche> m_statistiquesPropres;
  CCliStats* m_stat = nullptr;
  QWidget* m_previous = nullptr;
  bool m_valide = false;
  bool m_garderTravail = false;
  bool m_lignesEcrites = false;
};
