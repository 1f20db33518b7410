// The customer table's conversion of an imported row: country names into
// country numbers, extra address lines, the wizard's defaults, automatic
// codes and account numbers, the loyalty card of customers imported with
// loyalty figures, IBANs from French bank details, the memo and the main
// contacts.
#include "business/parties/CClientImport.h"

#include <cstring>

#include "base/ETimeStamp.h"
#include "business/catalogue/ImportChamps.h"
#include "business/catalogue/Libelles.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CMemos.h"
#include "business/company/CPays.h"
#include "business/company/CSociete.h"
#include "business/documents/CModeRegl.h"
#include "business/parties/CClient.h"
#include "business/parties/CContacts.h"
#include "business/parties/CFamCli.h"
#include "business/parties/PartiesCommon.h"
#include "data/EAppServices.h"
#include "data/ErBuffer.h"
#include "data/ErFieldComposite.h"
#include "dict/Client.h"
#include "dict/Contacts.h"
#include "dict/Representant.h"
#include "framework/quenti/EIBAN.h"

namespace {

constexpr int kRepresentants = dict::Representant::kTableId;
constexpr int kCodeReferenceSize = 7;
// Captions of the columns the wizard adds to the customer import.
constexpr unsigned kColAdrFact2 = 5335, kColAdrFact3 = 5336, kColAdrLiv2 = 5337, kColAdrLiv3 = 5338,
                   kColInfos = 5343, kColPaysLiv = 5347, kColPaysFact = 5348;
// Imported fields that carry loyalty figures.
const char* const kChampsFidelite[] = {"Points", "MontantFidelite", "Passages",
                                       "ReportPoints", "ReportMontant", "ReportPassages"};
// The texts of a contact block that make it worth a contact: civility,
// display name, function, phones, fax, e-mail and mobile.
constexpr int kTextesContact[] = {dict::Contacts::Civilite.offset,    dict::Contacts::NomContact.offset,
                                  dict::Contacts::Fonction.offset,    dict::Contacts::Telephone1.offset,
                                  dict::Contacts::Telephone2.offset,  dict::Contacts::Telephone3.offset,
                                  dict::Contacts::AdresseMail.offset, dict::Contacts::SiteWeb.offset};
// The delivery address block: text, postcode and city.
constexpr int kAdresseBlocSize = CClient::kPaysFacturation - CClient::kAdrFacturation;
constexpr int kTypeClientMax = 6;

ErField* Champ(ErFieldComposite& row, const char* name) {
  const int index = ChampImporte(row, name);
  return index >= 0 ? &row.GetAt(index) : nullptr;
}
ErField* Colonne(ErFieldComposite& row, unsigned caption) { return Champ(row, Libelle(caption).GetString()); }
Chaine TexteChamp(const ErField* f) { return f && f->GetBuffer() ? f->GetBuffer()->GetText() : Chaine(); }
void EcrireChamp(ErField* f, const Chaine& text) {
  if (f && f->GetBuffer()) f->GetBuffer()->SetText(text);
}
bool Vide(const ErField* f) { return TexteChamp(f).IsEmpty(); }

// The number of the country called `nom`, the country added to the table
// when unknown and noted for the import's report.
int16_t NumeroPays(const Chaine& nom, EClientAuxImport& options) {
  char texte[CPays::kTailleNom - 1] = {};
  nom.CopyToBuffer(texte, sizeof texte - 1);
  CPays pays;
  bool cree = false;
  const int16_t numero = pays.TrouverOuCreer(texte, &cree);
  if (cree) {
    ++options.nbPaysCrees;
    if (!options.PaysCrees.IsEmpty()) options.PaysCrees += "\n";
    options.PaysCrees += texte;
  }
  return numero;
}

// The stored code of a reference table's record (key 0, 7 bytes) found by
// `text`; empty when there is none.
Chaine CodeReference(int table, const Chaine& text) {
  if (text.IsEmpty()) return Chaine();
  char cle[kCodeReferenceSize] = {};
  text.CopyToBuffer(cle, sizeof cle - 1);
  GDataTable t(table);
  if (t.GetEqual(0, cle, sizeof cle) < 0) return Chaine();
  return parties::Texte(static_cast<const uint8_t*>(t.GetBuffer()), 0, kCodeReferenceSize);
}

bool BlocContactRempli(const uint8_t* bloc) {
  for (int offset : kTextesContact)
    if (bloc[offset - CContacts::kContact]) return true;
  return false;
}

}  // namespace

Chaine EClientAuxImport::RapportCreations() const {
  Chaine text;
  if (nbPaysCrees == 0) return text;
  Chaine noms = PaysCrees;
  noms.Replace("\n", ", ");
  text.Format("%d pays créé(s) : %s", static_cast<int>(nbPaysCrees), noms.GetString());
  return text;
}

bool CClient::InitImporte(ErFieldComposite& fields, EAuxImport* aux) { return GDataTable::InitImporte(fields, aux); }

bool CClient::OnVerifyImporte() { return Record() && Record()[kCode] != 0; }

bool CClient::OnImporte(ErFieldComposite& fields, EAuxImport* aux) {
  // The customer, its countries, memo and contacts, all or nothing.
  if (!StartTransaction()) return false;
  auto* options = dynamic_cast<EClientAuxImport*>(aux);
  const int32_t nbPays = options ? options->nbPaysCrees : 0;
  const Chaine pays = options ? options->PaysCrees : Chaine();
  const bool ok = GDataTable::OnImporte(fields, aux);
  if (FinTransaction(*this, ok) && ok) return true;
  // The countries of a refused row went with it.
  if (options && options->nbPaysCrees != nbPays) {
    options->nbPaysCrees = nbPays;
    options->PaysCrees = pays;
    CPays::ChargerCache();
  }
  return false;
}

bool CClient::OnImporteFieldsInBuffer(ErFieldComposite& row, EAuxImport* aux, bool existing) {
  auto* options = dynamic_cast<EClientAuxImport*>(aux);
  uint8_t* r = Record();
  if (!options || !r) return false;
  char* t = reinterpret_cast<char*>(r);

  // Country names into numbers, out-of-range tariffs, codes as stored.
  for (const char* name : {"PaysFacturation", "PaysLivraison"}) {
    ErField* f = Champ(row, name);
    if (Vide(f)) continue;
    Chaine numero;
    numero.Format("%d", NumeroPays(TexteChamp(f), *options));
    EcrireChamp(f, numero);
  }
  if (ErField* f = Champ(row, "Tarif"); f && f->GetBuffer()) {
    const int64_t tarif = Vide(f) ? 0 : f->GetBuffer()->GetInt64();
    if (tarif < 0 || tarif > 4) EcrireChamp(f, "0");
  }
  const struct {
    const char* name;
    int table;
  } references[] = {{"CodeFamille", CFamCli::kTableId}, {"CodeRepresentant", kRepresentants},
                    {"CodeModeRegl", CModeRegl::kTableId}};
  for (const auto& ref : references) {
    ErField* f = Champ(row, ref.name);
    const Chaine code = CodeReference(ref.table, TexteChamp(f));
    if (!code.IsEmpty()) EcrireChamp(f, code);
  }
  // Extra address lines.
  const struct {
    unsigned caption;
    const char* field;
  } lignes[] = {{kColAdrFact2, "AdresseFacturation"}, {kColAdrFact3, "AdresseFacturation"},
                {kColAdrLiv2, "AdresseLivraison"}, {kColAdrLiv3, "AdresseLivraison"}};
  for (const auto& l : lignes) {
    ErField* colonne = Colonne(row, l.caption);
    ErField* adresse = Champ(row, l.field);
    if (Vide(colonne) || !adresse) continue;
    EcrireChamp(adresse, TexteChamp(adresse) + "\r\n" + TexteChamp(colonne));
  }
  const bool dureeVide = Vide(Champ(row, "DureeFidelite"));
  // A row that brings any part of its delivery block, its country
  // included, keeps it.
  const bool copierAdresse = options->CopierAdresseFact && Vide(Champ(row, "AdresseLivraison")) &&
                             Vide(Champ(row, "CPLivraison")) && Vide(Champ(row, "VilleLivraison")) &&
                             Vide(Champ(row, "PaysLivraison")) && Vide(Colonne(row, kColPaysLiv));
  if (options->FormatExterne)
    if (ErField* f = Champ(row, "CodeFamille"); f && TexteChamp(f).GetLength() >= 8) EcrireChamp(f, Chaine());

  if (!GDataTable::OnImporteFieldsInBuffer(row, aux, existing)) return false;

  // Tax regimes 0 to 6 are kept as imported or stored.
  if (r[kTypeClient] > kTypeClientMax) r[kTypeClient] = 0;
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  const int16_t dureeDefaut = societe ? RecordGet<int16_t>(societe, CSociete::kDureeFideliteDefaut) : 0;
  if (existing) {
    if (dureeVide && RecordGet<int16_t>(r, kDureeFidelite) == 0) RecordPut(r, kDureeFidelite, dureeDefaut);
  } else {
    if (dureeVide) RecordPut(r, kDureeFidelite, dureeDefaut);
    RecordPut(r, kStatut, options->StatutDefaut);
    if (options->ModeReglDefaut[0] && !r[kCodeModeRegl]) {
      const Chaine code = CodeReference(CModeRegl::kTableId, options->ModeReglDefaut);
      if (!code.IsEmpty()) code.CopyToBuffer(t + kCodeModeRegl, kCodeModeReglSize);
    }
    if (options->RepresentantDefaut[0] && !r[kCodeRepresentant]) {
      const Chaine code = CodeReference(kRepresentants, options->RepresentantDefaut);
      if (!code.IsEmpty()) code.CopyToBuffer(t + kCodeRepresentant, kCodeRepresentantSize);
    }
    // A code generated from the name replaces an imported one; a row
    // without a name keeps its own.
    if (options->CodeAutomatique && (r[kNom] || !r[kCode])) {
      std::memset(r + kCode, 0, kCodeSize);
      GenererCode(nullptr);
    }
    if (!options->FamilleDefaut[0] || r[kCodeFamille]) {
      if (options->CompteAutomatique) CalcNoCompte(nullptr);
    } else {
      CFamCli familles;
      char cle[CFamCli::kCodeSize] = {};
      Chaine(options->FamilleDefaut).CopyToBuffer(cle, sizeof cle - 1);
      if (familles.GetEqual(0, cle, sizeof cle) >= 0) {
        const auto* f = static_cast<const uint8_t*>(familles.GetBuffer());
        std::memcpy(r + kCodeFamille, f + CFamCli::kCode, kCodeFamilleSize);
        GroupesFamille groupes;
        groupes.compte = options->CompteAutomatique;
        AppliquerFamille(f, groupes, nullptr);
      }
    }
  }

  // Countries of the extra columns.
  if (ErField* f = Colonne(row, kColPaysLiv); !Vide(f))
    RecordPut(r, kPaysLivraison, NumeroPays(TexteChamp(f), *options));
  if (ErField* f = Colonne(row, kColPaysFact); !Vide(f))
    RecordPut(r, kPaysFacturation, NumeroPays(TexteChamp(f), *options));
  if (copierAdresse) {
    std::memcpy(r + kAdrLivraison, r + kAdrFacturation, kAdresseBlocSize);
    std::memcpy(r + kPaysLivraison, r + kPaysFacturation, sizeof(int16_t));
    r[kAdrLivIncomplete] = r[kAdrFactIncomplete];
  }

  // The memo; its failure does not refuse the customer.
  if (ErField* f = Colonne(row, kColInfos); !Vide(f)) {
    Chaine rtf = TexteChamp(f);
    rtf.PlainTextToRtf();
    CMemos memos;
    memos.InitBuffer();
    memos.SetBlobValue(CMemos::kVarCorps, rtf.GetString(), rtf.GetLength());
    memos.Enregistrer(CMemos::memoClient, t + kCode, false);
  }

  // Loyalty figures give the card.
  bool fidelite = false;
  for (const char* name : kChampsFidelite) fidelite = fidelite || Champ(row, name);
  if (fidelite && !r[kFidelite]) {
    r[kFidelite] = 1;
    const bool debutPose = !RecordGet<EDate>(r, kDateDebutFidelite).IsValid();
    if (debutPose) RecordPut(r, kDateDebutFidelite, GetAujourdhui());
    if (RecordGet<int64_t>(r, kHorodatageFidelite) == 0) {
      ETimeStamp debut;
      if (debutPose) {
        debut.SetCurrent(1);
      } else {
        const EDate date = RecordGet<EDate>(r, kDateDebutFidelite);
        debut.SetDate(date.GetYear(), date.GetMonth(), date.GetDay());
      }
      RecordPut<int64_t>(r, kHorodatageFidelite, debut.GetValue());
    }
    const int64_t raz = RecordGet<int64_t>(r, kHorodatageRazFidelite);
    if (raz == 0 || raz > RecordGet<int64_t>(r, kHorodatageFidelite))
      RecordPut<int64_t>(r, kHorodatageRazFidelite, RecordGet<int64_t>(r, kHorodatageFidelite));
  }

  // French bank details into IBANs.
  for (int i = 0; i < kNbComptesBancaires; ++i) {
    const int decalage = kRibSize * i;
    const auto texte = [&](const DFieldLayout& champ) {
      return parties::Texte(r, champ.offset + decalage, champ.width);
    };
    const Chaine banque = texte(dict::Client::RibBanque), guichet = texte(dict::Client::RibGuichet),
                 compte = texte(dict::Client::RibCompte), cle = texte(dict::Client::RibCle);
    if (banque.IsEmpty() || guichet.IsEmpty() || compte.IsEmpty() || cle.IsEmpty()) continue;
    EIBAN iban;
    if (iban.SetRIB(banque, guichet, compte, cle)) RecordPut(r, kIBAN + kCompteBancaireSize * i, iban);
  }

  if (!existing && m_contacts) CreerContactsImportes();
  return true;
}

void CClient::CreerContactsImportes() {
  uint8_t* r = Record();
  CContacts& contacts = *m_contacts;
  const char* code = reinterpret_cast<const char*>(r + kCode);
  const bool avecFact = contacts.GetContactFactClient(r) >= 0;
  const bool avecLiv = contacts.GetContactLivClient(r) >= 0;
  // The contact of this customer with the block's display name: its
  // position, or -1.
  auto chercher = [&](const uint8_t* bloc) {
    char cle[CContacts::kCleTiersSize + CContacts::kNomContactSize] = {};
    std::memcpy(cle + CContacts::kCodeTiers, code, std::strlen(code));
    std::memcpy(cle + CContacts::kCleTiersSize, bloc + (CContacts::kNomContact - CContacts::kContact),
                CContacts::kNomContactSize);
    return contacts.GetEqual(CContacts::cleTiersNom, cle, sizeof cle);
  };
  auto inserer = [&](const uint8_t* bloc, bool fact, bool liv) {
    contacts.InitBuffer();
    auto* c = static_cast<uint8_t*>(contacts.GetBuffer());
    c[CContacts::kTypeTiers] = CContacts::tiersClient;
    std::memcpy(c + CContacts::kCodeTiers, code, std::strlen(code));
    CContacts::CopierBloc(c + CContacts::kContact, bloc);
    c[CContacts::kPrincipalFacturation] = fact ? 1 : 0;
    c[CContacts::kPrincipalLivraison] = liv ? 1 : 0;
    return contacts.Insert();
  };
  long factInseree = -1;
  const uint8_t* fact = r + kContactFacturation;
  if (BlocContactRempli(fact) && chercher(fact) < 0) factInseree = inserer(fact, !avecFact, false);
  const uint8_t* liv = r + kContactLivraison;
  if (BlocContactRempli(liv)) {
    const long pos = chercher(liv);
    if (pos < 0) {
      inserer(liv, false, !avecLiv);
    } else {
      static_cast<uint8_t*>(contacts.GetBuffer())[CContacts::kPrincipalLivraison] = avecLiv ? 0 : 1;
      contacts.Update(pos);
    }
  } else if (factInseree >= 0 && !avecFact && !avecLiv && contacts.RePos(factInseree) >= 0) {
    static_cast<uint8_t*>(contacts.GetBuffer())[CContacts::kPrincipalLivraison] = 1;
    contacts.Update(factInseree);
  }
}
