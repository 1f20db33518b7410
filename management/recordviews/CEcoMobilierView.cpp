#include "management/recordviews/CEcoMobilierView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <cstring>

#include "business/catalogue/CEcoMobilier.h"
#include "dict/BaremeEcoMobilier.h"
#include "dict/EcoMobilier.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/EFieldText.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "management/referenceviews/RecordPageControls.h"
#include "ui/controls/GEditCombo.h"

namespace {
namespace M = dict::EcoMobilier;
namespace BEcoMobilierView = dict::BaremeEcoMobilier;

const CFicheCodeView::Champ kCodeArticle{"&Code article :", CEcoMobilierView::IDC_CODE, M::CodeEcoMobilier};
const CFicheCodeView::Champ kCodeBareme{"&Code :", CBaremeEcoMobilierView::IDC_CODE, BEcoMobilierView::CodeBareme};

// The organisations' combo of either window, bound to the byte at `offset`.
RecordCombo* ComboOrganisme(CFicheCodeView* view, int offset, int id) {
  auto* combo = new RecordCombo(view, [view] { return view->GetBuffer(); }, offset, 1, id);
  ListeChoixCombo liste(combo->Combo());
  CBaremeEcoMobilier::RemplirComboOrganisme(&liste);
  return combo;
}
}  // namespace

CEcoMobilierView::CEcoMobilierView(QWidget* parent)
    : CFicheCodeView(IDD, kRight, &kCodeArticle, true,
                     {{"Libellé :", IDC_LIBELLE, M::Texte19}, {"Code douanier :", IDC_DOUANE, M::Texte120}}, parent) {
  SetKeyText(M::CodeEcoMobilier.offset, M::CodeEcoMobilier.width);
  SetNonCopie(M::Ident);
  SetIdentifiant(M::Ident);
  SetLibreEnCaisse();
  m_organisme = ComboOrganisme(this, M::Organisme.offset, IDC_ORGANISME);
  AddRow("Code organisme :", m_organisme->Combo());
  m_bareme = new GEditCombo(IDC_BAREME, this);
  m_bareme->Bind(FieldDesc(M::CodeBareme));
  m_bareme->Init(BEcoMobilierView::kTableId, BEcoMobilierView::Key1.number, -1, BEcoMobilierView::CodeBareme.id);
  AddRow("Barème :", m_bareme);
}

QComboBox* CEcoMobilierView::GetOrganisme() const { return m_organisme->Combo(); }

void CEcoMobilierView::UpdateControls() {
  CFicheCodeView::UpdateControls();
  if (GetTable()) m_organisme->Show();
}

bool CEcoMobilierView::event(QEvent* event) {
  EWindowMessage* message = EWindowMessage::From(event);
  if (!message || message->message != WM_VALUE_CHOSEN || message->wParam != IDC_BAREME)
    return CFicheCodeView::event(event);
  message->result = 0;
  // The scale chosen brings its organisation; one without a code changes
  // nothing.
  const EDataTable* baremes = m_bareme->GetData();
  const auto* bareme = baremes ? static_cast<const uint8_t*>(baremes->GetBuffer()) : nullptr;
  if (!bareme || !bareme[BEcoMobilierView::CodeBareme.offset]) return true;
  if (!IsModified()) SetModified(true);
  if (!IsModified()) return true;
  uint8_t* r = GetBuffer();
  r[M::Organisme.offset] = bareme[BEcoMobilierView::Organisme.offset];
  std::memcpy(r + M::CodeBareme.offset, bareme + BEcoMobilierView::CodeBareme.offset, M::CodeBareme.width);
  m_organisme->Show();
  m_bareme->UpdateFromRecord();
  return true;
}

CBaremeEcoMobilierView::CBaremeEcoMobilierView(QWidget* parent)
    : CFicheCodeView(IDD, kRight, &kCodeBareme, true, {{"Montant : ", IDC_MONTANT, BEcoMobilierView::MontantBareme}}, parent) {
  SetKeyText(BEcoMobilierView::CodeBareme.offset, BEcoMobilierView::CodeBareme.width);
  SetNonCopie(BEcoMobilierView::CodeBareme);
  SetLibreEnCaisse();
  m_organisme = ComboOrganisme(this, BEcoMobilierView::Organisme.offset, IDC_ORGANISME);
  AddRow("Code organisme :", m_organisme->Combo());
  m_poids = new RecordCheck(this, [this] { return GetBuffer(); }, BEcoMobilierView::IndicBareme.offset, IDC_POIDS,
                            "Proportionnel au poids (Kg)");
  Grid()->addWidget(m_poids->Box(), NextRow(), 0, 1, 2);
}

QComboBox* CBaremeEcoMobilierView::GetOrganisme() const { return m_organisme->Combo(); }

void CBaremeEcoMobilierView::UpdateControls() {
  CFicheCodeView::UpdateControls();
  if (!GetTable()) return;
  m_organisme->Show();
  m_poids->Show();
}
