// The save of the article record view: the checks and completions of the
// record before it is written, and the working rows written back with it.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "base/EResources.h"
#include "base/sTime.h"
#include "business/catalogue/ArticlePriceCalculator.h"
#include "business/catalogue/CArtFourn.h"
#include "business/catalogue/CArtLie.h"
#include "business/catalogue/CArtReappro.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/CComposant.h"
#include "business/catalogue/CDescArt.h"
#include "business/catalogue/pictures/CImages.h"
#include "business/company/CMemos.h"
#include "business/company/CRaccourcis.h"
#include "business/catalogue/CDepot.h"
#include "business/catalogue/CFormulaParser.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "business/documents/CLigne.h"
#include "data/EAppServices.h"
#include "data/Rounding.h"
#include "data/TextHelpers.h"
#include "dict/Article.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "dict/Ligne.h"
#include "dict/Societe.h"
#include "management/recordviews/CArticleFiche.h"
#include "management/referenceviews/EnregistrementAnnexes.h"

namespace {
namespace AArticleFicheSave = dict::Article;

Chaine CodeArticleFicheSave(const uint8_t* record) {
  return Chaine(reinterpret_cast<const char*>(record + AArticleFicheSave::CodeArt.offset), AArticleFicheSave::CodeArt.width, true);
}

Chaine TextArticleFicheSave(unsigned id) { return Chaine(id, FindResourceModule("recordviews")); }

void Refuse(const Chaine& text) {
  EAppServices::ShowTaskMessage(nullptr, text, EAppServices::kTaskButtonOk, Chaine(), EAppServices::kTaskIconError,
                                0);
}

EDate Today() {
  EDate today;
  today.Today();
  return today;
}

Chaine CurrentDepot() {
  const EAppServices* app = EAppServices::Get();
  return app ? app->GetCurrentDepot() : Chaine();
}

// An article line of a receipt (11) or a supplier invoice (12) holds the
// article.
bool IsAchete(const Chaine& code) {
  GDataTable lignes(static_cast<int>(dict::Ligne::kTableId));
  for (uint8_t type : {uint8_t{11}, uint8_t{12}}) {
    char cle[2 + AArticleFicheSave::CodeArt.width] = {static_cast<char>(type), 1};
    code.CopyToBuffer(cle + 2, AArticleFicheSave::CodeArt.width);
    lignes.SetKeyRange(5, cle, sizeof cle, nullptr, 0);
    if (lignes.GetFirst(5) >= 0) return true;
  }
  return false;
}
}  // namespace

CArticleFiche::Refus CArticleFiche::Valider(CArticle* articles) {
  uint8_t* r = m_record;
  // The rights mode of the program's settings: the article may be bought
  // only where the setting allows it.
  const ERegKey proprietes("Item Property", EREG_ROOT_PROGRAM);
  if (ERegValue(proprietes, "Rights").Get(0u) != 0 && ERegValue(proprietes, "On").Get(0u) == 0)
    r[AArticleFicheSave::Option1.offset] = 0;
  // Each tariff rounded again; a rounding that moved the price gives the
  // coefficient that price makes.
  // Purchase data the register hides are not in the buffer: nothing is
  // computed from them (the stored ones are put back before the update).
  const bool masque = IsPxAchatMasque();
  m_article->InitCalculPrix();
  if (ArticlePriceCalculator* calcul = m_article->GetCalculPrix()) {
    const bool coeffFamille = m_article->IsRecalculCoeffFamille() && !masque;
    for (int i = 0; i < CArticle::kNbTarifs; ++i) {
      const int prix = AArticleFicheSave::PxVenteHT0.offset + 8 * i;
      const double avant = RecordGet<double>(r, prix);
      calcul->ArrondirPxVente(i, 0, false);
      if (masque) continue;
      if (RecordGet<double>(r, prix) != avant) {
        calcul->CalcTarifFromCoeff(i, true, false, 0);
      } else if (coeffFamille) {
        calcul->ArrondirPxVente(i, 0, false);
        calcul->CalcTarifFromCoeff(i, false, false, 0);
      }
    }
  }
  // Due pending prices are not applied again while the record is written.
  if (articles) articles->bAppliquerNouveauxPrix = false;

  // The accounts: of each VAT rate in use (and of the first always), then
  // the four others.
  if (!IsCaisse()) {
    EAppServices* app = EAppServices::Get();
    const uint8_t* s = EAppServices::CurrentSocieteRecord();
    for (int k = 0; k < 10 && app; ++k) {
      const bool utilise =
          k == 0 || (s && RecordGet<double>(s, CSociete::kTableTVA + CSociete::kTailleTaux * k + CSociete::kTaux) != 0);
      if (!utilise) continue;
      for (int offset : {AArticleFicheSave::ParamB1.offset + 32 * k, AArticleFicheSave::ParamA1.offset + 32 * k})
        if (!app->CheckCompteGeneral(Chaine(reinterpret_cast<const char*>(r + offset), AArticleFicheSave::ParamA1.width, true), Chaine()))
          return refusCompte;
    }
    for (int k = 0; k < 4 && app; ++k)
      if (!app->CheckCompteGeneral(
              Chaine(reinterpret_cast<const char*>(r + AArticleFicheSave::ParamC1.offset + AArticleFicheSave::ParamC1.width * k), AArticleFicheSave::ParamC1.width, true),
              Chaine()))
        return refusCompte;
  }

  if (m_contexte.nouvel) {
    if (RecordGet<float>(r, AArticleFicheSave::QteInitiale.offset) < 0) {
      Refuse(TextArticleFicheSave(kQteInitialeNegative));
      return refusQteInitiale;
    }
    // The initial quantity enters the workstation's depot.
    const Chaine depot = CArticle::GetDepotPoste();
    if (m_qteInitiale && !IsMultiDepots() && !CDepot::CheckDatePiece(nullptr, depot, m_dateQteInitiale, false)) {
      Chaine text;
      text.Format(TextArticleFicheSave(kDateAvantInventaire).GetString(),
                  CDepot::GetDateDernierInventaire(depot).DateToString(229).GetString());
      Refuse(text);
      return refusDateQteInitiale;
    }
    if (IsMultiDepots() && m_qteInitiale)
      for (const QteInitiale& ligne : m_qtesInitiales)
        if (ligne.quantite < 0) {
          Refuse(TextArticleFicheSave(kQteInitialeNegative));
          return refusPageQteInitiale;
        }
    if (IsNumerotationAuto() && !r[AArticleFicheSave::CodeArt.offset]) m_article->GenererCodeAuto();
    Chaine code = CodeArticleFicheSave(r);
    NormalizeBlanks(code);
    RecordPutText(r, AArticleFicheSave::CodeArt.offset, AArticleFicheSave::CodeArt.width, code.GetString());
    if (code.IsEmpty()) {
      Refuse(TextArticleFicheSave(kCodeVide));
      return refusCode;
    }
  } else {
    // Pending prices applied when the record was read wait for a new date.
    const EDate date = RecordGet<EDate>(r, AArticleFicheSave::DateChangementPrix.offset);
    const EDate avant = RecordGet<EDate>(m_cliche.data(), AArticleFicheSave::DateChangementPrix.offset);
    if (date.IsValid()) {
      if (!(date == Today()) && !(date == avant) && avant.IsValid()) {
        const uint8_t* s = m_cliche.data();
        for (int offset : {AArticleFicheSave::PxAchat.offset, AArticleFicheSave::PxRevient.offset}) std::memcpy(r + offset, s + offset, 8);
        for (int i = 0; i < CArticle::kNbTarifs; ++i) {
          std::memcpy(r + AArticleFicheSave::Coeff0.offset + 8 * i, s + AArticleFicheSave::Coeff0.offset + 8 * i, 8);
          std::memcpy(r + AArticleFicheSave::PxVenteHT0.offset + 8 * i, s + AArticleFicheSave::PxVenteHT0.offset + 8 * i, 8);
          r[AArticleFicheSave::CodeTVA0.offset + i] = s[AArticleFicheSave::CodeTVA0.offset + i];
        }
      }
      if (date <= Today()) RecordPut(r, AArticleFicheSave::DateChangementPrix.offset, EDate());
    }
  }
  RecordPut(r, AArticleFicheSave::DateModification.offset, Today());
  sTime now;
  now.SetCurrent(1);
  RecordPut(r, AArticleFicheSave::HeureModification.offset, now);

  const uint8_t kind = r[AArticleFicheSave::TypeArt.offset];
  if (kind == CArticle::typeCompose || kind == CArticle::typeForfait) {
    const Chaine code = CodeArticleFicheSave(r);
    m_composants->SetRangeCompose(code);
    if (m_composants->GetFirst(0) < 0) {
      const bool nouvel = m_contexte.nouvel;
      m_contexte.nouvel = false;
      ChargerComposants();
      m_contexte.nouvel = nouvel;
    }
    if (m_composants->GetFirst(0) < 0) {
      r[AArticleFicheSave::TypeArt.offset] = CArticle::typeSimple;
    } else {
      const uint8_t* s = EAppServices::CurrentSocieteRecord();
      if ((s && s[dict::Societe::OptionMAJArtCompose.offset]) || kind == CArticle::typeForfait) {
        double sommes[CArticle::kNbTarifs] = {};
        for (long p = m_composants->GetFirst(0); p >= 0; p = m_composants->GetNext()) {
          const auto* c = static_cast<const uint8_t*>(m_composants->GetBuffer());
          for (int i = 0; i < CArticle::kNbTarifs; ++i)
            sommes[i] += RecordGet<double>(c, CComposant::kMontantVentilation + 8 * i);
        }
        const int decimales = EAppServices::CurrentDecimals().unitPrices;
        for (int i = 0; i < CArticle::kNbTarifs; ++i) {
          double prix = RecordGet<double>(r, AArticleFicheSave::PxVenteHT0.offset + 8 * i);
          RoundToDecimals(sommes[i], decimales);
          RoundToDecimals(prix, decimales);
          if (sommes[i] != 0 && sommes[i] != prix) {
            Refuse(TextArticleFicheSave(kSommeComposants));
            return refusComposants;
          }
        }
      }
    }
  }

  if (!masque && !IsAchete(CodeArticleFicheSave(r))) std::memcpy(r + AArticleFicheSave::PMP.offset, r + AArticleFicheSave::PxRevient.offset, 8);

  Chaine formule(reinterpret_cast<const char*>(r + AArticleFicheSave::Formule.offset), AArticleFicheSave::Formule.width, true);
  if (!formule.IsEmpty()) {
    CFormulaParser parser;
    parser.SetVariable(1, RecordGet<float>(r, AArticleFicheSave::Dimension1.offset));
    parser.SetVariable(2, RecordGet<float>(r, AArticleFicheSave::Dimension2.offset));
    parser.SetVariable(3, RecordGet<float>(r, AArticleFicheSave::Dimension3.offset));
    int position = 0;
    Chaine erreur;
    parser.EvaluateFormula(formule, 1, position, erreur, true);
    if (!erreur.IsEmpty()) {
      Chaine text;
      text.Format(TextArticleFicheSave(kErreurFormule).GetString(), erreur.GetString());
      Refuse(text);
      return refusFormule;
    }
  }

  float mini = 0, alerte = 0, multiple = 0;
  if (m_flags[flagReapproCharge] && m_flags[flagReapproModifie] && GetQtesDepotCourant(mini, alerte, multiple)) {
    RecordPut(r, AArticleFicheSave::StockMini.offset, mini);
    RecordPut(r, AArticleFicheSave::SeuilReappro.offset, alerte);
    RecordPut(r, AArticleFicheSave::MultipleReappro.offset, multiple);
  }
  return refusAucun;
}

bool CArticleFiche::Reecrire(GDataTable& stockes, GDataTable& source, const Chaine& code, int offsetCode, int taille,
                             bool sautZeros) {
  char cle[AArticleFicheSave::CodeArt.width] = {};
  code.CopyToBuffer(cle, sizeof cle);
  stockes.SetKeyRange(0, cle, AArticleFicheSave::CodeArt.width, nullptr, 0);
  for (long p = stockes.GetFirst(0); p >= 0; p = stockes.GetFirst(0))
    if (!stockes.DeleteOne(p)) return false;
  source.SaveBuffer();
  source.SetKeyRange(0, cle, AArticleFicheSave::CodeArt.width, nullptr, 0);
  std::vector<std::vector<uint8_t>> lignes;
  for (long p = source.GetFirst(0); p >= 0; p = source.GetNext()) {
    const auto* r = static_cast<const uint8_t*>(source.GetBuffer());
    lignes.emplace_back(r, r + taille);
  }
  source.RestoreBuffer();
  for (const std::vector<uint8_t>& ligne : lignes) {
    if (sautZeros && RecordGet<float>(ligne.data(), CArtReappro::kStockMaxi) == 0 &&
        RecordGet<float>(ligne.data(), CArtReappro::kSeuilReappro) == 0 &&
        RecordGet<float>(ligne.data(), CArtReappro::kMultiple) == 0)
      continue;
    stockes.InitBuffer();
    std::memcpy(stockes.GetBuffer(), ligne.data(), ligne.size());
    std::memcpy(static_cast<uint8_t*>(stockes.GetBuffer()) + offsetCode, cle, sizeof cle);
    if (stockes.Insert() < 0) return false;
  }
  return true;
}

bool CArticleFiche::EcrireTablesLiees() {
  // The register edits none of these rows.
  if (IsCaisse()) return true;
  const Chaine code = CodeArticleFicheSave(m_record);
  if (m_flags[flagFournisseursCharges] || m_flags[flagFournisseursModifies]) {
    CArtFourn stockes;
    if (!Reecrire(stockes, *m_fournisseurs, code, CArtFourn::kCodeArticle, CArtFourn::kLibelleDEEE, false)) return false;
  }
  if (m_flags[flagComposantsVu] && m_flags[flagComposantsModifies]) {
    CComposant stockes;
    if (!Reecrire(stockes, *m_composants, code, CComposant::kCodeCompose, dict::Composant::Operations.offset + dict::Composant::Operations.width,
                  false))
      return false;
  }
  if (m_flags[flagLiesVu] && m_flags[flagLiesModifies]) {
    CArtLie stockes;
    if (!Reecrire(stockes, *m_lies, code, CArtLie::kCodeArt, dict::ArtLie::bAutomatique.offset + 1, false)) return false;
  }
  if (m_reappro && m_flags[flagReapproCharge] && m_flags[flagReapproModifie]) {
    CArtReappro stockes;
    if (!Reecrire(stockes, *m_reappro, code, CArtReappro::kCodeArt, CArtReappro::kMultiple + 4, true)) return false;
  }
  if (!IsMultiDepots()) {
    CArtReappro stockes;
    if (!stockes.Enregistrer(code, CurrentDepot(), RecordGet<float>(m_record, AArticleFicheSave::StockMini.offset),
                             RecordGet<float>(m_record, AArticleFicheSave::SeuilReappro.offset),
                             RecordGet<float>(m_record, AArticleFicheSave::MultipleReappro.offset), false))
      return false;
  }
  return EcrireTextesImages() && EcrireStockInitial();
}

bool CArticleFiche::EcrireTextesImages() {
  const Chaine code = CodeArticleFicheSave(m_record);
  if (m_flags[flagVignetteVue]) {
    if (!EcrireImage(GetImage(CImages::imageArticleVignette), CImages::imageArticleVignette, code)) return false;
    CRaccourcis raccourcis;
    const long stocke = raccourcis.FindArticle(code.GetString());
    if (m_raccourci != 0) {
      if (!raccourcis.SetRaccourciArticle(m_raccourci, code.GetString())) return false;
    } else if (stocke >= 0 && !raccourcis.DeleteOne(stocke)) {
      return false;
    }
  }
  if (m_flags[flagTexteWebCharge]) {
    if (!EcrireDescription(CDescArt::texteArticleWeb, code, m_textes[texteWeb]) ||
        !EcrireImage(GetImage(CImages::imageArticleWeb), CImages::imageArticleWeb, code))
      return false;
  }
  if (m_flags[flagMemoCharge]) {
    CMemos memos;
    if (!memos.Ecrire(CMemos::memoArticle, code.GetString(), m_textes[texteMemo])) return false;
    if (!EcrireImage(GetImage(CImages::imageArticle), CImages::imageArticle, code)) return false;
  }
  if (m_flags[flagDescriptionChargee] &&
      !EcrireDescription(CDescArt::texteArticle, code, m_textes[texteDescription]))
    return false;
  return true;
}

bool CArticleFiche::EcrireStockInitial() {
  if (!m_contexte.nouvel || m_article->IsHorsStock(true)) return true;
  CLigne lignes;
  CLigne::DemandeStockInitial demande;
  if (!IsMultiDepots()) {
    if (RecordGet<float>(m_record, AArticleFicheSave::QteInitiale.offset) == 0) return true;
    demande.article = m_record;
    demande.date = m_dateQteInitiale;
    demande.depot = CArticle::GetDepotPoste();
    return lignes.CreerEntreeStockInitial(demande);
  }
  return lignes.CreerEntreesStockInitialDepots(m_record, m_qtesInitiales);
}

void CArticleFiche::ApresEnregistrement(CArticle* articles) {
  uint8_t* r = m_record;
  if (r[AArticleFicheSave::TypeArt.offset] == CArticle::typeCompose) {
    // The composed article's VAT is what is invoiced: said once when a
    // component's differs.
    CArticle composants;
    composants.bSansCalcExtensions = true;
    m_composants->SetRangeCompose(CodeArticleFicheSave(r));
    bool differe = false;
    for (long p = m_composants->GetFirst(0); p >= 0 && !differe; p = m_composants->GetNext()) {
      const auto* c = static_cast<const uint8_t*>(m_composants->GetBuffer());
      char cle[AArticleFicheSave::CodeArt.width] = {};
      std::memcpy(cle, c + CComposant::kCodeComposant, CComposant::kCodeSize);
      if (composants.GetEqual(0, cle, sizeof cle) < 0) continue;
      const auto* a = static_cast<const uint8_t*>(composants.GetBuffer());
      for (int i = 0; i < CArticle::kNbTarifs; ++i)
        if (a[AArticleFicheSave::CodeTVA0.offset + i] != r[AArticleFicheSave::CodeTVA0.offset + i]) differe = true;
    }
    if (differe)
      EAppServices::ShowTaskMessage(nullptr, TextArticleFicheSave(kTvaComposants), EAppServices::kTaskButtonOk, Chaine(),
                                    EAppServices::kTaskIconInformation, 0);
  }
  if (!m_article->IsHorsStock(true)) ResetQtesInitiales();
  if (articles) articles->bAppliquerNouveauxPrix = true;
  m_cliche.assign(r, r + kTailleRecord);
}
