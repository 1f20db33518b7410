#include "management/payments/CRemiseVirementView.h"

#include <cstring>

#include "base/ELockFile.h"
#include "reports/payments/PrintLettresCheques.h"

const std::pair<int, const char*> CRemiseVirementView::kTypes[13] = {
    {0, "Chèque"},           {3, "Carte bancaire"},       {4, "Espèces"},          {1, "Lettre de change"},
    {2, "Prélèvement"},      {5, "Lettre au porteur"},    {6, "Lettre de crédit"}, {7, "Contre-remboursement"},
    {8, "Virement"},         {9, "Billet à ordre"},       {14, "Titre restaurant"}, {18, "Chèque-Vacances"},
    {remise_bq::kTypeTous, "Tous"}};

const GenreRemise CRemiseVirementView::kGenre{true,
                                              "Décaissements",
                                              IDD,
                                              ID_COMMANDE,
                                              ID_VALIDER,
                                              kStringReglFrn,
                                              kStringSaisieReglements,
                                              kStringVerrou,
                                              kStringAutrePoste,
                                              kStringDroit,
                                              kStringNumeroUtilise,
                                              "Règlements Fourn.",
                                              "Générer Règlements/Fourn",
                                              &remise_bq::kRemiseFournisseurs,
                                              ID_VALIDER,
                                              ID_IMPRIMER,
                                              kTypes,
                                              13};

CRemiseVirementView::CRemiseVirementView(std::unique_ptr<ELockFile> verrou)
    : CRemiseBqView(kGenre, std::move(verrou), nullptr) {}

CRemiseVirementView* CRemiseVirementView::GetOuverte() {
  return static_cast<CRemiseVirementView*>(CRemiseBqView::GetOuverte(kGenre));
}

CRemiseVirementView* CRemiseVirementView::Ouvrir(QMdiArea* area, QWidget* parent) {
  return static_cast<CRemiseVirementView*>(OuvrirGenre(kGenre, area, parent, [](std::unique_ptr<ELockFile> verrou) {
    return new CRemiseVirementView(std::move(verrou));
  }));
}

sKeyRange CRemiseVirementView::GetKeyRange() const { return CPaiementRemise::KeyRange(GetFiltre()); }

bool CRemiseVirementView::IsInFilter(const uint8_t* payment) const {
  if (!m_test) m_test = std::make_unique<CPaiementRemiseVirement>();
  m_test->SetFiltre(&GetFiltre());
  std::memcpy(m_test->GetBuffer(), payment, static_cast<size_t>(m_test->GetSizeBuffer()));
  return m_test->IsInFilter();
}

const uint8_t* CRemiseVirementView::GetBanque() const {
  m_banque = Banque();
  return m_banque.empty() ? nullptr : m_banque.data();
}

bool CRemiseVirementView::GetNumeroRemise(char* prefixe, int32_t& numero) const {
  const remise_bq::Numero& n = GetNumero();
  std::memcpy(prefixe, n.prefixe, sizeof n.prefixe);
  prefixe[sizeof n.prefixe - 1] = 0;
  numero = n.numero;
  return true;
}

void CRemiseVirementView::SaveGridState() { GetGrid().SaveCurrent(true); }

bool CRemiseVirementView::ImprimerVirement(bool validation) {
  if (m_imprimerBordereau) return m_imprimerBordereau(validation);
  return PrintRemiseVir(*this, this);
}

void CRemiseVirementView::LettresCheques() {
  if (m_imprimerLettres) {
    m_imprimerLettres();
    return;
  }
  PrintLettresCheques(*this, this);
}
