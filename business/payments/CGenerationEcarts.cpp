#include "business/payments/CGenerationEcarts.h"

#include <cstring>

#include "base/ECurrency.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "business/documents/CModeRegl.h"
#include "business/documents/CPaiement.h"
#include "business/documents/ReglementsCommon.h"
#include "business/parties/CClient.h"
#include "business/parties/CFourn.h"
#include "business/payments/VerrouTiers.h"
#include "data/EAppServices.h"
#include "dict/Paiement.h"

namespace {

uint8_t TypeModeGenEcarts(const Chaine& code) {
  if (code.IsEmpty()) return 0;
  CModeRegl modes;
  modes.SetReadLinks(false);
  char cle[CModeRegl::kTailleCode] = {};
  std::strncpy(cle, code.GetString(), sizeof cle - 1);
  if (modes.GetEqual(0, cle, sizeof cle) < 0) return 0;
  return static_cast<const uint8_t*>(modes.GetBuffer())[CModeRegl::kNature];
}

}  // namespace

unsigned CGenerationEcarts::Controler(const Options& options) {
  if (TypeModeGenEcarts(options.modeRegl) != kTypeEcart) return kMsgModeEcart;
  if (options.maximum == 0) return kMsgEcartMaximal;
  return 0;
}

Chaine CGenerationEcarts::ModeEcartParDefaut() {
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  Chaine code = societe ? Reglements::Texte(societe, CSociete::kModeReglEcart, CSociete::kTailleModeReglEcart) : Chaine();
  if (!code.IsEmpty()) return code;
  CModeRegl modes;
  modes.SetReadLinks(false);
  for (long pos = modes.GetFirst(0); pos >= 0; pos = modes.GetNext()) {
    const auto* m = static_cast<const uint8_t*>(modes.GetBuffer());
    if (m[CModeRegl::kNature] == kTypeEcart) code = Reglements::Texte(m, CModeRegl::kCode, CModeRegl::kTailleCode);
  }
  return code;
}

CGenerationEcarts::Bilan CGenerationEcarts::Generer(const Options& options,
                                                    const std::function<bool(const uint8_t*)>& inclus,
                                                    const std::function<void()>& pas) {
  Bilan bilan;
  const bool fournisseurs = options.tiers == kFournisseurs;
  std::unique_ptr<GDataTable> tiers;
  if (fournisseurs)
    tiers = std::make_unique<CFourn>();
  else
    tiers = std::make_unique<CClient>();
  tiers->SetReadLinks(false);
  const int code = fournisseurs ? CFourn::kCode : CClient::kCode;
  const int encours = fournisseurs ? CFourn::kEncours : CClient::kEncours;
  const int decimales = Reglements::Decimales();
  ECurrency minimum(options.minimum), maximum(options.maximum);
  minimum.Round(decimales);
  maximum.Round(decimales);
  const Chaine devise = Reglements::DeviseSociete();
  const uint8_t nature = TypeModeGenEcarts(options.modeRegl);
  // The parties first: writing their balances moves nothing of the walk.
  struct Cas {
    Chaine code;
    ECurrency ecart;
  };
  std::vector<Cas> cas;
  for (long pos = tiers->GetFirst(0); pos >= 0; pos = tiers->GetNext()) {
    const auto* t = static_cast<const uint8_t*>(tiers->GetBuffer());
    if (pas) pas();
    if (inclus && !inclus(t)) continue;
    ECurrency x(RecordGet<double>(t, encours));
    x.Round(decimales);
    if (x == ECurrency()) continue;
    if (!options.ecartGeneral) {
      ++bilan.traites;
      continue;
    }
    if (x < minimum || x > maximum) continue;
    cas.push_back({Chaine(reinterpret_cast<const char*>(t + code)), x});
  }
  for (const Cas& c : cas) {
    VerrouTiers verrou(fournisseurs, c.code);
    bool ok = verrou.Prendre(3000);
    if (ok) {
      CPaiement paiements;
      paiements.SetReadLinks(false);
      ok = Reglements::EnTransaction(paiements, [&] {
        paiements.InitBuffer();
        auto* p = static_cast<uint8_t*>(paiements.GetBuffer());
        p[CPaiement::kOrigine] = options.tiers;
        Reglements::Ecrire(p, CPaiement::kCodeTiers, CPaiement::kTailleCodeTiers, c.code);
        paiements.InitNumeroPaiement(false);
        Reglements::Ecrire(p, CPaiement::kCodeModeRegl, CPaiement::kTailleCodeModeRegl, options.modeRegl);
        RecordPut<EDate>(p, CPaiement::kDatePaiement, options.date);
        RecordPut<double>(p, CPaiement::kMontant, c.ecart.ToDouble());
        RecordPut<double>(p, CPaiement::kMontantDevise, c.ecart.ToDouble());
        Reglements::Ecrire(p, CPaiement::kCodeDevise, CPaiement::kTailleCodeDevise, devise);
        Reglements::Ecrire(p, dict::Paiement::CodeDevisePiece.offset, dict::Paiement::CodeDevisePiece.width, devise);
        RecordPut<double>(p, CPaiement::kTaux, 1.0);
        Reglements::Ecrire(p, CPaiement::kLibelle, CPaiement::kTailleLibelle, options.commentaire);
        p[CPaiement::kNature] = nature;
        if (paiements.Insert() < 0) return false;
        if (fournisseurs) {
          CFourn f;
          std::strncpy(static_cast<char*>(f.GetBuffer()) + CFourn::kCode, c.code.GetString(), CFourn::kTailleCode - 1);
          return f.MajSolde(c.ecart.ToDouble(), true);
        }
        CClient cl;
        std::strncpy(static_cast<char*>(cl.GetBuffer()) + CClient::kCode, c.code.GetString(), CClient::kCodeSize - 1);
        return cl.MajSolde(c.ecart.ToDouble(), true);
      });
    }
    if (ok)
      ++bilan.traites;
    else
      bilan.refuses.push_back(c.code);
  }
  // The company's settings, with what was used.
  if (auto* app = EAppServices::Get()) {
    if (EDataTable* societe = app->GetSociete()) {
      auto* s = static_cast<uint8_t*>(societe->GetBuffer());
      RecordPut<double>(s, CSociete::kEcartMinimal, minimum.ToDouble());
      RecordPut<double>(s, CSociete::kEcartMaximal, maximum.ToDouble());
      Reglements::Ecrire(s, CSociete::kModeReglEcart, CSociete::kTailleModeReglEcart, options.modeRegl);
      CSociete stockee;
      stockee.SetReadLinks(false);
      if (stockee.GetEqual(0, &CSociete::kNumero, sizeof CSociete::kNumero) >= 0) {
        auto* r = static_cast<uint8_t*>(stockee.GetBuffer());
        std::memcpy(r + CSociete::kEcartMinimal, s + CSociete::kEcartMinimal, 16 + CSociete::kTailleModeReglEcart);
        stockee.Update();
      }
    }
  }
  return bilan;
}
