#include "management/referenceviews/CFamTVATPF.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "business/company/CSociete.h"
#include "data/EAppServices.h"
#include "business/catalogue/RecordBytes.h"
#include "data/GDataTable.h"
#include "dict/DEEE.h"
#include "dict/EcoMobilier.h"
#include "dict/Famille.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/qt/QtText.h"
#include "management/referenceviews/RecordPageControls.h"
#include "ui/browse/EEditTableCombos.h"

namespace {
namespace F = dict::Famille;

Chaine LibelleTarif(int k) {
  Chaine name;
  if (const uint8_t* s = EAppServices::CurrentSocieteRecord())
    name = Chaine(reinterpret_cast<const char*>(s + CSociete::kNomTarif + CSociete::kTailleNomTarif * k),
                  CSociete::kTailleNomTarif, true);
  if (name.IsEmpty()) name.FormatId(CFamTVATPF::kTarifN, k + 1);
  return name + " :";
}

// The text `texte` of the scale of `table` whose 16-bit key 0 is `code`;
// empty for none.
Chaine LibelleBareme(uint32_t table, int16_t code, const DFieldLayout& texte) {
  if (code == 0) return Chaine();
  GDataTable baremes(static_cast<int>(table));
  if (baremes.GetEqual(0, &code, sizeof code) < 0) return Chaine();
  return Chaine(static_cast<const char*>(baremes.GetBuffer()) + texte.offset, texte.width, true);
}
}  // namespace

CFamTVATPF::CFamTVATPF(CFichiersView& view, QWidget* parent) : CFamPage(IDD, view, parent) {
  setWindowTitle(ToQString("TVA / TPF"));
  const RecordSource record = [this] { return Record(); };
  CSociete* societe = SocieteCourante();
  auto* layout = new QVBoxLayout(this);
  auto* ventes = new QGroupBox(ToQString("TVA sur Ventes : "), this);
  auto* grid = new QGridLayout(ventes);
  for (int k = 0; k < kNbTarifs; ++k) {
    m_labels[k] = new QLabel(ToQString(LibelleTarif(k)), ventes);
    SetControlId(m_labels[k], kLabels[k]);
    m_tva[k] = new RecordCombo(this, record, F::CodeTVA0.At(k), 1, kCombos[k]);
    if (societe) societe->RemplirComboTVA(m_tva[k]->Combo());
    grid->addWidget(m_labels[k], k, 0);
    grid->addWidget(m_tva[k]->Combo(), k, 1);
  }
  layout->addWidget(ventes);

  auto* tpf = new QGroupBox(ToQString("TPF sur Ventes : "), this);
  auto* tpfLayout = new QGridLayout(tpf);
  m_tpf = new RecordCombo(this, record, F::CodeTPF.offset, 1, IDC_TPF);
  if (societe) societe->RemplirComboTPF(m_tpf->Combo());
  tpfLayout->addWidget(new QLabel(ToQString("&Taux :"), tpf), 0, 0);
  tpfLayout->addWidget(m_tpf->Combo(), 0, 1);
  tpfLayout->addWidget(new QLabel(ToQString("Calcul :"), tpf), 1, 0);
  m_calcul = new RecordChoice(this, record, F::CalculTPF.offset);
  const struct {
    int id;
    const char* text;
    uint8_t mode;
  } modes[] = {{IDC_AUCUN, "&Aucun", 0},
               {IDC_BASE_HT, "Base HT", 2},
               {IDC_BASE_HT_TVA, "Base HT + T&VA", 1},
               {IDC_POIDS_BRUT, "Poids brut (Kg)", 3},
               {IDC_POIDS_NET, "Poids net (Kg)", 4}};
  int row = 1;
  for (const auto& mode : modes) tpfLayout->addWidget(m_calcul->Add(mode.id, mode.text, mode.mode), row++, 1);
  layout->addWidget(tpf);

  auto* achats = new QGroupBox(ToQString("TVA sur Achats : "), this);
  auto* achatsLayout = new QGridLayout(achats);
  m_tvaAchat = new RecordCombo(this, record, F::TVAAchat.offset, 1, IDC_TVA_ACHAT);
  if (societe) societe->RemplirComboTVA(m_tvaAchat->Combo());
  achatsLayout->addWidget(new QLabel(ToQString("&Taux :"), achats), 0, 0);
  achatsLayout->addWidget(m_tvaAchat->Combo(), 0, 1);
  layout->addWidget(achats);

  auto* eco = new QGroupBox(ToQString("Eco taxes :"), this);
  auto* ecoLayout = new QGridLayout(eco);
  // The scales are kept by their 16-bit number, the first field of each.
  auto* deee = new EEditTableCombo(IDC_DEEE, eco, dict::DEEE::kTableId, false);
  deee->SetBuffer(F::ValeurFamille2.id, Record());
  auto* mobilier = new EEditTableCombo(IDC_ECO, eco, dict::EcoMobilier::kTableId, false);
  mobilier->SetBuffer(F::IdEcoMobilier.id, Record());
  m_deeeTexte = new QLabel(eco);
  SetControlId(m_deeeTexte, IDC_DEEE_TEXTE);
  m_ecoTexte = new QLabel(eco);
  SetControlId(m_ecoTexte, IDC_ECO_TEXTE);
  ecoLayout->addWidget(new QLabel(ToQString("Barème DEEE :"), eco), 0, 0);
  ecoLayout->addWidget(deee, 0, 1);
  ecoLayout->addWidget(m_deeeTexte, 0, 2);
  ecoLayout->addWidget(new QLabel(ToQString("Eco-participation sur mobilier :"), eco), 1, 0);
  ecoLayout->addWidget(mobilier, 1, 1);
  ecoLayout->addWidget(m_ecoTexte, 1, 2);
  // The page hears of the changes, not the group.
  SetOwnerWindow(deee, this);
  SetOwnerWindow(mobilier, this);
  layout->addWidget(eco);
  layout->addStretch(1);
}

void CFamTVATPF::MontrerBaremes() {
  const uint8_t* record = Record();
  if (!record) return;
  m_deeeTexte->setText(ToQString(LibelleBareme(dict::DEEE::kTableId, RecordGet<int16_t>(record, F::ValeurFamille2.offset),
                                               dict::DEEE::Libelle)));
  m_ecoTexte->setText(ToQString(LibelleBareme(dict::EcoMobilier::kTableId,
                                              RecordGet<int16_t>(record, F::IdEcoMobilier.offset),
                                              dict::EcoMobilier::Texte19)));
}

intptr_t CFamTVATPF::ForwardModified(intptr_t wParam, intptr_t lParam) {
  const intptr_t result = CFamPage::ForwardModified(wParam, lParam);
  if (wParam == IDC_DEEE || wParam == IDC_ECO) MontrerBaremes();
  return result;
}

void CFamTVATPF::OnSetActive() {
  for (RecordCombo* combo : m_tva) combo->Show();
  m_tpf->Show();
  m_tvaAchat->Show();
  m_calcul->Show();
  MontrerBaremes();
}
