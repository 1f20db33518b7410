#include "business/catalogue/CComposant.h"
#include "data/GTableClasses.h"

#include <cstring>
#include <vector>

#include "business/catalogue/ArticlePriceCalculator.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/CJlEnvoiCaisse.h"
#include "business/catalogue/Libelles.h"
#include "business/catalogue/RecordBytes.h"
#include "data/EAppServices.h"
#include "dict/Societe.h"

namespace {

// Company option: every composed article keeps its components' amounts.
constexpr int kSocieteMajComposants = dict::Societe::OptionMAJArtCompose.offset;

double GetComposant(const uint8_t* r, int offset) { return RecordGet<double>(r, offset); }

}  // namespace

CComposant::CComposant() : GDataTable(kTableId) {}
CComposant::CComposant(Temporaire) : GDataTable(kTableId, nullptr, -1, 0, false) {}
CComposant::~CComposant() = default;

CArticle& CComposant::Articles() {
  if (!m_articles) m_articles = std::make_unique<CArticle>();
  return *m_articles;
}

bool CComposant::LireArticle(const uint8_t* composant) {
  return Articles().GetEqual(0, composant + kCodeComposant, kCodeSize) >= 0;
}

void CComposant::SetRangeCompose(const Chaine& compose) {
  char key[kCodeSize];
  PutCode(key, compose, kCodeSize);
  SetKeyRange(0, key, kCodeSize, nullptr, 0);
}

bool CComposant::ChercherDefinition(const Chaine& compose, const Chaine& composant) {
  SetRangeCompose(compose);
  for (long p = GetFirst(0); p >= 0; p = GetNext()) {
    const auto* d = static_cast<const uint8_t*>(GetBuffer());
    if (Chaine(reinterpret_cast<const char*>(d + kCodeComposant), kCodeSize, true) == composant) return true;
  }
  return false;
}

void CComposant::SetRangeComposant(const Chaine& composant) {
  char key[kCodeSize];
  PutCode(key, composant, kCodeSize);
  SetKeyRange(1, key, kCodeSize, nullptr, 0);
}

void CComposant::CalcExtensions() {
  GDataTable::CalcExtensions();
  CalcVentilation();
}

long CComposant::Update(long position) {
  if (!Record()) return -1;
  CJlEnvoiCaisse journal(GetSchema());
  journal.NoteModification(*this, CJlEnvoiCaisse::typeComposant, ChampTexte(Record(), kCodeCompose, kCodeSize),
                           ChampTexte(Record(), kCodeComposant, kCodeSize), Chaine());
  return GDataTable::Update(position);
}

void CComposant::CalcVentilation() {
  uint8_t* r = Record();
  if (!r) return;
  const uint8_t* compose = m_compose;
  if (!compose) {
    if (Articles().GetEqual(0, r + kCodeCompose, kCodeSize) < 0) return;
    compose = static_cast<const uint8_t*>(Articles().GetBuffer());
  }
  const double quantite = GetComposant(r, kQuantite);
  for (int i = 0; i < kNbTarifs; ++i) {
    const double pourc = GetComposant(r, kPourcVentilation + 8 * i);
    if (pourc != 0 && quantite != 0)
      RecordPut(r, kMontantVentilation + 8 * i, GetComposant(compose, CArticle::kPxVenteHT + 8 * i) * pourc / 100);
  }
}

bool CComposant::CalcPrixCompose(uint8_t* compose, bool achat, bool ht, bool ttc, int tarif, bool& modifie,
                                 uint8_t* edite) {
  if (!compose || (!achat && !ht && !ttc) || tarif < 0 || tarif > kNbTarifs) return false;
  const bool modeHT = !achat && ht;
  const bool modeTTC = !achat && !ht;
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  const bool majComposants = (societe && societe[kSocieteMajComposants]) ||
                             compose[CArticle::kTypeArt] == CArticle::typeForfait ||
                             compose[CArticle::kTypeArt] == CArticle::typeHorsStock;
  // The composed article's buffer must not be re-read by the shares below.
  const uint8_t* composeEdite = m_compose;
  SetCompose(compose);
  SetRangeCompose(ChampTexte(compose, CArticle::kCodeArt, CArticle::kCodeArtSize));
  std::vector<long> positions;
  for (long p = GetFirst(0); p >= 0; p = GetNext()) positions.push_back(p);

  // Taxes common to every component.
  bool premier = true, uniformes = true;
  uint8_t tva = 0, tpf = 0;
  double total[kNbTarifs] = {};
  for (long p : positions) {
    if (RePos(p) < 0) continue;
    const uint8_t* c = Record();
    const bool existe = LireArticle(c);
    const auto* a = static_cast<const uint8_t*>(Articles().GetBuffer());
    if (existe) {
      if (premier) {
        tva = a[CArticle::kCodeTVA];
        tpf = a[CArticle::kCodeTPF];
        premier = false;
      } else if (a[CArticle::kCodeTVA] != tva || a[CArticle::kCodeTPF] != tpf) {
        uniformes = false;
      }
    }
    bool fixe = false;
    for (int i = 0; i < kNbTarifs && !achat; ++i) fixe = fixe || GetComposant(c, kMontantVentilation + 8 * i) != 0;
    if (fixe) {
      for (int i = 0; i < kNbTarifs; ++i) total[i] += GetComposant(c, kMontantVentilation + 8 * i);
      continue;
    }
    if (!existe) continue;
    Articles().InitCalculPrix();
    const double quantite = GetComposant(c, kQuantite);
    for (int t = 0; t < kNbTarifs; ++t) {
      Articles().GetCalculPrix()->CalcPxVenteTTC(t, false);
      const int offset = achat ? CArticle::kPxAchat : modeHT ? CArticle::kPxVenteHT + 8 * t : CArticle::kPxVenteTTC + 8 * t;
      total[t] += quantite * GetComposant(a, offset);
    }
  }

  if (modeHT) {
    const bool avecEdite = edite != nullptr;
    const double qteEditee = avecEdite ? GetComposant(edite, kQuantite) : 0;
    auto estEdite = [&](const uint8_t* c) {
      return avecEdite && std::strncmp(reinterpret_cast<const char*>(c + kCodeComposant),
                                       reinterpret_cast<const char*>(edite + kCodeComposant), kCodeSize) == 0;
    };
    for (long p : positions) {
      if (RePos(p) < 0) continue;
      uint8_t* c = Record();
      const bool existe = LireArticle(c);
      const auto* a = static_cast<const uint8_t*>(Articles().GetBuffer());
      const double quantite = GetComposant(c, kQuantite);
      for (int i = 0; i < kNbTarifs; ++i) {
        if (total[i] == 0) continue;
        const int montant = kMontantVentilation + 8 * i;
        const double m = GetComposant(c, montant);
        if ((m == 0 || total[i] != GetComposant(compose, CArticle::kPxVenteHT + 8 * i) || modifie) && existe && modifie &&
            estEdite(c)) {
          if (m == 0) {
            RecordPut(c, montant, GetComposant(a, CArticle::kPxVenteHT + 8 * i) * quantite);
          } else if (qteEditee != 0) {
            const double nouveau = m / qteEditee * quantite;
            total[i] += nouveau - m;
            RecordPut(c, montant, nouveau);
          }
        }
        RecordPut(c, kPourcVentilation + 8 * i, GetComposant(c, montant) / total[i] * 100);
      }
      if (majComposants && modifie && estEdite(c)) Update(p);
    }
    bool different = false;
    for (int i = 0; i < kNbTarifs; ++i) different = different || total[i] != GetComposant(compose, CArticle::kPxVenteHT + 8 * i);
    if (different) {
      for (int i = 0; i < kNbTarifs; ++i)
        if (GetComposant(compose, CArticle::kPxVenteHT + 8 * i) == 0) RecordPut(compose, CArticle::kPxVenteHT + 8 * i, total[i]);
      for (long p : positions) {
        if (RePos(p) < 0) continue;
        uint8_t* c = Record();
        for (int i = 0; i < kNbTarifs; ++i)
          if (total[i] != 0)
            RecordPut(c, kPourcVentilation + 8 * i, GetComposant(c, kMontantVentilation + 8 * i) / total[i] * 100);
        if (majComposants && modifie && !estEdite(c)) Update(p);
      }
    }
    modifie = false;
    if (edite) std::memset(edite, 0, kTailleRecord);
  }
  SetCompose(composeEdite);

  bool vide = true;
  for (double t : total) vide = vide && t == 0;
  if (vide) return false;
  if (uniformes && !premier) {
    compose[CArticle::kCodeTPF] = tpf;
    for (int i = 0; i < kNbTarifs; ++i)
      if (total[i] != 0) {
        compose[CArticle::kCodeTVA + i] = tva;
        break;
      }
  }

  // The composed article's prices through its price calculator.
  CArticle& article = Articles();
  const int taille = article.GetSizeBuffer();
  std::memcpy(article.GetBuffer(), compose, taille);
  article.InitCalculPrix();
  ArticlePriceCalculator& calcul = *article.GetCalculPrix();
  auto* r = static_cast<uint8_t*>(article.GetBuffer());
  const int m = r[CArticle::kCalculTTCAchatCoef] ? 2 : 0;
  if (achat) {
    RecordPut(r, CArticle::kPxAchat, total[0]);
    calcul.CalcPrixRevientCourant(false);
    calcul.CalcPrixRevientCourant(true);
  } else {
    const int de = tarif == 0 ? 0 : tarif - 1, a = tarif == 0 ? kNbTarifs - 1 : tarif - 1;
    for (int t = de; t <= a; ++t) {
      if (modeTTC) {
        RecordPut(r, CArticle::kPxVenteTTC + 8 * t, total[t]);
        if (tarif == 0) calcul.CalcPxVenteHTFromTTC(t, true, false);
        calcul.CalcTarifFromCoeff(t, true, false, m);
        if (tarif == 0) calcul.ArrondirPxVente(t, 0, false);
      } else {
        RecordPut(r, CArticle::kPxVenteHT + 8 * t, total[t]);
        calcul.CalcTarifFromCoeff(t, true, false, m);
        calcul.ArrondirPxVente(t, 0, false);
      }
    }
  }
  std::memcpy(compose, r, taille);
  return true;
}

TRALON_TABLE_CLASS(CComposant);
