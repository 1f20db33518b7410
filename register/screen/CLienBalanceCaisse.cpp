#include "register/screen/CLienBalanceCaisse.h"

#include "business/catalogue/CArticle.h"
#include "business/catalogue/RecordBytes.h"
#include "dict/Article.h"

CLienBalanceCaisse::CLienBalanceCaisse(const CRegisterSettings& settings, bool balanceSociete)
    : m_lien(settings, balanceSociete) {}

int CLienBalanceCaisse::Demarrer() { return m_lien.Demarrer(); }

double CLienBalanceCaisse::Peser(const CArticle& article, int tarif) {
  const uint8_t* a = static_cast<const uint8_t*>(article.GetBuffer());
  const int liste = tarif >= 0 && tarif < CArticle::kNbTarifs ? tarif : 0;
  const double prix = RecordGet<double>(a, CArticle::kPxVenteTTC + 8 * liste);
  const Chaine designation(reinterpret_cast<const char*>(a + CArticle::kDesignation),
                           dict::Article::Designation.width, true);
  return m_lien.Peser(prix, designation);
}

void CLienBalanceCaisse::AfficherArticle(int quantite, double prixUnitaire, const Chaine& designation) {
  m_lien.AfficherLigne(quantite, prixUnitaire, designation);
}

void CLienBalanceCaisse::RazTicket() { m_lien.NouveauTicket(); }
