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
// Messages of paying and cancelling a part.
constexpr unsigned kMsgRenduPartage = 20719, kMsgFondPartage = 6715, kMsgSuperieurPartage = 6863,
                   kMsgTropPercuPartage = 20720, kPersonnePartage = 20721;

// The amount of typed figures ("12", "12.", "12.5"), without the locale's
// decimal mark.
double ValeurFrappePartage(const Chaine& frappe) {
  long long entier = 0, fraction = 0, diviseur = 1;
  bool apres = false;
  for (const char* c = frappe.GetString(); *c; ++c) {
    if (*c == '.') {
      apres = true;
    } else if (*c >= '0' && *c <= '9') {
      if (apres) {
        fraction = fraction * 10 + (*c - '0');
        diviseur *= 10;
      } else {
        entier = entier * 10 + (*c - '0');
      }
    }
  }
  return static_cast<double>(entier) + static_cast<double>(fraction) / static_cast<double>(diviseur);
}

Chaine LibellePersonnePartage(int numero) {
  Chaine libelle;
  libelle.Format("%s %d", Texte(kPersonnePartage).GetString(), numero);
  return libelle;
}

bool RenduPossiblePartage(int type, bool monnaieTR) {
  return type == CModeRegl::natEspeces ||
         (monnaieTR && (type == CModeRegl::natTitreRestaurant || type == CModeRegl::natChequeVacances));
}

Chaine TextePartage(const uint8_t* r, int offset, int taille) {
  return Chaine(reinterpret_cast<const char*>(r + offset),
                static_cast<int>(strnlen(reinterpret_cast<const char*>(r + offset), static_cast<size_t>(taille))));
}

}  // namespace

void sReglementPartage::SetCode(const Chaine& code) {
  std::memset(codeModeRegl, 0, sizeof codeModeRegl);
  std::strncpy(codeModeRegl, code.GetString(), sizeof codeModeRegl - 1);
}

void sReglementMultiple::SetCode(const Chaine& code) {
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

void CPartageNoteModele::BasculerArticle(int ligne) {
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
  if (!m_bTropPercuAffiche && m_dMontantPartie < 0)
    Effacer();
  else
    AfficherMontant(m_dSaisie);
  m_unites.Actualiser(ligne);
}

// --- the keypad -----------------------------------------------------------------------------

void CPartageNoteModele::AfficherMontant(double montant) {
  m_strAffichage = CPartageRecord::TexteMontant(montant, m_nDecimales, Chaine());
  m_strFrappe.Empty();
}

void CPartageNoteModele::Effacer() {
  m_dSaisie = 0;
  m_nQuantite = 0;
  m_nDecimalesSaisies = -1;
  m_strAffichage = "0";
  m_strFrappe.Empty();
}

void CPartageNoteModele::RestaurerSaisie(double saisie, double montantPartie) {
  m_dMontantPartie = montantPartie;
  m_dSaisie = saisie;
  if (m_nDecimalesSaisies < 0)
    m_strAffichage.Format("%lld", static_cast<long long>(saisie));
  else
    m_strAffichage.Format("%.*f", m_nDecimalesSaisies, saisie);
  // Further figures go on from what is shown.
  m_strFrappe = saisie >= 0 ? m_strAffichage : Chaine();
}

bool CPartageNoteModele::ToucheClavier(int id, int decimalesMax, SClavier c) {
  if (id >= kChiffre0 && id <= kChiffre0 + 9) {
    // The figures typed so far are the number; it is read once, from
    // them, so that no sum of tenths drifts.
    if (c.nouvelle || c.saisie < 0) {
      c.frappe.Empty();
      c.decimales = -1;
    }
    c.nouvelle = false;
    if (c.decimales < 0) {
      if (c.frappe == "0") c.frappe.Empty();
      // Beyond a dozen figures nothing more is taken.
      if (c.frappe.GetLength() >= 12) return true;
    } else if (c.decimales >= decimalesMax) {
      return true;
    } else {
      ++c.decimales;
    }
    c.frappe += static_cast<char>('0' + (id - kChiffre0));
    c.saisie = ValeurFrappePartage(c.frappe);
    RoundToDecimals(c.saisie, c.decimales < 0 ? 0 : c.decimales);
    c.affichage = c.frappe;
    return true;
  }
  switch (id) {
    case kVirgule:
      if (c.decimales >= 0 && !c.nouvelle) return true;
      if (c.nouvelle || c.saisie < 0) {
        c.frappe.Empty();
        c.saisie = 0;
        c.nouvelle = false;
      }
      if (c.frappe.IsEmpty()) c.frappe = "0";
      c.frappe += ".";
      c.decimales = 0;
      c.saisie = ValeurFrappePartage(c.frappe);
      c.affichage = c.frappe + "0";
      return true;
    case kEffacer:
      c.saisie = 0;
      c.quantite = 0;
      c.decimales = -1;
      c.affichage = "0";
      c.frappe.Empty();
      return true;
    case kQuantiteTouche: {
      const double entier = std::trunc(c.saisie);
      const int quantite = entier > 0 && entier < 1e6 ? static_cast<int>(entier) : 0;
      ToucheClavier(kEffacer, decimalesMax, c);
      c.quantite = quantite;
      return true;
    }
    default:
      return false;
  }
}

bool CPartageNoteModele::OnTouche(int id) {
  if (ToucheClavier(id, m_nDecimales,
                    {m_dSaisie, m_nDecimalesSaisies, m_nQuantite, m_bNouvelleSaisie, m_strFrappe, m_strAffichage}))
    return true;
  switch (id) {
    case kMultiReglements:
      SaisirMultiReglements(0, Chaine());
      return true;
    default:
      break;
  }
  if (id >= kModeRegl1 && id < kModeRegl1 + kCodesModes) {
    const Chaine code = GetCodeTouche(id);
    if (!code.IsEmpty()) ReglerPartie(code);
    return true;
  }
  return false;
}

// --- paying a part --------------------------------------------------------------------------

double CPartageNoteModele::RendreMonnaie(int type, double plafond) {
  double rendu = Arrondir(m_dSaisie - m_dMontantPartie);
  if (rendu > plafond) rendu = Arrondir(plafond);
  if (!(rendu > 0) || !(m_dMontantPartie > 0)) return 0;
  if (!RenduPossiblePartage(type, m_regles.monnaieTR)) return 0;
  Chaine question;
  question.Format(Texte(kMsgRenduPartage).GetString(),
                  CPartageRecord::TexteMontant(rendu, m_nDecimales, m_strDevise).GetString());
  if (!m_hote->Demander(question)) return 0;
  const double especes = Arrondir(m_hote->EspecesEnCaisse());
  if (especes < rendu) {
    Chaine fond;
    fond.Format(Texte(kMsgFondPartage).GetString(), m_nDecimales, especes, m_strDevise.GetString(), m_nDecimales, rendu,
                m_strDevise.GetString());
    if (!m_hote->Demander(fond)) return 0;
  }
  const bool tiroir = type == CModeRegl::natEspeces           ? m_regles.tiroirEspeces
                      : type == CModeRegl::natTitreRestaurant ? m_regles.tiroirTR
                                                              : m_regles.tiroirChequeVacances;
  if (tiroir) m_hote->OuvrirTiroir();
  m_dSaisie = m_dMontantPartie;
  return rendu;
}

void CPartageNoteModele::Refuser(int type) {
  Chaine texte;
  texte.Format(Texte(kMsgSuperieurPartage).GetString(), CModeRegl::LibelleNature(static_cast<uint8_t>(type)).GetString());
  m_hote->Avertir(texte);
}

std::unique_ptr<CPartageRecord> CPartageNoteModele::NouvellePartie(int numero, double recu, double rendu, double garde,
                                                                   double du) {
  const Chaine libelle = LibellePersonnePartage(numero);
  return std::make_unique<CPartageRecord>(Chaine(), libelle, m_strDevise, recu, rendu, garde, m_nDecimales, nullptr, du);
}

bool CPartageNoteModele::ReglerPartie(const Chaine& code) {
  const double saisieAvant = m_dSaisie, partieAvant = m_dMontantPartie;
  const bool lignes = !m_multiReglements.empty();
  const int type = lignes ? -1 : TypeMode(code);
  if (!lignes && type < 0) return false;
  if (m_nQuantite) m_dSaisie = Arrondir(m_nQuantite * m_dSaisie);
  // No unit marked: the part is all that is left, less what the previous
  // payer overpaid.
  const bool toutLeReste = m_dTotalMarque == 0;
  if (toutLeReste) {
    const double du = Arrondir(m_dResteAPartager + m_dTropPercu);
    if (m_dSaisie <= 0 && m_dSaisie < du) m_dSaisie = du;
    m_dMontantPartie = du;
  }
  if (!lignes && m_dSaisie > m_dMontantPartie &&
      ((type == CModeRegl::natCheque && !m_regles.chequeSuperieur) ||
       (type == CModeRegl::natCarte && !m_regles.carteSuperieur))) {
    Refuser(type);
    RestaurerSaisie(saisieAvant, partieAvant);
    return false;
  }
  // Less than the part: the rest in several payments.
  if (!lignes && m_dSaisie > 0 && m_dSaisie < m_dMontantPartie) {
    const double premier = m_nQuantite ? Arrondir(m_dSaisie / m_nQuantite) : m_dSaisie;
    if (SaisirMultiReglements(premier, code)) return true;
    RestaurerSaisie(saisieAvant, partieAvant);
    return false;
  }

  double recu = 0, rendu = 0, garde = 0;
  int typeRendu = -1;
  std::vector<sReglementPartage> nouvelles;
  if (!lignes) {
    recu = m_dSaisie;
    rendu = RendreMonnaie(type, recu);
    sReglementPartage entree;
    entree.montantCompte = m_dSaisie;
    entree.montantPartie = m_dMontantPartie;
    entree.montantRecu = recu;
    entree.rendu = rendu;
    entree.SetCode(code);
    entree.quantite = m_nQuantite;
    garde = m_dSaisie;
    if (type == CModeRegl::natCarte && m_hote->AutoriserCarte(m_dSaisie) == IPartageHote::kAnnule) {
      RestaurerSaisie(saisieAvant, partieAvant);
      return false;
    }
    typeRendu = type;
    nouvelles.push_back(entree);
  } else {
    m_dSaisie = 0;
    double rendable = 0;
    for (const sReglementMultiple& l : m_multiReglements) {
      const int t = TypeMode(l.GetCode());
      if (RenduPossiblePartage(t, m_regles.monnaieTR)) rendable += l.montant;
      sReglementPartage entree;
      entree.montantCompte = entree.montantRecu = l.montant;
      entree.montantPartie = m_dMontantPartie;
      entree.quantite = l.quantite;
      entree.SetCode(l.GetCode());
      m_dSaisie = Arrondir(m_dSaisie + l.montant);
      if (t == CModeRegl::natEspeces)
        typeRendu = t;
      else if (typeRendu < 0 && (t == CModeRegl::natTitreRestaurant || t == CModeRegl::natChequeVacances))
        typeRendu = t;
      nouvelles.push_back(entree);
    }
    recu = garde = m_dSaisie;
    if (typeRendu >= 0) {
      rendu = RendreMonnaie(typeRendu, Arrondir(rendable));
      garde = m_dSaisie;
      if (rendu != 0) {
        // The last payment gives the change back: what it counts is what
        // the part kept less what the others count.
        sReglementPartage& dernier = nouvelles.back();
        double autres = 0;
        for (size_t i = 0; i + 1 < nouvelles.size(); ++i) autres += nouvelles[i].montantCompte;
        dernier.rendu = rendu;
        dernier.montantCompte = Arrondir(garde - autres);
      }
    }
  }
  for (const sReglementPartage& e : nouvelles) m_reglements.Add(e);

  const double du = m_dMontantPartie;
  m_dResteAPartager = Arrondir(m_dResteAPartager - (m_dMontantPartie - m_dTropPercu));
  m_dTropPercu = 0;
  m_ventilation.Vider();
  for (int i = m_unites.GetSize() - 1; i >= 0; --i) {
    const CPartageRecord* unite = m_unites.Get(i);
    if (!toutLeReste && !unite->m_bMarque) continue;
    m_ventilation.libelles[i] = unite->GetLibelle();
    m_ventilation.codesArticles[i] = unite->GetCode();
    m_ventilation.montantsUnites[i] = unite->GetMontant();
    m_ventilation.partages[i] = unite->m_bPartageProduit;
    m_unites.Retirer(i);
  }
  auto ventiler = [this](const Chaine& c, double montant, int quantite) {
    m_ventilation.codes.push_back(c);
    m_ventilation.montants.push_back(montant);
    m_ventilation.unitaires.push_back(quantite ? Arrondir(montant / quantite) : montant);
    m_ventilation.quantites.push_back(quantite ? quantite : 1);
  };
  if (!lignes)
    ventiler(code, recu, m_nQuantite);
  else
    for (const sReglementMultiple& l : m_multiReglements) ventiler(l.GetCode(), l.montant, l.quantite);
  m_ventilation.numero = m_nNbParties++;

  const double reste = toutLeReste ? 0 : Arrondir(m_dSaisie - m_dMontantPartie);
  m_dSaisie = reste;
  m_dMontantPartie = 0;
  m_dTotalMarque = 0;
  m_nNbMarques = 0;
  m_bTropPercuAffiche = false;
  if (reste == 0) {
    Effacer();
  } else {
    m_bTropPercuAffiche = m_regles.tropPercu || typeRendu == CModeRegl::natEspeces;
    if (m_bTropPercuAffiche) {
      m_nAnnulationPossible = 0;
      m_dSaisie = m_dTropPercu = m_dMontantPartie = -reste;
    } else {
      m_dSaisie = 0;
    }
    if (-m_dTropPercu >= m_dResteAPartager && m_dTropPercu != 0) {
      m_unites.Vider();
      m_dTropPercu = Arrondir(m_dTropPercu + m_dResteAPartager);
      m_dResteAPartager = 0;
    }
    AfficherMontant(m_dTropPercu);
    m_nDecimalesSaisies = -1;
    m_bNouvelleSaisie = true;
  }

  std::unique_ptr<CPartageRecord> partie = NouvellePartie(m_parties.GetSize() + 1, recu, rendu, garde, du);
  const CPartageRecord* ligne = partie.get();
  m_parties.Ajouter(std::move(partie));
  m_ventilation.tropPercu = -m_dTropPercu;
  m_ventilations[ligne] = m_ventilation;
  for (int i = m_reglements.GetSize() - 1; i >= 0 && !m_reglements[i].partie; --i) m_reglements.ElementAt(i).partie = ligne;
  m_multiReglements.clear();
  m_nQuantite = 0;
  return true;
}

bool CPartageNoteModele::SaisirMultiReglements(double montant, const Chaine& code) {
  const double total = m_dMontantPartie != 0 ? m_dMontantPartie : Arrondir(m_dResteAPartager + m_dTropPercu);
  std::vector<sReglementMultiple> lignes;
  bool paye = false;
  if (m_hote->MultiReglements(total, montant, m_nQuantite, code, lignes) && !lignes.empty()) {
    m_multiReglements = std::move(lignes);
    m_nQuantite = 0;
    paye = ReglerPartie(Chaine());
  }
  m_multiReglements.clear();
  m_nQuantite = 0;
  return paye;
}

Chaine CPartageNoteModele::TexteTropPercu() const {
  if (!m_bTropPercuAffiche || m_dTropPercu == 0) return Chaine();
  return CPartageRecord::TexteMontant(-m_dTropPercu, m_nDecimales, m_strDevise);
}

// --- a paid part ----------------------------------------------------------------------------

bool CPartageNoteModele::OuvrirDetailsPartie(int ligne) {
  const CPartageRecord* partie = m_parties.Get(ligne);
  if (!partie) return false;
  const auto trouvee = m_ventilations.find(partie);
  if (trouvee == m_ventilations.end()) return false;
  const sDetailsVentilation copie = trouvee->second;
  if (!m_hote->DetailsPartie(copie, m_nAnnulationPossible)) return false;
  // The breakdown dialog refuses itself while an overpayment is carried;
  // the model holds to it too.
  if (m_nAnnulationPossible == 0) return false;
  return AnnulerPartie(ligne);
}

bool CPartageNoteModele::AnnulerPartie(int ligne) {
  const CPartageRecord* partie = m_parties.Get(ligne);
  if (!partie) return false;
  const auto trouvee = m_ventilations.find(partie);
  if (trouvee == m_ventilations.end()) return false;
  const sDetailsVentilation details = trouvee->second;
  for (int i = m_reglements.GetSize() - 1; i >= 0; --i)
    if (m_reglements[i].partie == partie) m_reglements.RemoveAt(i);
  m_ventilations.erase(trouvee);
  m_dResteAPartager = Arrondir(m_dResteAPartager + partie->GetMontantSup());
  m_parties.Retirer(ligne);
  for (const auto& [index, libelle] : details.libelles) {
    const auto code = details.codesArticles.find(index);
    const auto montant = details.montantsUnites.find(index);
    std::unique_ptr<CPartageRecord> unite =
        NouvelleUnite(code == details.codesArticles.end() ? Chaine() : code->second, libelle,
                      montant == details.montantsUnites.end() ? 0 : montant->second);
    const auto partage = details.partages.find(index);
    unite->m_bPartageProduit = partage != details.partages.end() && partage->second;
    m_unites.Inserer(index, std::move(unite));
  }
  for (int i = 0; i < m_parties.GetSize(); ++i) {
    m_parties.Get(i)->SetCellule(0, LibellePersonnePartage(i + 1));
    m_parties.Actualiser(i);
  }
  return true;
}

// --- the payment-mode keys ------------------------------------------------------------------

const Chaine& CPagesModesPartage::GetCodeTouche(int id) const {
  static const Chaine aucun;
  const int k = id - kModeRegl1;
  return k >= 0 && k < kCodesModes ? m_codes[k] : aucun;
}

bool CPagesModesPartage::AfficherModesReglement(bool afficherCode, PageModes& page) {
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

int CPagesModesPartage::TypeMode(const Chaine& code) {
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
