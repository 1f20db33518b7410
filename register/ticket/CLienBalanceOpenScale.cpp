#include "register/ticket/CLienBalanceOpenScale.h"

#include "business/catalogue/CArticle.h"
#include "business/catalogue/RecordBytes.h"
#include "data/EAppServices.h"
#include "dict/Article.h"

CLienBalanceOpenScale::CLienBalanceOpenScale(const CRegisterSettings& settings, bool balanceSociete,
                                             IAttente* attente, IProgrammes* programmes)
    : m_lien(settings, balanceSociete, attente, programmes) {}

int CLienBalanceOpenScale::Demarrer() { return m_lien.Demarrer(); }

double CLienBalanceOpenScale::PrixNiveau(const uint8_t* article, int tarif) {
  if (tarif < 0 || tarif >= CArticle::kNbTarifs) tarif = 0;
  return RecordGet<double>(article, CArticle::kPxVenteTTC + 8 * tarif);
}

bool CLienBalanceOpenScale::PrixAuxCentGrammes(const uint8_t* article) {
  return article[dict::Article::OptionFamille3.offset] != 0;
}

double CLienBalanceOpenScale::Peser(const CArticle& article, int tarif) {
  const auto* a = static_cast<const uint8_t*>(article.GetBuffer());
  if (!a) return 0;
  const Chaine libelle(reinterpret_cast<const char*>(a + dict::Article::Designation.offset),
                       dict::Article::Designation.width, true);
  return m_lien.Peser(PrixNiveau(a, tarif), libelle, PrixAuxCentGrammes(a));
}

void CLienBalanceOpenScale::AfficherArticle(int quantite, double prixUnitaire, const Chaine& designation) {
  m_lien.AfficherLigne(quantite, prixUnitaire, designation);
}

void CLienBalanceOpenScale::RazTicket() { m_lien.NouveauTicket(); }

void CLienBalanceOpenScale::EnvoyerTotal(int lignes, double montant) {
  m_lien.AfficherTotal(lignes, montant, EAppServices::CurrentDecimals().amounts);
}
