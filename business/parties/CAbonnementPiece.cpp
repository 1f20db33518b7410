// The subscription processing of document lines, registered with the
// document model.
#include <cstring>

#include "business/catalogue/RecordBytes.h"
#include "business/documents/AbonnementsPiece.h"
#include "business/documents/CLigne.h"
#include "business/documents/CPiece.h"
#include "business/parties/CAbonnement.h"
#include "business/parties/PartiesCommon.h"

namespace {

[[maybe_unused]] uint8_t* Rec(const EDataTable& t) { return static_cast<uint8_t*>(t.GetBuffer()); }

int32_t NumeroLigne(const CLigne& ligne) { return RecordGet<int32_t>(Rec(ligne), CLigne::kNumAbonnement); }

class AbonnementsPieces : public IAbonnementsPiece {
 public:
  unsigned UtiliserPassage(CPiece& piece, CLigne& ligne) override {
    const int32_t numero = NumeroLigne(ligne);
    CAbtUsage usages;
    if (usages.GetEqualId(numero) < 0) return kMsgInutilisable;
    const Chaine client = parties::Texte(Rec(piece), CPiece::kCodeTiers, CPiece::kTailleCodeTiers);
    if (!usages.IsUtilisable(client.GetString()))
      return usages.IsUtilisable(nullptr) ? kMsgAutreClient : kMsgInutilisable;
    const long pos = usages.GetCurrent();
    if (usages.Lock(pos, false) < 0) return kEchecEcriture;
    uint8_t* u = Rec(usages);
    const auto restants = static_cast<int16_t>(RecordGet<int16_t>(u, CAbtUsage::kNbPassagesRestants) - 1);
    RecordPut<int16_t>(u, CAbtUsage::kNbPassagesRestants, restants);

    CAbtHisto histo;
    histo.InitBuffer();
    uint8_t* h = Rec(histo);
    histo.CopierPiece(piece);
    h[CAbtHisto::kCreation] = 0;
    RecordPut<int16_t>(h, CAbtHisto::kNbPassages, restants);
    std::memcpy(h + CAbtHisto::kCodeAbtDesc, u + CAbtUsage::kCodeAbtDesc, CAbtDesc::kTailleCode);
    std::memcpy(h + CAbtHisto::kLibelle, u + CAbtUsage::kLibelle, CAbtDesc::kTailleLibelle);
    RecordPut<int32_t>(h, CAbtHisto::kNumAbonnement, numero);
    std::memcpy(h + CAbtHisto::kIdLigne, Rec(ligne) + CLigne::kIdLigne, 4);
    const bool ok = histo.Insert() >= 0;
    usages.CalcEtat();
    const bool ecrit = ok && usages.Update(pos) >= 0;
    usages.Unlock();
    return ecrit ? 0 : kEchecEcriture;
  }

  bool RendrePassage(CPiece&, CLigne& ligne) override {
    CAbtUsage usages;
    if (usages.GetEqualId(NumeroLigne(ligne)) >= 0) {
      const long pos = usages.GetCurrent();
      if (usages.Lock(pos, false) < 0) return false;
      uint8_t* u = Rec(usages);
      RecordPut<int16_t>(u, CAbtUsage::kNbPassagesRestants,
                         static_cast<int16_t>(RecordGet<int16_t>(u, CAbtUsage::kNbPassagesRestants) + 1));
      usages.CalcEtat();
      const bool ok = usages.Update(pos) >= 0;
      usages.Unlock();
      if (!ok) return false;
    }
    CAbtHisto histo;
    histo.SetSansCalcul(true);
    const auto id = RecordGet<int32_t>(Rec(ligne), CLigne::kIdLigne);
    if (histo.GetByIdLigne(id) >= 0 && !histo.DeleteOne(histo.GetCurrent())) return false;
    RecordPut<int32_t>(Rec(ligne), CLigne::kNumAbonnement, 0);
    return true;
  }

  bool VendreAbonnement(CPiece& piece, CLigne& ligne) override {
    CAbtDesc descriptions;
    const Chaine code = parties::Texte(Rec(ligne), CLigne::kCodeArticle, CLigne::kTailleCodeArticle);
    if (descriptions.GetByCodeKey1(code.GetString()) < 0) return false;
    CAbtUsage usages;
    if (usages.CreerAbonnement(descriptions, piece) < 0) return false;
    std::memcpy(Rec(ligne) + CLigne::kNumAbonnement, Rec(usages) + CAbtUsage::kNumAbonnement, 4);
    return true;
  }

  bool SupprimerAbonnement(CPiece&, CLigne& ligne) override {
    CAbtUsage usages;
    if (usages.GetEqualId(NumeroLigne(ligne)) < 0) return true;
    if (!usages.SupprimerAbonnement()) return false;
    RecordPut<int32_t>(Rec(ligne), CLigne::kNumAbonnement, 0);
    return true;
  }

  bool RattacherHistorique(CLigne& ligne) override {
    const auto id = RecordGet<int32_t>(Rec(ligne), CLigne::kIdLigne);
    const auto origine = RecordGet<int32_t>(Rec(ligne), CLigne::kIdLigneOrigine);
    CAbtHisto histo;
    histo.SetSansCalcul(true);
    if (histo.GetByIdLigne(id) < 0) return true;
    CLigne sources;
    if (sources.GetEqual(CLigne::kCleIdLigne, &origine, sizeof origine) < 0) return true;
    return histo.RattacherLigne(id, origine, nullptr, true);
  }

  int32_t UsageExistant(CLigne& ligne) override {
    CAbtUsage usages;
    const int32_t numero = NumeroLigne(ligne);
    return numero != 0 && usages.GetEqualId(numero) >= 0 ? numero : 0;
  }

  int CodeTVA(CLigne& ligne) override {
    CAbtUsage usages;
    const int32_t numero = NumeroLigne(ligne);
    if (numero != 0 && usages.GetEqualId(numero) >= 0) return Rec(usages)[CAbtUsage::kCodeTVA];
    CAbtDesc descriptions;
    const Chaine code = parties::Texte(Rec(ligne), CLigne::kCodeArticle, CLigne::kTailleCodeArticle);
    if (descriptions.GetByCodeKey1(code.GetString()) < 0) return -1;
    return Rec(descriptions)[CAbtDesc::kCodeTVA];
  }
};

AbonnementsPieces g_abonnements;

}  // namespace

namespace parties {
void InitAbonnementsPieces() { documents::SetAbonnementsPiece(&g_abonnements); }
}  // namespace parties
