#include "management/referenceviews/CFamTiersView.h"

#include "management/statpages/IStatistiquesFiche.h"

#include <QAction>
#include <algorithm>
#include <cstring>

#include "data/GDataTable.h"
#include "framework/orvasse/EFieldText.h"
#include "framework/orvasse/controls/EControl.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "management/referenceviews/CFamDEBPage.h"
#include "management/referenceviews/RecordPageControls.h"
#include "management/statpages/CCliStats.h"
#include "management/statpages/StatPages.h"
#include "ui/views/EPropertySheet.h"

namespace {
constexpr unsigned kNoRight = 5805;
}  // namespace

CFamTiersView::CFamTiersView(unsigned templateId, CFamTiersLayout layout, int right, IModifParams::Kind kind,
                             uint32_t memberTable, int memberKey, IStatistiquesFiche* statistiques, QWidget* parent)
    : CFichiersView(templateId, parent), m_fiche(std::move(layout)), m_right(right), m_kind(kind),
      m_memberTable(memberTable), m_memberKey(memberKey), m_statistiques(statistiques) {
  const CFamTiersLayout& l = m_fiche.Layout();
  SetKeyText(l.code.offset, l.code.width);
  const EnteteFamille entete = CreerEnteteFamille(this, IDC_CODE, l.code, IDC_LIBELLE, l.libelle, IDC_ONGLETS);
  m_code = entete.code;
  m_libelle = entete.libelle;
  m_sheet = entete.onglets;
  m_nFirstControlId = IDC_CODE;
}

void CFamTiersView::SetStatistiquesPropres(std::unique_ptr<IStatistiquesFiche> statistiques) {
  m_statistiquesPropres = std::move(statistiques);
  m_statistiques = m_statistiquesPropres.get();
}

CFamTiersView::~CFamTiersView() {
  // The pages go with the window, telling nothing of it.
  disconnect(m_sheet, nullptr, this, nullptr);
}

void CFamTiersView::OnInitialUpdate() {
  CFichiersView::OnInitialUpdate();
  if (!GetTable()) return;
  const CFamTiersLayout& l = m_fiche.Layout();
  if (GetPosition() == -1 && IsModified()) {
    // A copy of another family: new, without its code.
    m_fiche.ViderCopie();
    std::memset(GetBuffer() + l.code.offset, 0, static_cast<size_t>(l.code.width));
  } else if (GetPosition() == -1) {
    m_fiche.ViderCopie();
    const uint32_t table = GetTableId();
    const bool prefilled = m_fiche.PrepareNouveau(GetBuffer(), ListSearchText(*this), [&](const Chaine& code) {
      GDataTable families(static_cast<int>(table));
      char key[64] = {};
      std::memcpy(key, code.GetString(), std::min<size_t>(code.GetLength(), sizeof key - 1));
      return families.GetEqual(0, key, l.code.width) >= 0;
    });
    if (prefilled) SetModified(true);
  } else {
    m_fiche.Copier(GetBuffer());
  }
  AjouterPages();
  EControl::SetOrigin(this, GetBuffer());
  m_sheet->setCurrentIndex(0);
  connect(m_sheet, &EPropertySheet::currentChanged, this, [this] { RafraichirPageActive(); });
  UpdateControls();
  m_code->setFocus();
}

void CFamTiersView::AjouterPage(CFamPage* page) { m_sheet->addTab(page, page->windowTitle()); }

void CFamTiersView::AjouterStatistiques(CStatCAPage* page) {
  m_stat = page;
  m_stat->SetRecord(GetBuffer());
  m_sheet->addTab(page, page->windowTitle());
}

void CFamTiersView::RafraichirPageActive() {
  if (auto* page = dynamic_cast<CFamPage*>(m_sheet->currentWidget()))
    page->OnSetActive();
  else
    RafraichirStatistiques(m_sheet->currentWidget());
}

void CFamTiersView::UpdateControls() {
  CFichiersView::UpdateControls();
  if (!m_sheet->count()) return;
  m_code->setReadOnly(GetPosition() != -1);
  NotifyChildren();
  RafraichirPageActive();
  if (GetPosition() != -1) m_fiche.Copier(GetBuffer());
}

bool CFamTiersView::CanModify() {
  if (EWistral::HasRight(m_right)) return true;
  ShowError(kNoRight);
  return false;
}

bool CFamTiersView::Validate() {
  const CFamTiersFiche::Erreur erreur = m_fiche.Verifier(this, GetBuffer());
  if (erreur == CFamTiersFiche::erreurAucune) return true;
  if (erreur == CFamTiersFiche::erreurCode) {
    m_code->setFocus();
    ShowError(kCodeVide);
  } else if (erreur != CFamTiersFiche::erreurCompte && m_deb) {
    // The intra-EU codes: their page comes to the front on the field.
    m_sheet->setCurrentWidget(m_deb);
    QWidget* field = erreur == CFamTiersFiche::erreurRegime         ? static_cast<QWidget*>(m_deb->GetRegime())
                     : erreur == CFamTiersFiche::erreurRegimeAvoirs ? static_cast<QWidget*>(m_deb->GetAvoirs())
                                                                    : static_cast<QWidget*>(m_deb->GetNumero());
    field->setFocus();
  }
  return false;
}

bool CFamTiersView::AMembres() const {
  const DFieldLayout& code = m_fiche.Layout().code;
  GDataTable members(static_cast<int>(m_memberTable));
  return members.GetEqual(m_memberKey, const_cast<CFamTiersView*>(this)->GetBuffer() + code.offset, code.width) >= 0;
}

void CFamTiersView::AfterSave() {
  const std::vector<int> groupes = m_fiche.GroupesModifies(GetBuffer());
  if (!groupes.empty() && AMembres())
    if (std::unique_ptr<IModifParams> dialog = IModifParams::Create(m_kind, GetBuffer())) {
      for (int groupe : groupes) dialog->Cocher(groupe);
      dialog->Proposer(this);
    }
  m_fiche.Copier(GetBuffer());
}

void CFamTiersView::OnUpdateDelete(QAction* action) const { action->setEnabled(false); }
