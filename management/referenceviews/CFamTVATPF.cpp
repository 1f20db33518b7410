#include "management/referenceviews/CFamTVATPF.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "business/company/CSociete.h"
#include "data/EAppServices.h"
#include "dict/Famille.h"
#include "framework/qt/QtText.h"
#include "management/referenceviews/RecordPageControls.h"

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
  layout->addStretch(1);
}

void CFamTVATPF::OnSetActive() {
  for (RecordCombo* combo : m_tva) combo->Show();
  m_tpf->Show();
  m_tvaAchat->Show();
  m_calcul->Show();
}
