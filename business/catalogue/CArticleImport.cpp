// The article table's conversion of an imported row: range checks, tax
// rates into codes, family, variant codes with the axis values and the
// generic article they need, main supplier, price completion or update,
// memo and descriptive texts.
#include "business/catalogue/CArticleImport.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "business/catalogue/ArticlePriceCalculator.h"
#include "business/catalogue/CArtFourn.h"
#include "business/catalogue/CArtMaster.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/CDescArt.h"
#include "business/catalogue/CEcoMobilier.h"
#include "business/catalogue/CFamille.h"
#include "business/catalogue/CGamme.h"
#include "business/catalogue/ImportChamps.h"
#include "business/catalogue/Libelles.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "data/EAppServices.h"
#include "data/ErBuffer.h"
#include "data/ErFieldComposite.h"
#include "dict/Fourn.h"
#include "framework/ketrine/DRubricTable.h"

namespace {

constexpr int kTarifs = CArticle::kNbTarifs;
constexpr int kFournTableId = dict::Fourn::kTableId;
constexpr int kFournCodeSizeArticleImport = dict::Fourn::Code.width;
constexpr int kFournDelaiArticleImport = dict::Fourn::DelaiLivraison.offset;  // int16
// Texts of the named columns that are no article rubric.
constexpr unsigned kColInfos = 5343, kColFraisApproche = 5361, kColDescLongue = 5346, kColDescWeb = 7083,
                   kColRefFourn = 5395, kColLibelleGamme = 6607, kColDesignationGenerique = 6609;

Chaine Nom(const char* base, int i) {
  char name[48];
  std::snprintf(name, sizeof name, "%s%d", base, i);
  return Chaine(name);
}

// The row's field of that name, or null.
ErField* Champ(ErFieldComposite& row, const Chaine& name) {
  const int index = ChampImporte(row, name.GetString());
  return index >= 0 ? &row.GetAt(index) : nullptr;
}
Chaine TexteChamp(const ErField* f) { return f && f->GetBuffer() ? f->GetBuffer()->GetText() : Chaine(); }
int64_t EntierChamp(const ErField* f) { return f && f->GetBuffer() ? f->GetBuffer()->GetInt64() : 0; }
double NombreChamp(const ErField* f) { return f && f->GetBuffer() ? f->GetBuffer()->GetDouble() : 0; }
void EcrireChamp(ErField* f, const Chaine& text) {
  if (f && f->GetBuffer()) f->GetBuffer()->SetText(text);
}

// A text cut to `bytes` bytes. The record's texts hold one byte per
// character, so the cut never splits a character.
Chaine Couper(const Chaine& text, int bytes) { return text.GetLength() > bytes ? text.Left(bytes) : text; }
void Poser(uint8_t* r, int offset, int size, const Chaine& text) {
  RecordPutText(r, offset, size, Couper(text, size - 1).GetString());
}

// The code of the company's rate table (kind 0 VAT, 1 parafiscal tax)
// whose rate equals `rate` exactly; -1 when none.
int CodeDuTaux(double rate, int kind) {
  const uint8_t* s = EAppServices::CurrentSocieteRecord();
  for (int code = 0; s && code < CSociete::kNbTaux; ++code)
    if (CSociete::GetTaux(s, kind, code) == rate) return code;
  return -1;
}

int16_t Societe16ArticleImport(int offset) {
  const uint8_t* s = EAppServices::CurrentSocieteRecord();
  return s ? RecordGet<int16_t>(s, offset) : 0;
}

Chaine Normaliser(Chaine code, int length) {
  code.MakeUpper();
  while (code.GetLength() < length) code += "0";
  return code;
}

// Whether the row carries any pending-price field.
bool ChampsNouveauxPrix(const ErFieldComposite& row) {
  for (int i = 0; i < row.GetSize(); ++i) {
    const Chaine name = row.GetAt(i).GetName();
    if (name.Left(7).EqualsNoCase("Nouveau") || name.Left(8).EqualsNoCase("Nouvelle") ||
        name.Left(12).EqualsNoCase("TauxNouvelle"))
      return true;
  }
  return false;
}

}  // namespace

EArticleAuxImport::~EArticleAuxImport() = default;

Chaine EArticleAuxImport::RapportCreations() const {
  Chaine text;
  text.Format("%d fournisseur(s), %d valeur(s) de gamme, %d article(s) générique(s) créé(s)",
              static_cast<int>(nbFournisseursCrees), static_cast<int>(nbValeursGammeCrees),
              static_cast<int>(nbGeneriquesCrees));
  return text;
}

bool CArticle::OnImporte(ErFieldComposite& fields, EAuxImport* aux) {
  // The article and every record its row creates, all or nothing.
  if (!StartTransaction()) return false;
  const bool ok = GDataTable::OnImporte(fields, aux);
  return FinTransaction(*this, ok) && ok;
}

bool CArticle::OnImporteFieldsInBuffer(ErFieldComposite& row, EAuxImport* aux, bool existing) {
  auto* options = dynamic_cast<EArticleAuxImport*>(aux);
  uint8_t* r = Record();
  if (!options || !r) return false;

  // Range checks.
  for (int i = 0; i < kTarifs; ++i)
    if (ErField* f = Champ(row, Nom("CodeTVA", i)); f && (EntierChamp(f) & 0xFF) > 9) return false;
  if (ErField* f = Champ(row, "CodeTPF"); f && (EntierChamp(f) & 0xFF) > 9) return false;
  for (int i = 0; i < 6; ++i)
    if (ErField* f = Champ(row, Nom("Operateur", i)); f && (EntierChamp(f) & 0xFF) > 3) return false;

  // Eco-furniture code.
  if (ErField* f = Champ(row, "CodeEcoMobilier"); f && options->OrganismeEcoMobilier != -1) {
    CEcoMobilier eco;
    // Key 1 of the scale table: the code (11 characters at most), then the
    // organisation.
    char cle[CEcoMobilier::kCleCodeSize] = {};
    const Chaine code = Couper(TexteChamp(f), CEcoMobilier::kCodeEcoMobilierSize - 1);
    std::memcpy(cle, code.GetString(), code.GetLength());
    cle[CEcoMobilier::kCodeEcoMobilierSize] = static_cast<char>(options->OrganismeEcoMobilier);
    if (eco.GetEqual(CEcoMobilier::kCleCode, cle, sizeof cle) < 0) return false;
    r[kTypeEcoMobilier] = static_cast<uint8_t>(options->OrganismeEcoMobilier);
    Poser(r, kCodeEcoMobilier, kCodeEcoMobilierSize, code);
    RecordPut(r, kIdEcoMobilier, RecordGet<int16_t>(static_cast<const uint8_t*>(eco.GetBuffer()), 0));
  }

  // VAT and parafiscal-tax rates into codes.
  for (int i = 0; i < kTarifs; ++i)
    if (ErField* f = Champ(row, Nom("TauxTVA", i))) {
      const int code = CodeDuTaux(NombreChamp(f), 0);
      if (code >= 0) r[kCodeTVA + i] = static_cast<uint8_t>(code);
    }
  if (ErField* f = Champ(row, "TauxTPF")) {
    const int code = CodeDuTaux(NombreChamp(f), 1);
    if (code >= 0) r[kCodeTPF] = static_cast<uint8_t>(code);
  }

  // Family.
  GDataTable familles(CFamille::kTableId);
  if (ErField* f = Champ(row, "CodeFam"); f && !TexteChamp(f).IsEmpty()) {
    char cle[CFamille::kCodeSize];
    PutCode(cle, TexteChamp(f), sizeof cle);
    if (familles.GetEqual(0, cle, sizeof cle) < 0) {
      // An unknown family leaves the article's own (the row's value is
      // copied into the record below).
      EcrireChamp(f, ChampTexte(r, kCodeFam, kCodeFamSize));
    } else {
      const auto* fam = static_cast<const uint8_t*>(familles.GetBuffer());
      const Chaine code = ChampTexte(fam, CFamille::kCode, CFamille::kCodeSize);
      if (code != ChampTexte(r, kCodeFam, kCodeFamSize)) {
        EcrireChamp(f, code);
        Poser(r, kCodeFam, kCodeFamSize, code);
        if (LireParamFamille()) AppliquerParamFamille(fam, nullptr, nullptr, GroupesFamille().set());
      }
    }
  }

  // Rounding methods, written after the copy.
  int16_t arrondis[kTarifs];
  bool arrondiPresent[kTarifs];
  for (int i = 0; i < kTarifs; ++i) {
    ErField* f = Champ(row, Nom("MethodeArrondi", i));
    arrondiPresent[i] = f != nullptr;
    arrondis[i] = static_cast<int16_t>(EntierChamp(f));
    if (arrondis[i] > 12 || arrondis[i] < 0) arrondis[i] = 0;
  }

  if (options->SansCoeffParDefaut)
    for (int i = 0; i < kTarifs; ++i) RecordPut(r, kCoeff + 8 * i, 0.0);

  const std::vector<uint8_t> avant(r, r + GetSizeBuffer());

  // Variant or plain article.
  const int nbAxes = Societe16ArticleImport(CSociete::kNbGammes);
  ErField* gammes[3] = {Champ(row, "CodeGamme1"), Champ(row, "CodeGamme2"), Champ(row, "CodeGamme3")};
  ErField* generique = Champ(row, "CodeArtMaster");
  bool variante = (gammes[0] || gammes[1]) && generique && !TexteChamp(generique).IsEmpty();
  for (int n = 0; n < 3 && variante; ++n) {
    const bool controle = n == 0 ? gammes[0] != nullptr : gammes[n] && nbAxes >= n + 1;
    if (controle && TexteChamp(gammes[n]).GetLength() > CGamme1::GetLgGamme(n + 1)) variante = false;
  }
  int masque = 0;
  Chaine codeGenerique;
  if (variante) {
    Poser(r, kCodeArtMaster, kCodeArtMasterSize, TexteChamp(generique));
    for (int n = 0; n < 3; ++n) {
      if (n > 0 && nbAxes < n + 1) continue;
      const Chaine valeur = Couper(TexteChamp(gammes[n]), kCodeGammeSize - 1);
      if (valeur.IsEmpty()) continue;
      masque |= 2 << n;
      Poser(r, kCodeGamme1 + kCodeGammeSize * n, kCodeGammeSize, valeur);
      EcrireChamp(gammes[n], Normaliser(valeur, CGamme1::GetLgGamme(n + 1)));
    }
    codeGenerique = Normaliser(Couper(TexteChamp(generique), kCodeArtMasterSize - 1), kCodeArtMasterSize - 1);
    // The code of a new variant from the values as the row gives them.
    if (!existing && !CalcCodeArticleGamme()) return false;
    EcrireChamp(generique, codeGenerique);
    if (ErField* code = Champ(row, "CodeArt")) EcrireChamp(code, ChampTexte(r, kCodeArt, kCodeArtSize));
  } else {
    for (ErField* f : {generique, gammes[0], gammes[1], gammes[2]}) EcrireChamp(f, Chaine());
  }

  // The framework's copy.
  if (!GDataTable::OnImporteFieldsInBuffer(row, aux, existing)) return false;
  for (int i = 0; i < kTarifs; ++i)
    if (r[kCodeTVA + i] > 9) r[kCodeTVA + i] = 0;

  if (!existing) {
    if (variante) {
      CGamme1 axe1;
      CGamme2 axe2;
      CGamme3 axe3;
      CGamme1* axes[3] = {&axe1, &axe2, &axe3};
      for (int n = 0; n < 3; ++n) {
        if (n > 0 && nbAxes < n + 1) continue;
        const Chaine valeur = TexteChamp(gammes[n]);
        if (valeur.IsEmpty()) continue;
        char cle[CGamme1::kCodeSize];
        PutCode(cle, valeur, sizeof cle);
        if (axes[n]->GetEqual(0, cle, sizeof cle) >= 0) continue;
        axes[n]->InitBuffer();
        auto* g = static_cast<uint8_t*>(axes[n]->GetBuffer());
        Chaine libelle;
        libelle.Format(Libelle(kColLibelleGamme).GetString(), CGamme1::GetDescriptionGamme(n + 1).GetString());
        ErField* colonne = Champ(row, libelle);
        Poser(g, CGamme1::kLibelle, CGamme1::kLibelleSize, colonne ? TexteChamp(colonne) : valeur);
        Poser(g, CGamme1::kCode, CGamme1::kCodeSize, valeur);
        axes[n]->NormaliserCode();
        if (axes[n]->Insert() < 0) return false;
        ++options->nbValeursGammeCrees;
      }
      CArtMaster generiques;
      generiques.InitBuffer();
      auto* m = static_cast<uint8_t*>(generiques.GetBuffer());
      Poser(m, CArtMaster::kCode, CArtMaster::kCodeSize, codeGenerique);
      const long pos = generiques.GetEqual(0, m + CArtMaster::kCode, CArtMaster::kCodeSize);
      if (pos < 0) generiques.InitBuffer();
      m = static_cast<uint8_t*>(generiques.GetBuffer());
      RecordPut<int32_t>(m, CArtMaster::kMasqueGammes, masque);
      Poser(m, CArtMaster::kCode, CArtMaster::kCodeSize, codeGenerique);
      if (pos >= 0) {
        if (generiques.Update(pos) < 0) return false;
      } else {
        Chaine nom;
        const DRubricTable* rubrique = generiques.GetRubric();
        nom.Format(Libelle(kColDesignationGenerique).GetString(),
                   rubrique ? rubrique->GetNativeDescription().GetString() : "");
        ErField* colonne = Champ(row, nom);
        Poser(m, CArtMaster::kDesignation, CArtMaster::kDesignationSize,
              Couper(colonne ? TexteChamp(colonne) : codeGenerique, 80));
        if (generiques.Insert() < 0) return false;
        ++options->nbGeneriquesCrees;
      }
    } else {
      RecordPutText(r, kCodeArtMaster, kCodeArtMasterSize, "");
      for (int n = 0; n < 3; ++n) RecordPutText(r, kCodeGamme1 + kCodeGammeSize * n, kCodeGammeSize, "");
    }
    if (options->CodeAuto && !variante) GenererCodeAuto();

    // Main supplier.
    const Chaine fournisseur = ChampTexte(r, kCodeFourn, kCodeFournSize);
    if (Champ(row, "CodeFourn") && !fournisseur.IsEmpty()) {
      GDataTable paires(CArtFourn::kTableId);
      char cle[kCodeArtSize];
      std::memcpy(cle, r + kCodeArt, sizeof cle);
      paires.SetKeyRange(CArtFourn::kClePaire, cle, sizeof cle, cle, sizeof cle);
      bool principal = true;
      long lien = -1;
      for (long p = paires.GetFirst(CArtFourn::kClePaire); p >= 0; p = paires.GetNext()) {
        const auto* a = static_cast<const uint8_t*>(paires.GetBuffer());
        if (a[CArtFourn::kPrincipal]) principal = false;
        if (ChampTexte(a, CArtFourn::kCodeFournisseur, CArtFourn::kCodeFournisseurSize) == fournisseur) {
          lien = p;
          break;
        }
      }
      if (lien < 0) paires.InitBuffer();
      auto* a = static_cast<uint8_t*>(paires.GetBuffer());
      ErField* reference = Champ(row, Libelle(kColRefFourn));
      // Without the column of the wizard, the row's own reference field.
      if (!reference) reference = Champ(row, "RefFourn");
      if (reference) Poser(a, CArtFourn::kRefFournisseur, CArtFourn::kRefFournisseurSize, Couper(TexteChamp(reference), 16));
      if (lien >= 0) {
        if (reference && paires.Update(lien) < 0) return false;
      } else {
        std::memcpy(a + CArtFourn::kCodeArticle, r + kCodeArt, kCodeArtSize);
        Poser(a, CArtFourn::kCodeFournisseur, CArtFourn::kCodeFournisseurSize, fournisseur);
        std::memcpy(r + kRefFourn, a + CArtFourn::kRefFournisseur, CArtFourn::kRefFournisseurSize);
        a[CArtFourn::kPrincipal] = principal ? 1 : 0;
        RecordPut(a, CArtFourn::kPrixAchat, RecordGet<double>(r, kPxAchat));
        GDataTable fournisseurs(kFournTableId);
        char code[kFournCodeSizeArticleImport];
        PutCode(code, fournisseur, sizeof code);
        if (fournisseurs.GetEqual(0, code, sizeof code) >= 0) {
          RecordPut(a, CArtFourn::kDelaiFournisseur,
                    RecordGet<int16_t>(static_cast<const uint8_t*>(fournisseurs.GetBuffer()), kFournDelaiArticleImport));
        } else {
          fournisseurs.InitBuffer();
          std::memcpy(fournisseurs.GetBuffer(), code, sizeof code);
          if (fournisseurs.Insert() < 0) return false;
          ++options->nbFournisseursCrees;
        }
        if (paires.Insert() < 0) return false;
      }
    }

    if (ErField* f = Champ(row, Libelle(kColFraisApproche))) {
      RecordPut(r, kFraisApproche, NombreChamp(f));
      RecordPut(r, kOperande + 24, NombreChamp(f));
    }
    if (!options->CodeFamilleDefaut.IsEmpty() && ChampTexte(r, kCodeFam, kCodeFamSize).IsEmpty()) {
      char cle[CFamille::kCodeSize];
      PutCode(cle, options->CodeFamilleDefaut, sizeof cle);
      if (familles.GetEqual(0, cle, sizeof cle) >= 0) {
        Poser(r, kCodeFam, kCodeFamSize, options->CodeFamilleDefaut);
        if (LireParamFamille())
          AppliquerParamFamille(static_cast<const uint8_t*>(familles.GetBuffer()), nullptr, nullptr,
                                GroupesFamille().set());
      }
    }
  }

  for (int i = 0; i < kTarifs; ++i)
    if (arrondiPresent[i]) RecordPut(r, kMethodeArrondi + 2 * i, arrondis[i]);

  // Prices.
  InitCalculPrix();
  ArticlePriceCalculator* calcul = GetCalculPrix();
  if (existing && !options->MajTarifs) {
    for (int off : {kPxAchat})
      std::memcpy(r + off, avant.data() + off, 8);
    std::memcpy(r + kPxVenteHT, avant.data() + kPxVenteHT, 8 * kTarifs);
    std::memcpy(r + kCoeff, avant.data() + kCoeff, 8 * kTarifs);
    std::memcpy(r + kCodeTVA, avant.data() + kCodeTVA, kTarifs);
    RecordPut(r, kPxRevient, RecordGet<double>(r, kFraisApproche) + RecordGet<double>(r, kPxAchat));
  } else if (existing) {
    MajTarifsImport(row, *options);
  } else if (calcul) {
    const bool sansAchat = RecordGet<double>(r, kPxAchat) == 0;
    for (int i = 0; i < kTarifs; ++i) {
      const double ht = RecordGet<double>(r, kPxVenteHT + 8 * i), ttc = RecordGet<double>(r, kPxVenteTTC + 8 * i);
      if (sansAchat) {
        if (r[kArrondi + i] && ttc == 0) calcul->CalcPxVenteTTC(i, false);
        else if (!r[kArrondi + i] && ht == 0) calcul->CalcPxVenteHTFromTTC(i, false, false);
      } else {
        calcul->CalcPrixRevientCourant(false);
        if (ht == 0 && ttc != 0)
          calcul->CalcPxVenteHTFromTTC(i, false, false);
        else
          calcul->CalcTarifFromCoeff(i, RecordGet<double>(r, kCoeff + 8 * i) == 0, false, 0);
      }
      calcul->ArrondirPxVente(i, 0, false);
    }
  }

  // Memo and descriptive texts.
  const Chaine code = ChampTexte(r, kCodeArt, kCodeArtSize);
  if (ErField* f = Champ(row, Libelle(kColInfos)); f && !TexteChamp(f).IsEmpty()) {
    Chaine rtf = TexteChamp(f);
    rtf.PlainTextToRtf();
    if (options->EnregistrerMemo(code, rtf) < 0) return false;
    ++options->nbMemos;
  }
  const struct {
    unsigned colonne;
    int type;
  } textes[] = {{kColDescWeb, CDescArt::texteArticleWeb}, {kColDescLongue, CDescArt::texteArticle}};
  for (const auto& t : textes) {
    ErField* f = Champ(row, Libelle(t.colonne));
    if (!f || TexteChamp(f).IsEmpty()) continue;
    Chaine rtf = TexteChamp(f);
    rtf.PlainTextToRtf();
    CDescArt descriptions;
    descriptions.InitBuffer();
    if (!descriptions.SetTexte(rtf) || descriptions.Enregistrer(t.type, code, true) < 0) return false;
    ++options->nbTextes;
  }
  return true;
}

void CArticle::MajTarifsImport(ErFieldComposite& row, const EArticleAuxImport& o) {
  uint8_t* r = Record();
  ArticlePriceCalculator* calcul = GetCalculPrix();
  if (!r || !calcul) return;
  LireParamFamille();
  const int premier = o.TarifChoisi >= 1 && o.TarifChoisi <= 5 ? o.TarifChoisi - 1 : 0;
  const int dernier = o.TarifChoisi >= 1 && o.TarifChoisi <= 5 ? o.TarifChoisi - 1 : kTarifs - 1;
  auto travailler = [&](bool p) {
    const int ht = p ? kNouveauPxVenteHT : kPxVenteHT, ttc = p ? kNouveauPxVenteTTC : kPxVenteTTC,
              coeff = p ? kNouveauCoeff : kCoeff;
    if (p) {
      if (!Champ(row, "DateChangementPrix")) RecordPut(r, kDateChangementPrix, GetAujourdhui());
      if (RecordGet<double>(r, kNouveauPrixAchat) == 0)
        RecordPut(r, kNouveauPrixAchat, RecordGet<double>(r, kPxAchat));
    }
    if (!o.SansCoeffParDefaut)
      for (int i = 0; i < kTarifs; ++i)
        if ((RecordGet<double>(r, ht + 8 * i) != 0 || RecordGet<double>(r, ttc + 8 * i) != 0) &&
            RecordGet<double>(r, coeff + 8 * i) == 0)
          RecordPut(r, coeff + 8 * i, 1.0);
    if (p) {
      for (int i = 0; i < kTarifs; ++i) {
        if (ErField* f = Champ(row, Nom("TauxNouvelleTVA", i))) {
          const int code = CodeDuTaux(NombreChamp(f), 0);
          if (code >= 0) r[kNouveauCodeTVA + i] = static_cast<uint8_t>(code);
        } else if (!Champ(row, Nom("NouveauCodeTVA", i))) {
          r[kNouveauCodeTVA + i] = r[kCodeTVA + i];
        }
        if (r[kNouveauCodeTVA + i] > 9) r[kNouveauCodeTVA + i] = r[kCodeTVA + i];
      }
      calcul->CalcPrixRevientCourant(true);
    }
    if (o.ImportPxAchat) {
      if (!p) calcul->CalcPrixRevientCourant(false);
      if (o.RecopiePxAchatFournPrincipal) {
        GDataTable paires(CArtFourn::kTableId);
        char cle[kCodeArtSize + 1];
        std::memcpy(cle, r + kCodeArt, kCodeArtSize);
        cle[kCodeArtSize] = 1;
        paires.SetKeyRange(CArtFourn::kClePrincipal, cle, sizeof cle, cle, sizeof cle);
        for (long q = paires.GetFirst(CArtFourn::kClePrincipal); q >= 0; q = paires.GetNext()) {
          RecordPut(static_cast<uint8_t*>(paires.GetBuffer()), CArtFourn::kPrixAchat, RecordGet<double>(r, kPxAchat));
          paires.Update(q);
        }
      }
    } else if (o.ImportCoeff && !o.RecalculPxVente) {
      calcul->CalcRevientFromCoeff(p);
    }
    for (int i = premier; i <= dernier; ++i) {
      if (o.RecalculCoeff && o.ImportPxAchat) {
        calcul->CalcCoeff(i, p);
      } else if (o.RecalculPxVente && !o.ImportCoeff) {
        calcul->ArrondirPxVente(i, 0, p);
      } else if (o.ImportPxVenteTTC) {
        if (o.RecalculPxVente) {
          calcul->CalcPxVenteHTFromTTC(i, false, p);
        } else {
          calcul->CalcPxVenteHTFromTTC(i, o.RecalculCoeff, p);
          if (!o.RecalculCoeff) calcul->CalcRevientFromCoeff(p);
        }
        calcul->ArrondirPxVente(i, 0, p);
      } else if (o.ImportPxVenteHT) {
        if (!p) calcul->CalcPxVenteTTC(i, p);
        if (o.RecalculPxAchat) calcul->CalcRevientFromCoeff(p);
        calcul->CalcTarifFromCoeff(i, o.RecalculCoeff, p, 0);
        calcul->ArrondirPxVente(i, 0, p);
      } else if (o.ImportCoeff) {
        calcul->CalcTarifFromCoeff(i, false, p, 0);
        calcul->ArrondirPxVente(i, 0, p);
      }
    }
  };
  if (ChampsNouveauxPrix(row)) travailler(true);
  travailler(false);
}
