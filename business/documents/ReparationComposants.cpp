#include "business/documents/ReparationComposants.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "business/catalogue/CArticle.h"
#include "business/catalogue/CComposant.h"
#include "business/catalogue/RecordBytes.h"
#include "business/documents/CLigne.h"
#include "business/documents/CLigneComp.h"
#include "business/documents/CPiece.h"

namespace {

using CleLigneRep = std::array<uint8_t, CLigneComp::kTailleCleLigne>;

Chaine Texte(const uint8_t* r, int offset, int size) { return Chaine(reinterpret_cast<const char*>(r + offset), size, true); }

Chaine Nombre(double value) {
  Chaine t;
  t.Format("%g", value);
  return t;
}

CorrectionComposant Correction(const uint8_t* c, const char* champ, const Chaine& ancienne, const Chaine& nouvelle) {
  CorrectionComposant k;
  k.typePiece = c[CLigneComp::kTypePiece];
  k.prefixe = Texte(c, CLigneComp::kPrefixe, CLigneComp::kNumPiece - CLigneComp::kPrefixe);
  k.numero = RecordGet<int32_t>(c, CLigneComp::kNumPiece);
  k.groupe = RecordGet<int32_t>(c, CLigneComp::kGroupe);
  k.position = RecordGet<double>(c, CLigneComp::kPosition);
  k.composant = RecordGet<int16_t>(c, CLigneComp::kNumComposant);
  k.article = Texte(c, CLigneComp::kCodeArticle, CLigneComp::kTailleCodeArticle);
  k.champ = champ;
  k.ancienne = ancienne;
  k.nouvelle = nouvelle;
  return k;
}

class Reparation {
 public:
  explicit Reparation(std::vector<CorrectionComposant>& liste) : m_liste(liste) {}
  CLigneComp& Composants() { return m_composants; }

  bool Ligne(const CleLigneRep& cle) {
    if (m_lignes.GetEqual(0, cle.data(), static_cast<int>(cle.size())) < 0) return true;
    const auto* l = static_cast<const uint8_t*>(m_lignes.GetBuffer());
    const Chaine code = Texte(l, CLigne::kCodeArticle, CLigne::kTailleCodeArticle);
    char codeArt[CArticle::kCodeArtSize] = {};
    std::memcpy(codeArt, l + CLigne::kCodeArticle, strnlen(reinterpret_cast<const char*>(l + CLigne::kCodeArticle),
                                                       std::min<size_t>(CLigne::kTailleCodeArticle, sizeof codeArt) - 1));
    if (m_articles.GetEqual(0, codeArt, CArticle::kCodeArtSize) < 0) return true;
    const uint8_t genre = static_cast<const uint8_t*>(m_articles.GetBuffer())[CArticle::kTypeArt];
    if (genre == CArticle::typeSimple) return Supprimer(cle);
    if (genre == CArticle::typeCompose) return Composes(cle, l, code);
    return true;
  }

 private:
  uint8_t* C() { return static_cast<uint8_t*>(m_composants.GetBuffer()); }

  // Component lines left under a simple article's line.
  bool Supprimer(const CleLigneRep& cle) {
    std::vector<long> positions;
    for (long p = m_composants.GetFirstComposant(cle.data()); p >= 0; p = m_composants.GetNext()) {
      positions.push_back(p);
      m_liste.push_back(Correction(C(), "Ligne", Texte(C(), CLigneComp::kCodeArticle, CLigneComp::kTailleCodeArticle),
                                   "supprimée"));
    }
    for (long p : positions)
      if (!m_composants.DeleteOne(p)) return false;
    return true;
  }

  bool Composes(const CleLigneRep& cle, const uint8_t* ligne, const Chaine& compose) {
    const double qteParent = RecordGet<double>(ligne, CLigne::kQuantite);
    const double pxParent = RecordGet<double>(ligne, CLigne::kPxUnitHT);
    const Chaine devise = Texte(ligne, CLigne::kCodeDevise, CLigne::kTailleCodeDevise);
    double somme = 0;
    std::vector<long> positions;
    for (long p = m_composants.GetFirstComposant(cle.data()); p >= 0; p = m_composants.GetNext()) {
      positions.push_back(p);
      uint8_t* c = C();
      bool change = false;
      double qte = RecordGet<double>(c, CLigneComp::kQuantite);
      if (qteParent < 0 && qte > 0) {
        m_liste.push_back(Correction(c, "Quantité", Nombre(qte), Nombre(-qte)));
        qte = -qte;
        change = true;
      }
      const Chaine ancienne = Texte(c, CLigneComp::kCodeDevise, CLigneComp::kTailleCodeDevise);
      if (ancienne != devise) {
        m_liste.push_back(Correction(c, "Devise", ancienne, devise));
        RecordPutText(c, CLigneComp::kCodeDevise, CLigneComp::kTailleCodeDevise, devise.GetString());
        change = true;
      }
      const Chaine article = Texte(c, CLigneComp::kCodeArticle, CLigneComp::kTailleCodeArticle);
      if (qte == 0 && qteParent != 0 && m_definitions.ChercherDefinition(compose, article)) {
        const auto* d = static_cast<const uint8_t*>(m_definitions.GetBuffer());
        qte = qteParent * RecordGet<double>(d, CComposant::kQuantite);
        m_liste.push_back(Correction(c, "Quantité", Nombre(0), Nombre(qte)));
        change = true;
      }
      if (change) {
        RecordPut<double>(c, CLigneComp::kQuantite, qte);
        if (m_composants.Update(p) < 0) return false;
      }
      somme += RecordGet<double>(C(), CLigneComp::kPxUnitHT) * qte;
    }
    if (positions.empty() || std::fabs(somme - qteParent * pxParent) <= 1) return true;
    // The amounts no longer add up: each component takes its share of the
    // line's price for the document's tariff.
    for (long p : positions) {
      if (m_composants.RePos(p) < 0) return false;
      uint8_t* c = C();
      const Chaine prefixe = Texte(c, CLigneComp::kPrefixe, CLigneComp::kNumPiece - CLigneComp::kPrefixe);
      if (m_pieces.GetPiece(c[CLigneComp::kTypePiece], prefixe.GetString(), RecordGet<int32_t>(c, CLigneComp::kNumPiece)) <
          0)
        continue;
      const uint8_t tarifPiece = static_cast<const uint8_t*>(m_pieces.GetBuffer())[CPiece::kNumTarif];
      const int tarif = tarifPiece < CComposant::kNbTarifs ? tarifPiece : 0;
      const Chaine article = Texte(c, CLigneComp::kCodeArticle, CLigneComp::kTailleCodeArticle);
      if (!m_definitions.ChercherDefinition(compose, article)) continue;
      const auto* d = static_cast<const uint8_t*>(m_definitions.GetBuffer());
      const double prix = RecordGet<double>(d, CComposant::kPourcVentilation + 8 * tarif) * pxParent / 100;
      const double ancien = RecordGet<double>(c, CLigneComp::kPxUnitHT);
      if (prix == ancien) continue;
      m_liste.push_back(Correction(c, "Prix unitaire HT", Nombre(ancien), Nombre(prix)));
      RecordPut<double>(c, CLigneComp::kPxUnitHT, prix);
      if (m_composants.Update(p) < 0) return false;
    }
    return true;
  }

  std::vector<CorrectionComposant>& m_liste;
  CLigneComp m_composants;
  CLigne m_lignes;
  CArticle m_articles;
  CComposant m_definitions;
  CPiece m_pieces;
};

}  // namespace

bool ReparerLignesComposants(std::vector<CorrectionComposant>& corrections) {
  corrections.clear();
  Reparation reparation(corrections);
  CLigneComp& composants = reparation.Composants();
  std::vector<CleLigneRep> parents;
  for (long p = composants.GetFirst(CLigneComp::kCleComposant); p >= 0; p = composants.GetNext()) {
    CleLigneRep cle;
    std::memcpy(cle.data(), composants.GetBuffer(), cle.size());
    if (parents.empty() || parents.back() != cle) parents.push_back(cle);
  }
  if (!composants.StartTransaction()) return false;
  bool ok = true;
  for (const CleLigneRep& cle : parents) ok = ok && reparation.Ligne(cle);
  composants.SetKeyRange(CLigneComp::kCleComposant, nullptr, 0, nullptr, 0);
  if (ok && composants.CloseTransaction()) return true;
  composants.AbortTransaction();
  corrections.clear();
  return false;
}
