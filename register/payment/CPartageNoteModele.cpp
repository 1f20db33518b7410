#include "register/payment/CPartageNoteModele.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/StringText.h"
#include "business/catalogue/RecordBytes.h"
#include "business/catalogue/pictures/CImages.h"
#include "business/documents/CLigne.h"
#include "business/documents/CModeRegl.h"
#include "business/documents/CPiece.h"
#include "data/Rounding.h"

namespace {

// A line of more units than this is one unit for the whole line.
constexpr double kUnitesMaxPartage = 999;
// The side of the pictures of the units grid, and the colour a picture's
// pixels have where it is transparent unless its own corner says.
constexpr int kCotePartage = 32;
constexpr QRgb kMasquePartage = qRgb(244, 0, 161);

Chaine TextePartage(const uint8_t* r, int offset, int taille) {
  return Chaine(reinterpret_cast<const char*>(r + offset),
                static_cast<int>(strnlen(reinterpret_cast<const char*>(r + offset), static_cast<size_t>(taille))));
}

}  // namespace

void sReglementPartage::SetCode(const Chaine& code) {
  std::memset(codeModeRegl, 0, sizeof codeModeRegl);
  std::strncpy(codeModeRegl, code.GetString(), sizeof codeModeRegl - 1);
}

CPartageNoteModele::CPartageNoteModele(double resteAPayer, int decimales, const Chaine& devise)
    : m_nDecimales(decimales), m_strDevise(devise), m_dResteTicket(resteAPayer) {
  m_dResteAPartager = resteAPayer;
  m_unites.SetImages(&m_images);
}

double CPartageNoteModele::Arrondir(double valeur) const {
  RoundToDecimals(valeur, m_nDecimales);
  return valeur;
}

// --- the units ----------------------------------------------------------------------------

std::vector<SLignePartage> CPartageNoteModele::LireLignes(CPiece& piece) {
  std::vector<SLignePartage> lignes;
  piece.SetKeyRangeLignes();
  CLigne* table = piece.GetLignes();
  if (!table) return lignes;
  for (long p = table->GetFirst(CLigne::kCleLigne); p >= 0; p = table->GetNext()) {
    const auto* r = static_cast<const uint8_t*>(table->GetBuffer());
    SLignePartage ligne;
    ligne.type = r[CLigne::kTypeLigne];
    ligne.code = TextePartage(r, CLigne::kCodeArticle, CLigne::kTailleCodeArticle);
    ligne.libelle = TextePartage(r, CLigne::kDesignation, CLigne::kTailleDesignation);
    ligne.quantite = RecordGet<double>(r, CLigne::kQuantite);
    ligne.montant = RecordGet<double>(r, CLigne::kMontantTTC);
    lignes.push_back(std::move(ligne));
  }
  return lignes;
}

std::unique_ptr<CPartageRecord> CPartageNoteModele::NouvelleUnite(const Chaine& code, const Chaine& libelle,
                                                                  double montant) {
  return std::make_unique<CPartageRecord>(code, libelle, m_strDevise, montant, 0, 0, m_nDecimales, &m_dicoImages, 0);
}

void CPartageNoteModele::RemplirUnites(const std::vector<SLignePartage>& lignes) {
  auto comptee = [](const SLignePartage& l) { return l.type == 1 && l.montant > 0; };
  int nombre = 0;
  double total = 0;
  for (const SLignePartage& l : lignes)
    if (comptee(l)) {
      ++nombre;
      total += l.montant;
    }
  m_unites.Vider();
  if (nombre == 0) return;
  // Every counted line gives the same share of the discount, whatever its
  // amount; the last one takes what the rounding left.
  const double remise = Arrondir((total - m_dResteTicket) / nombre);
  double cumul = 0;
  int vus = 0;
  for (const SLignePartage& l : lignes) {
    if (!comptee(l)) continue;
    ++vus;
    double net = Arrondir(l.montant - remise);
    cumul = Arrondir(cumul + net);
    if (vus == nombre && cumul != Arrondir(m_dResteTicket)) net = Arrondir(net + (m_dResteTicket - cumul));
    const bool entiere = l.quantite >= 0 && l.quantite == std::floor(l.quantite) && l.quantite <= kUnitesMaxPartage;
    const int unites = entiere ? static_cast<int>(l.quantite) : 1;
    if (unites == 0) continue;
    const double unitaire = Arrondir(net / unites);
    double somme = 0;
    for (int u = 1; u <= unites; ++u) {
      somme = Arrondir(somme + unitaire);
      const double montant = u == unites && somme != net ? Arrondir(unitaire + (net - somme)) : unitaire;
      m_unites.Ajouter(NouvelleUnite(l.code, l.libelle, montant));
    }
  }
}

void CPartageNoteModele::AjouterImage(const Chaine& code, QImage image, bool transparente) {
  if (image.isNull() || m_dicoImages.Lookup(code)) return;
  QRgb coin = qRgb(0, 0, 0);
  if (image.width() > kCotePartage || image.height() > kCotePartage) {
    image = image.scaled(kCotePartage, kCotePartage, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    coin = image.pixel(0, 0) | 0xFF000000u;
  }
  const QRgb masque = transparente ? coin : kMasquePartage;
  image = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y) {
    auto* ligne = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x)
      if ((ligne[x] | 0xFF000000u) == masque) ligne[x] = 0;
  }
  m_dicoImages.SetAt(code, static_cast<int>(m_images.size()));
  m_images.push_back(std::move(image));
}

void CPartageNoteModele::ChargerImages(const std::vector<SLignePartage>& lignes, bool transparente) {
  CImages images;
  for (const SLignePartage& l : lignes) {
    if (l.type != 1 || !(l.montant > 0) || m_dicoImages.Lookup(l.code)) continue;
    if (images.Find(CImages::imageArticleVignette, l.code) >= 0) AjouterImage(l.code, images.GetImage(), transparente);
  }
}

// --- sharing one unit -----------------------------------------------------------------------

int CPartageNoteModele::UniteMarquee() const {
  for (int i = m_unites.GetSize() - 1; i >= 0; --i)
    if (m_unites.Get(i)->m_bMarque) return i;
  return -1;
}

int CPartageNoteModele::UnitePartageable() const {
  const int ligne = UniteMarquee();
  return ligne >= 0 && !m_unites.Get(ligne)->m_bPartageProduit ? ligne : -1;
}

bool CPartageNoteModele::PartagerProduit(int n) {
  const int ligne = UnitePartageable();
  if (ligne < 0 || n <= 0 || n > 255) return false;
  const CPartageRecord* unite = m_unites.Get(ligne);
  const double montant = unite->GetMontant();
  const Chaine code = unite->GetCode();
  const Chaine libelle = unite->GetLibelle() + " (" + Texte(kPartage) + ")";
  const double part = Arrondir(montant / n);
  if (!(part > 0)) return false;
  m_unites.Retirer(ligne);
  double total = 0;
  for (int k = 1; k <= n; ++k) {
    total += part;
    double cette = part;
    if (k == n && total != montant) cette = part - (total - montant);
    std::unique_ptr<CPartageRecord> partage = NouvelleUnite(code, libelle, cette);
    partage->m_bPartageProduit = true;
    m_unites.Inserer(ligne + k - 1, std::move(partage));
  }
  for (int i = 0; i < m_unites.GetSize(); ++i) m_unites.Get(i)->m_bMarque = false;
  m_dMontantPartie = 0;
  m_dTotalMarque = 0;
  m_nNbMarques = 0;
  return true;
}

// --- marking --------------------------------------------------------------------------------

void CPartageNoteModele::Basculer(int ligne) {
  CPartageRecord* unite = m_unites.Get(ligne);
  if (!unite) return;
  unite->m_bMarque = !unite->m_bMarque;
  if (unite->m_bMarque) {
    if (m_nNbMarques == 0) m_dSaisie = 0;
    ++m_nNbMarques;
    m_dMontantPartie += unite->GetMontant();
    m_dTotalMarque += unite->GetMontant();
  } else {
    --m_nNbMarques;
    m_dMontantPartie -= unite->GetMontant();
    m_dTotalMarque -= unite->GetMontant();
  }
  m_dMontantPartie = Arrondir(m_dMontantPartie);
  m_dTotalMarque = Arrondir(m_dTotalMarque);
  m_dSaisie = m_dMontantPartie;
  m_bNouvelleSaisie = m_dMontantPartie > 0;
  if (!m_bTropPercuAffiche && m_dMontantPartie < 0) {
    m_dSaisie = 0;
    m_nQuantite = 0;
    m_nDecimalesSaisies = -1;
  }
  m_unites.Actualiser(ligne);
}

// --- the payment-mode keys ------------------------------------------------------------------

const Chaine& CPartageNoteModele::GetCodeTouche(int id) const {
  static const Chaine aucun;
  const int k = id - kModeRegl1;
  return k >= 0 && k < kCodesModes ? m_codes[k] : aucun;
}

bool CPartageNoteModele::AfficherModesReglement(bool afficherCode, PageModes& page) {
  if (m_bRemplissage) return false;
  m_bRemplissage = true;
  CModeRegl modes;
  long position = modes.GetFirst(0);
  if (m_nPage < static_cast<int>(m_debutsPages.size())) {
    const long debut = m_debutsPages[static_cast<size_t>(m_nPage)];
    position = debut < 0 ? -1 : modes.RePos(debut);
  }
  if (m_debutsPages.empty()) m_debutsPages.push_back(position);
  m_nFleches = m_nPage > 0 ? kDeuxFleches : kSuivante;
  for (int k = 0; k < kModesParPage; ++k) {
    Touche& touche = page.touches[k];
    touche = Touche();
    if (position < 0) continue;
    const auto* r = static_cast<const uint8_t*>(modes.GetBuffer());
    const Chaine code = TextePartage(r, CModeRegl::kCode, CModeRegl::kTailleCode);
    const Chaine libelle = TextePartage(r, CModeRegl::kLibelle, CModeRegl::kTailleLibelle);
    m_codes[k] = code;
    touche.visible = true;
    touche.texte = afficherCode || libelle.IsEmpty() ? code : libelle;
    touche.infobulle = libelle.IsEmpty() ? code : libelle;
    position = modes.GetNext();
  }
  if (position < 0) m_nFleches = m_nFleches == kDeuxFleches ? kPrecedente : kSansFleche;
  const size_t suivante = static_cast<size_t>(m_nPage) + 1;
  if (m_debutsPages.size() <= suivante) m_debutsPages.resize(suivante + 1, -1);
  m_debutsPages[suivante] = m_nFleches == kSuivante || m_nFleches == kDeuxFleches ? position : -1;
  page.fleches = m_nFleches;
  m_bRemplissage = false;
  return true;
}

int CPartageNoteModele::TypeMode(const Chaine& code) {
  if (code.IsEmpty()) return -1;
  CModeRegl modes;
  char cle[CModeRegl::kTailleCode] = {};
  std::strncpy(cle, code.GetString(), sizeof cle - 1);
  if (modes.GetEqual(0, cle, sizeof cle) < 0) return -1;
  return static_cast<const uint8_t*>(modes.GetBuffer())[CModeRegl::kNature];
}

CPartageNoteModele::EtatBoutons CPartageNoteModele::MAJBoutonsReglement() const {
  EtatBoutons etat;
  const double montant = m_nQuantite ? m_dSaisie * m_nQuantite : m_dSaisie;
  const bool unites = m_unites.GetSize() > 0;
  const bool base = unites && (montant > 0 || m_dTotalMarque == 0);
  for (int k = 0; k < kCodesModes; ++k) {
    if (m_nQuantite && base) {
      const int type = TypeMode(m_codes[k]);
      etat.modes[k] = type == CModeRegl::natTitreRestaurant || type == CModeRegl::natChequeVacances;
    } else {
      etat.modes[k] = base;
    }
  }
  etat.multiReglements = unites && (m_dMontantPartie > 0 || (m_dMontantPartie == 0 && m_dTotalMarque == 0));
  etat.partageProduit = m_nNbMarques == 1;
  return etat;
}

// --- "Valider" ------------------------------------------------------------------------------

void CPartageNoteModele::OrdonnerReglements(bool chequeSuperieur, bool carteSuperieur) {
  auto limite = [&](int type) {
    return (type == CModeRegl::natCheque && !chequeSuperieur) || (type == CModeRegl::natCarte && !carteSuperieur);
  };
  const int n = m_reglements.GetSize();
  if (!(chequeSuperieur && carteSuperieur) && n > 0 && limite(TypeMode(m_reglements[n - 1].GetCode()))) {
    double compte = 0;
    for (int i = 0; i < n; ++i) compte += m_reglements[i].montantCompte;
    if (m_dResteTicket < Arrondir(compte)) {
      std::vector<sReglementPartage> cheques, cartes;
      for (int i = n - 1; i >= 0; --i) {
        const int type = TypeMode(m_reglements[i].GetCode());
        if (!limite(type)) break;
        (type == CModeRegl::natCheque ? cheques : cartes).push_back(m_reglements[i]);
        m_reglements.RemoveAt(i);
      }
      for (const sReglementPartage& r : cheques) m_reglements.Add(r);
      for (const sReglementPartage& r : cartes) m_reglements.Add(r);
    }
  }
  // By increasing change; equal changes keep their order.
  std::vector<sReglementPartage> ordre;
  for (int i = 0; i < m_reglements.GetSize(); ++i) ordre.push_back(m_reglements[i]);
  std::stable_sort(ordre.begin(), ordre.end(),
                   [](const sReglementPartage& a, const sReglementPartage& b) { return a.rendu < b.rendu; });
  for (int i = 0; i < static_cast<int>(ordre.size()); ++i) m_reglements.ElementAt(i) = ordre[static_cast<size_t>(i)];
}
