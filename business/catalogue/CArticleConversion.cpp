// The article's prices in another currency, for the documents written in it.
#include "business/catalogue/CArticle.h"
#include "business/catalogue/RecordBytes.h"
#include "data/EAppServices.h"
#include "data/Rounding.h"

void CArticle::ConvertirPrix(double taux) { ConvertirPrix(Record(), taux); }

void CArticle::ConvertirPrix(uint8_t* r, double taux) {
  if (!r || taux == 0) return;
  const int decimales = EAppServices::CurrentDecimals().amounts;
  auto convertir = [&](int source, int cible) {
    double value = RecordGet<double>(r, source) * taux;
    RoundToDecimals(value, decimales);
    RecordPut<double>(r, cible, value);
  };
  convertir(kPMP, kPMPConv);
  convertir(kPxAchat, kPxAchatConv);
  convertir(kPxAchatTTC, kPxAchatTTCConv);
  convertir(kPxRevient, kPxRevientConv);
  convertir(kPxRevientTTC, kPxRevientTTCConv);
  convertir(kFraisApproche, kFraisApprocheConv);
  convertir(kDernierPxAchat, kDernierPxAchatConv);
  for (int i = 0; i < kNbTarifs; ++i) {
    convertir(kPxVenteHT + 8 * i, kPxVenteHTConv + 8 * i);
    convertir(kPxVenteTTC + 8 * i, kPxVenteTTCConv + 8 * i);
  }
}
