#include "management/referenceviews/CFamArrondi.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "base/StringText.h"
#include "business/company/CSociete.h"
#include "data/EAppServices.h"
#include "dict/Famille.h"
#include "framework/orvasse/EFieldText.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/qt/QtText.h"
#include "management/referenceviews/RecordPageControls.h"
#include "ui/views/CFichiersView.h"

namespace {
namespace F = dict::Famille;
constexpr unsigned kColCoefficient = 4674, kColArrondiTTC = 65502, kColMethode = 6901;

// The name of tariff k in the company settings; empty when it has none.
Chaine NomTarif(int k) {
  const uint8_t* s = EAppServices::CurrentSocieteRecord();
  if (!s) return Chaine();
  return Chaine(reinterpret_cast<const char*>(s + CSociete::kNomTarif + CSociete::kTailleNomTarif * k),
                CSociete::kTailleNomTarif, true);
}
}  // namespace

CFamArrondi::CFamArrondi(CFichiersView& view, QWidget* parent) : CFamPage(IDD, view, parent) {
  setWindowTitle(ToQString("Coefficients / Arrondis"));
  const RecordSource record = [this] { return Record(); };
  auto* layout = new QVBoxLayout(this);
  m_ttcCoeff = new RecordCheck(this, record, F::bCalculTTCAchatCoef.offset, IDC_TTC_COEFF,
                               "Calc&ul du Prix de Vente TTC en fonction du Prix d'Achat et du Coefficient");
  m_ttcCoeff->OnChange([this] { OnTTCCoeff(); });
  layout->addWidget(m_ttcCoeff->Box());

  auto* tableau = new QWidget(this);
  SetControlId(tableau, IDC_GRILLE);
  auto* grid = new QGridLayout(tableau);
  grid->addWidget(new QLabel(ToQString(Texte(kColCoefficient)), tableau), 0, 1);
  grid->addWidget(new QLabel(ToQString(Texte(kColArrondiTTC)), tableau), 0, 2);
  grid->addWidget(new QLabel(ToQString(Texte(kColMethode)), tableau), 0, 3);
  for (int k = 0; k < kNbTarifs; ++k) {
    m_titres[k] = new QLabel(ToQString(NomTarif(k)), tableau);
    grid->addWidget(m_titres[k], k + 1, 0);
    m_coeffs[k] = new EEdit(IDC_COEFF_0 + k, tableau);
    SetOwnerWindow(m_coeffs[k], this);
    EFieldDesc coeff = FieldDesc(F::Coeff0);
    coeff.offset = F::Coeff0.At(k);
    m_coeffs[k]->Bind(coeff);
    grid->addWidget(m_coeffs[k], k + 1, 1);
    m_arrondiTTC[k] = new RecordCheck(this, record, F::Arrondi0.At(k), IDC_ARRONDI_TTC_0 + k, "");
    grid->addWidget(m_arrondiTTC[k]->Box(), k + 1, 2);
    m_methodes[k] = new RecordCombo(this, record, F::MethodeArrondi0.At(k), F::MethodeArrondi0.width, IDC_METHODE_0 + k);
    CSociete::RemplirComboArrondi(m_methodes[k]->Combo());
    grid->addWidget(m_methodes[k]->Combo(), k + 1, 3);
  }
  layout->addWidget(tableau);

  auto* recalcul = new QGroupBox(ToQString("En saisie ou modification du prix d'achat, recalculer  les :"), this);
  auto* boutons = new QVBoxLayout(recalcul);
  m_recalcul = new RecordChoice(this, record, F::bRecalculCoeffFamille.offset);
  boutons->addWidget(m_recalcul->Add(IDC_COEFFICIENTS, "&Coefficients", 1));
  boutons->addWidget(m_recalcul->Add(IDC_TARIFS, "&Tarifs de vente", 0));
  layout->addWidget(recalcul);
  layout->addStretch(1);
}

QCheckBox* CFamArrondi::GetTTCCoeff() const { return m_ttcCoeff->Box(); }
QCheckBox* CFamArrondi::GetArrondiTTC(int k) const { return m_arrondiTTC[k]->Box(); }
QComboBox* CFamArrondi::GetMethode(int k) const { return m_methodes[k]->Combo(); }

void CFamArrondi::OnTTCCoeff() {
  uint8_t* record = Record();
  const uint8_t ttc = record[F::bCalculTTCAchatCoef.offset];
  if (!ttc) {
    bool arrondiTTC = false;
    for (int k = 0; k < kNbTarifs; ++k) arrondiTTC = arrondiTTC || record[F::Arrondi0.At(k)];
    if (!arrondiTTC) return EnableArrondiTTC();
    const int answer = EAppServices::ShowTaskMessage(this, Texte(kDecocherTTC), EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo,
                                                     Chaine(), EAppServices::kTaskIconInformation, 0);
    if (answer != EAppServices::kIdYes) return EnableArrondiTTC();
  }
  for (int k = 0; k < kNbTarifs; ++k) {
    record[F::Arrondi0.At(k)] = ttc;
    m_arrondiTTC[k]->Show();
  }
  EnableArrondiTTC();
}

void CFamArrondi::EnableArrondiTTC() {
  const uint8_t* record = Record();
  const bool libre = !record || !record[F::bCalculTTCAchatCoef.offset];
  for (RecordCheck* check : m_arrondiTTC) check->Box()->setEnabled(libre);
}

void CFamArrondi::OnSetActive() {
  m_ttcCoeff->Show();
  m_recalcul->Show();
  for (int k = 0; k < kNbTarifs; ++k) {
    m_coeffs[k]->UpdateFromRecord();
    m_arrondiTTC[k]->Show();
    m_methodes[k]->Show();
  }
  EnableArrondiTTC();
}
