#include "management/referenceviews/CFamilleView.h"

#include <QAction>
#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "business/catalogue/CDepot.h"
#include "business/company/CMemos.h"
#include "data/EAppServices.h"
#include "data/GDataTable.h"
#include "dict/Article.h"
#include "dict/Famille.h"
#include "framework/orvasse/EFieldText.h"
#include "framework/orvasse/controls/EControl.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/orvasse/controls/ERichEditCtrl.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "management/referenceviews/CFamArrondi.h"
#include "management/referenceviews/CFamComptes.h"
#include "management/referenceviews/CFamFidelite.h"
#include "management/referenceviews/CFamFormulaEditor.h"
#include "management/referenceviews/CFamFraisApproche.h"
#include "management/referenceviews/CFamGeneralites.h"
#include "management/referenceviews/CFamInfo.h"
#include "management/referenceviews/CFamTVATPF.h"
#include "management/referenceviews/CFamWeb.h"
#include "management/referenceviews/CConversionUnitePoids.h"
#include "management/referenceviews/CUsageExclusif.h"
#include "management/referenceviews/EnregistrementAnnexes.h"
#include "management/referenceviews/IModifParams.h"
#include "management/referenceviews/RecordPageControls.h"
#include "management/statpages/CArtEtatStock.h"
#include "management/statpages/CArtStat.h"
#include "management/statpages/StatPages.h"
#include "ui/views/EPropertySheet.h"

namespace {
namespace F = dict::Famille;
constexpr unsigned kNoRightFamilleView = 5805;
const char* const kSettingsKey = "Fiche Familles Articles";
}  // namespace

CFamilleView::CFamilleView(std::function<bool(bool)> exclusif, IStatistiquesFiche* statistiques, QWidget* parent)
    : CFichiersView(IDD, parent), m_exclusif(std::move(exclusif)), m_statistiques(statistiques) {
  SetKeyText(F::Code.offset, F::Code.width);
  const EnteteFamille entete = CreerEnteteFamille(this, IDC_CODE, F::Code, IDC_LIBELLE, F::Libelle, IDC_ONGLETS);
  m_code = entete.code;
  m_libelle = entete.libelle;
  m_sheet = entete.onglets;
  m_nFirstControlId = IDC_CODE;
}

CFamilleView::~CFamilleView() {
  // The pages go with the window, telling nothing of it.
  disconnect(m_sheet, nullptr, this, nullptr);
}

bool CFamilleView::Caisse() {
  const EAppServices* app = EAppServices::Get();
  return app && app->IsFrontOffice();
}

Chaine CFamilleView::Code() const {
  return Chaine(reinterpret_cast<const char*>(const_cast<CFamilleView*>(this)->GetBuffer() + F::Code.offset),
                F::Code.width, true);
}

void CFamilleView::OnInitialUpdate() {
  CFichiersView::OnInitialUpdate();
  GDataTable* table = GetTable();
  if (!table) return;
  m_fiche = std::make_unique<CFamilleFiche>(GetBuffer(), table->GetSizeBuffer());
  if (GetPosition() == -1 && IsModified()) {
    // A copy of another family: new, with the company's price defaults and
    // without its code.
    m_fiche->Defauts();
    std::memset(GetBuffer() + F::Code.offset, 0, F::Code.width);
  } else if (GetPosition() == -1) {
    const bool prefilled = m_fiche->PrepareNouveau(ListSearchText(*this), [](const char* code) {
      GDataTable families(F::kTableId);
      return families.GetEqual(0, code, F::Code.width) >= 0;
    });
    if (prefilled) SetModified(true);
    m_fiche->Defauts();
  }
  m_generalites = new CFamGeneralites(*this, m_sheet);
  m_info = new CFamInfo(*this, m_sheet);
  m_tvatpf = new CFamTVATPF(*this, m_sheet);
  m_stat = new CFamilleStat(m_statistiques, kSettingsKey, m_sheet);
  m_stat->SetRecord(GetBuffer());
  if (CDepot::IsMultiDepots()) {
    // The register's stock state shows its depots without figures.
    m_etatStock = new CFamEtatStock(Caisse() ? nullptr : m_statistiques, m_sheet);
    m_etatStock->SetRecord(GetBuffer());
  }
  if (Caisse()) {
    // The register shows the family's general and tax settings without
    // letting them change.
    m_generalites->setEnabled(false);
    m_tvatpf->setEnabled(false);
  } else {
    m_fraisApproche = new CFamFraisApproche(*this, m_sheet);
    m_formule = new CFamFormulaEditor(m_sheet);
    m_formule->SetRecord(GetBuffer());
    m_arrondi = new CFamArrondi(*this, m_sheet);
    m_comptes = new CFamComptes(*this, m_sheet);
    m_fidelite = new CFamFidelite(*this, m_sheet);
    m_webDonnees = std::make_unique<CFamWebDonnees>([this] { return GetPosition() == -1 ? Chaine() : Code(); });
    m_web = new CFamWeb(*this, [this] { PagesWeb(); }, m_sheet);
    m_webPrincipal = new CFamWebPrincipal(*this, *m_webDonnees, m_sheet);
    m_webStock = new CFamWebStockDispo(*this, m_sheet);
    m_webReferencement = new CFamWebReferencement(*this, m_sheet);
  }
  for (QWidget* page : std::initializer_list<QWidget*>{m_generalites, m_info, m_stat, m_etatStock, m_tvatpf,
                                                       m_fraisApproche, m_formule, m_arrondi, m_comptes, m_fidelite,
                                                       m_web})
    if (page) m_sheet->addTab(page, page->windowTitle());
  EControl::SetOrigin(this, GetBuffer());
  m_sheet->setCurrentIndex(0);
  connect(m_sheet, &EPropertySheet::currentChanged, this, [this] { RafraichirPageActive(); });
  UpdateControls();
  m_code->setFocus();
}

void CFamilleView::RafraichirPageActive() {
  QWidget* page = m_sheet->currentWidget();
  if (page == m_info && !m_memoCharge) {
    // The memo is read once the page shows it.
    m_memoCharge = true;
    ChargerMemo();
  }
  if (auto* famPage = dynamic_cast<CFamPage*>(page))
    famPage->OnSetActive();
  else
    RafraichirStatistiques(page);
}

void CFamilleView::PagesWeb() {
  if (!m_web) return;
  const bool web = GetBuffer()[F::OptionGroupe1.offset] != 0;
  const std::initializer_list<QWidget*> pages{m_webPrincipal, m_webStock, m_webReferencement};
  if (web == (m_sheet->indexOf(m_webPrincipal) >= 0)) return;
  const int index = m_sheet->currentIndex();
  // The page left active is shown again by the caller.
  const QSignalBlocker blocker(m_sheet);
  for (QWidget* page : pages)
    if (web)
      m_sheet->addTab(page, page->windowTitle());
    else
      m_sheet->removeTab(m_sheet->indexOf(page));
  m_sheet->setCurrentIndex(std::min(index, m_sheet->count() - 1));
}

void CFamilleView::ChargerMemo() {
  m_memo = Chaine();
  CMemos memos;
  if (!Code().IsEmpty() && memos.Find(CMemos::memoFamille, Code().GetString()) >= 0) {
    std::string body;
    if (memos.GetBlobValue(CMemos::kVarCorps, body)) m_memo = Chaine(body.data(), static_cast<int>(body.size()));
  }
  const QSignalBlocker blocker(m_info->GetMemo());
  m_info->GetMemo()->SetRTF(m_memo);
}

void CFamilleView::UpdateControls() {
  CFichiersView::UpdateControls();
  if (!m_fiche || !m_sheet->count()) return;
  m_code->setReadOnly(GetPosition() != -1);
  if (GetPosition() == -1) m_fiche->Defauts();
  // Reloading the family is no change of it.
  if (m_fraisApproche) m_fraisApproche->SetListening(false);
  NotifyChildren();
  if (m_memoCharge) ChargerMemo();
  if (m_webDonnees) {
    m_webDonnees->Oublier();
    if (m_webDonnees->IsCharge()) m_webPrincipal->Charger();
  }
  PagesWeb();
  if (m_formule) m_formule->SetRecord(GetBuffer());
  RafraichirPageActive();
  m_fiche->Photographier();
  if (m_fraisApproche) m_fraisApproche->SetListening(true);
}

bool CFamilleView::CanModify() {
  if (EWistral::HasRight(kRightFamilles)) return true;
  ShowError(kNoRightFamilleView);
  return false;
}

bool CFamilleView::Validate() {
  m_modifParams.reset();
  if (!GetBuffer()[F::Code.offset]) {
    m_code->setFocus();
    ShowError(kCodeVide);
    return false;
  }
  const Chaine erreur = Caisse() ? Chaine() : m_fiche->ErreurFormule();
  if (!erreur.IsEmpty()) {
    Chaine text;
    text.FormatId(kErreurFormule, erreur.GetString());
    EAppServices::ShowTaskMessage(this, text, EAppServices::kTaskButtonOk, Chaine(), EAppServices::kTaskIconError, 0);
    return false;
  }
  const CFamilleFiche::Changements changements = m_fiche->Comparer();
  if (changements.groupes.empty()) return true;
  GDataTable articles(dict::Article::kTableId);
  char code[F::Code.width] = {};
  std::memcpy(code, GetBuffer() + F::Code.offset, sizeof code);
  if (articles.GetEqual(2, code, sizeof code) < 0) return true;
  m_modifParams = IModifParams::Create(IModifParams::kindArticles, GetBuffer());
  if (!m_modifParams) return true;
  for (int groupe : changements.groupes) m_modifParams->Cocher(groupe);
  if (changements.recalcul) m_modifParams->AvertirRecalcul();
  // Cancelled: nothing is saved; the dialog is made again at the next try.
  return m_modifParams->Proposer(this);
}

bool CFamilleView::EnregistrerMemo() {
  if (!m_memoCharge) return true;
  const Chaine rtf = m_info->GetMemo()->toPlainText().isEmpty() ? Chaine() : m_info->GetMemo()->GetRTF();
  CMemos memos;
  return memos.Ecrire(CMemos::memoFamille, Code().GetString(), rtf);
}

void CFamilleView::AfterSave() {
  m_annexesEcrites = EnregistrerMemo() && (!m_webDonnees || m_webDonnees->Enregistrer(Code()));
}

bool CFamilleView::Save() {
  GDataTable* table = GetTable();
  if (!IsModified() || GetLastAnswer() != kYes || !table) return CFichiersView::Save();
  // A new barcode weight unit changes how every article of the family
  // reads its quantities: nobody else works on the dossier meanwhile.
  std::unique_ptr<CUsageExclusif> exclusif;
  const bool uniteChangee = !Caisse() && m_fiche->UniteChangee();
  if (uniteChangee) {
    exclusif = std::make_unique<CUsageExclusif>(m_exclusif);
    if (!exclusif->IsTenu()) return false;
  }
  const bool demander = uniteChangee && m_fiche->Snapshot()[CFamilleFiche::ChampUnitePoids().offset] == 0;
  m_annexesEcrites = false;
  const bool saved =
      EnregistrerAvecAnnexes(*this, [this] { return CFichiersView::Save(); }, [this] { return m_annexesEcrites; });
  if (saved) {
    m_fiche->Photographier();
    // The articles take the confirmed groups, then their prices follow
    // the new unit, the dossier still held.
    if (m_modifParams && m_modifParams->Appliquer() >= 0 && uniteChangee)
      CConversionUnitePoids::Convertir(this, demander, false, Code(),
                                       GetBuffer()[dict::Famille::bCalculTTCAchatCoef.offset] != 0, true);
  }
  m_modifParams.reset();
  return saved;
}

void CFamilleView::OnUpdateDelete(QAction* action) const { action->setEnabled(false); }
