#include "exchange/bo2fo/CSynchroCaisse.h"

#include <sodium.h>
#include <stdlib.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "base/NativePath.h"
#include "base/Path.h"
#include "base/StringText.h"
#include "base/sTime.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/CComposant.h"
#include "business/catalogue/CJlEnvoiCaisse.h"
#include "business/catalogue/pictures/CImages.h"
#include "business/company/CIDCaisse.h"
#include "business/company/CInfos.h"
#include "business/company/CSociete.h"
#include "business/parties/CClient.h"
#include "business/parties/CContacts.h"
#include "data/EAppServices.h"
#include "data/GDataTable.h"
#include "dict/Article.h"
#include "dict/Banque.h"
#include "dict/Client.h"
#include "dict/FamCli.h"
#include "dict/Famille.h"
#include "dict/Fidelite.h"
#include "dict/GTArtFam.h"
#include "dict/GrilleTarifs.h"
#include "dict/IDCaisse.h"
#include "dict/Infos.h"
#include "dict/Localisation.h"
#include "dict/Memos.h"
#include "dict/ModeRegl.h"
#include "dict/PromItem.h"
#include "dict/Promo.h"
#include "dict/Remise.h"
#include "dict/Representant.h"
#include "dict/Societe.h"
#include "exchange/ExchangeTempFolder.h"
#include "exchange/bo2fo/CExportBO2FO.h"
#include "framework/corvash/EInetFileStream.h"
#include "framework/orvasse/EDate.h"
#include "framework/palvik/ESecretStore.h"
#include "framework/palvik/ProgramOptions.h"
#include "framework/quenti/EZipCmd.h"
#include "framework/quenti/QuentiFiles.h"
#include "framework/quenti/QuentiFolders.h"
#include "framework/zephal/ZephalManager.h"
#include "ui/controls/CProgressDlg.h"

namespace {

enum : unsigned {
  kTitreExport = 6919,  // "Export des données du Back Office"
  kClients = 4982,
  kArticles = 4750,
  kCommerciaux = 4974,
  kCodesRemises = 4972,
  kReglements = 4654,
  kBanques = 4978,
  kRayons = 6534,
  kFamillesArticles = 4977,
  kFamillesClients = 4976,
  kPromotions = 5384,
  kGrilles = 5500,
  kFidelite = 6729,
  kErreurEnvoi = 6389,  // "Erreur lors de l'envoi"
  kSujet = 6915,        // "Données du Back Office"
};

// The kinds of the send journal.
enum {
  jlClient = 0, jlContact = 1, jlArticle = 2, jlComposant = 3, jlVendeur = 4, jlRemise = 5, jlRayon = 6,
  jlReglement = 7, jlBanque = 8, jlFamille = 9, jlMemo = 10, jlFamCli = 11, jlPromo = 12, jlPromoItem = 13,
  jlLigneGrille = 15, jlFidelite = 16, jlImage = 17,
};

// The payment modes a register takes: cheque, bank card, cash and the two
// counted with cash.
bool IsReglementCaisse(uint8_t nature) {
  return nature == 0 || nature == 3 || nature == 4 || nature == 14 || nature == 18;
}

Chaine Champ(const void* record, int offset, int width) {
  const char* text = static_cast<const char*>(record) + offset;
  return Chaine(text, static_cast<int>(strnlen(text, static_cast<size_t>(width))));
}

std::string Cle(const Chaine& text, int width) {
  std::string key(static_cast<size_t>(width), '\0');
  std::memcpy(key.data(), text.GetString(), std::min<size_t>(static_cast<size_t>(text.GetLength()), key.size() - 1));
  return key;
}

Chaine Decimal(int value) {
  Chaine text;
  text.Format("%d", value);
  return text;
}

// A range of codes on `key`: an empty bound is open.
void SetPlage(GDataTable& table, int key, const Chaine& de, const Chaine& a, int width) {
  std::string low = Cle(de, width), high = Cle(a, width);
  if (a.IsEmpty()) high.assign(static_cast<size_t>(width), '\xFF');
  table.SetKeyRange(key, low.data(), width, high.data(), width);
}

using DossierTemporaire = ExchangeTempFolder;

using Ensemble = std::unordered_set<std::string>;

void Ajouter(Ensemble& set, const Chaine& code) {
  if (!code.IsEmpty()) set.emplace(code.GetString(), static_cast<size_t>(code.GetLength()));
}

bool Contient(const Ensemble& set, const Chaine& code) {
  return set.count(std::string(code.GetString(), static_cast<size_t>(code.GetLength()))) != 0;
}


bool EcrireFichier(const Chaine& path, const std::string& bytes) {
  std::ofstream out(ToNativePath(path), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  return static_cast<bool>(out);
}

Chaine NomCle(const Chaine& caisse) { return "BO2FO.Caisse." + caisse; }

// One run of the export.
class Export {
 public:
  Export(const SExportBO2FOChoix& choix, CJlEnvoiCaisse& journal, CExportBO2FO& document, CProgressClient* progress,
         const DossierTemporaire& dossier, EZipCmd& archive)
      : m_choix(choix), m_journal(journal), m_doc(document), m_progress(progress), m_dossier(dossier),
        m_archive(archive) {}

  bool Run() {
    if (m_choix.clients && !Clients()) return false;
    if (m_choix.articles && !Articles()) return false;
    if (m_choix.commerciaux && !Simples(kCommerciaux, dict::Representant::kTableId, jlVendeur,
                                       dict::Representant::Code.offset, dict::Representant::Code.width,
                                       [this] { return static_cast<ZephalGenElement*>(m_doc.AddVendeur()); }))
      return false;
    if (!m_remises.empty() && !Codes(kCodesRemises, dict::Remise::kTableId, jlRemise, dict::Remise::CodeRemise.width,
                                     m_remises, [this] { return static_cast<ZephalGenElement*>(m_doc.AddRemise()); }))
      return false;
    if (m_choix.reglements &&
        !Simples(kReglements, dict::ModeRegl::kTableId, jlReglement, dict::ModeRegl::Code.offset,
                 dict::ModeRegl::Code.width, [this] { return static_cast<ZephalGenElement*>(m_doc.AddReglement()); },
                 [](const uint8_t* r) { return IsReglementCaisse(r[dict::ModeRegl::Nature.offset]); }))
      return false;
    if (m_choix.banques && !Simples(kBanques, dict::Banque::kTableId, jlBanque, dict::Banque::Code.offset,
                                    dict::Banque::Code.width,
                                    [this] { return static_cast<ZephalGenElement*>(m_doc.AddBanque()); }))
      return false;
    if (!m_rayons.empty() && !Codes(kRayons, dict::Localisation::kTableId, jlRayon, dict::Localisation::Code.width,
                                    m_rayons, [this] { return static_cast<ZephalGenElement*>(m_doc.AddRayon()); }))
      return false;
    if (!m_familles.empty() && !Familles()) return false;
    if (!m_famClis.empty() && !Codes(kFamillesClients, dict::FamCli::kTableId, jlFamCli, dict::FamCli::Code.width,
                                     m_famClis, [this] { return static_cast<ZephalGenElement*>(m_doc.AddFamCli()); }))
      return false;
    if (m_choix.promotions && !Promotions()) return false;
    if (m_choix.clients && m_choix.articles && !Grilles()) return false;
    if (m_choix.fidelites && !Fidelites()) return false;
    return true;
  }

  bool IsAnnule() const { return m_annule; }

 private:
  // The to-send rule.
  bool AEnvoyer(int type, const Chaine& code1, const Chaine& code2 = Chaine(), const Chaine& code3 = Chaine()) {
    return m_choix.forcer || m_journal.EstAEnvoyer(type, m_choix.caisse, code1, code2, code3) != CJlEnvoiCaisse::etatEnvoye;
  }
  bool Journaliser(int type, const Chaine& code1, const Chaine& code2 = Chaine(), const Chaine& code3 = Chaine()) {
    return m_journal.Journaliser(type, m_choix.caisse, code1, code2, code3);
  }
  static bool Ecrire(ZephalGenElement* element, GDataTable& table) {
    if (!element) return false;
    element->WriteRecord(table.GetBuffer(), table.GetSizeBuffer());
    return true;
  }
  void Section(unsigned text) {
    if (m_progress) m_progress->SetActionText(::Texte(text));
  }
  // The detail line; false once the user cancelled.
  bool Detail(const Chaine& text) {
    if (!m_progress) return true;
    m_progress->SetDetailText(text);
    if (m_progress->IsCancelled()) m_annule = true;
    return !m_annule;
  }

  bool Clients() {
    Section(kClients);
    CClient clients;
    CContacts contacts;
    ClientFilter filtre;
    if (m_choix.plageClients) {
      SetPlage(clients, 0, m_choix.clientDe, m_choix.clientA, CClient::kCodeSize);
      if (m_choix.plageFamillesClients) {
        m_choix.famCliDe.Left(sizeof filtre.familleDe - 1).CopyToBuffer(filtre.familleDe, sizeof filtre.familleDe);
        m_choix.famCliA.Left(sizeof filtre.familleA - 1).CopyToBuffer(filtre.familleA, sizeof filtre.familleA);
        clients.SetFiltre(&filtre);
      }
    } else if (m_choix.plageFamillesClients) {
      SetPlage(clients, dict::Client::Key4.number, m_choix.famCliDe, m_choix.famCliA, dict::Client::CodeFamille.width);
    }
    const int key = m_choix.plageFamillesClients && !m_choix.plageClients ? dict::Client::Key4.number : 0;
    bool ok = true;
    for (long pos = clients.GetFirst(key); ok && pos >= 0; pos = clients.GetNext()) {
      const auto* r = static_cast<const uint8_t*>(clients.GetBuffer());
      const Chaine code = Champ(r, CClient::kCode, CClient::kCodeSize);
      const bool avecContact = contacts.GetContactFactClient(r) >= 0;
      const Chaine typeContact =
          avecContact ? Decimal(static_cast<const uint8_t*>(contacts.GetBuffer())[CContacts::kTypeTiers]) : Chaine();
      const bool contact = avecContact && AEnvoyer(jlContact, typeContact, code);
      if (contact || AEnvoyer(jlClient, code)) {
        if (!Detail(code)) return false;
        CBO2FOClient* element = m_doc.AddClient();
        ok = Ecrire(element, clients);
        if (ok && contact) ok = Ecrire(element->AddContact(), contacts) && Journaliser(jlContact, typeContact, code);
        ok = ok && Journaliser(jlClient, code);
      }
      // Every customer of the range names its discount code and family,
      // sent or not.
      Ajouter(m_remises, Champ(r, CClient::kCodeRemise, dict::Client::CodeRemise.width));
      Ajouter(m_famClis, Champ(r, CClient::kCodeFamille, dict::Client::CodeFamille.width));
    }
    clients.SetFiltre(nullptr);
    return ok;
  }

  bool Articles() {
    Section(kArticles);
    CArticle articles;
    const bool plage = m_choix.plageArticles || m_choix.plageFamillesArticles;
    int key = 0;
    if (m_choix.plageArticles) {
      SetPlage(articles, 0, m_choix.articleDe, m_choix.articleA, CArticle::kCodeArtSize);
    } else if (m_choix.plageFamillesArticles) {
      key = dict::Article::Key2.number;
      SetPlage(articles, key, m_choix.familleDe, m_choix.familleA, CArticle::kCodeFamSize);
    }
    if (plage) {
      if (m_choix.plageArticles) m_selection.codeDe = m_choix.articleDe, m_selection.codeA = m_choix.articleA;
      if (m_choix.plageFamillesArticles) m_selection.familleDe = m_choix.familleDe, m_selection.familleA = m_choix.familleA;
      articles.SetSelection(&m_selection);
      m_filtre = true;
    }
    for (long pos = articles.GetFirst(key); pos >= 0; pos = articles.GetNext())
      if (!Article(articles, true)) return false;
    articles.SetSelection(nullptr);
    return true;
  }

  // One article, and the component articles outside the selection that it
  // is made of.
  bool Article(CArticle& articles, bool premierNiveau) {
    const auto* r = static_cast<const uint8_t*>(articles.GetBuffer());
    const Chaine code = Champ(r, CArticle::kCodeArt, CArticle::kCodeArtSize);
    const uint8_t type = r[CArticle::kTypeArt];
    const bool avecComposants = type == CArticle::typeCompose || (premierNiveau && type == CArticle::typeForfait);
    const std::string cleCode = Cle(code, CArticle::kCodeArtSize);
    bool composantsModifies = false;
    if (avecComposants) {
      m_composants.SetKeyRange(0, cleCode.data(), CArticle::kCodeArtSize, nullptr, 0);
      for (long pos = m_composants.GetFirst(0); pos >= 0 && !composantsModifies; pos = m_composants.GetNext()) {
        const auto* k = static_cast<const uint8_t*>(m_composants.GetBuffer());
        composantsModifies = AEnvoyer(jlComposant, code, Champ(k, CComposant::kCodeComposant, CComposant::kCodeSize));
      }
    }
    bool image = false;
    if (!m_choix.sansImages && m_images.Find(CImages::imageArticleVignette, code) >= 0)
      image = AEnvoyer(jlImage, code, Decimal(CImages::imageArticleVignette));
    Ajouter(m_selectionVue, code);
    if (!(image || composantsModifies || AEnvoyer(jlArticle, code))) return true;

    if (!Detail(code)) return false;
    Ajouter(m_rayons, Champ(r, CArticle::kCodeClassement, CArticle::kCodeClassementSize));
    Ajouter(m_familles, Champ(r, CArticle::kCodeFam, CArticle::kCodeFamSize));
    Ajouter(m_remises, Champ(r, dict::Article::CodeOption1.offset, dict::Article::CodeOption1.width));
    CBO2FOArticle* element = m_doc.AddArticle();
    if (!Ecrire(element, articles)) return false;
    if (image) {
      const Chaine path = m_dossier.Fichier(CSynchroCaisse::NomImage(code));
      if (!EcrireFichier(path, m_images.GetBytes())) return false;
      m_archive.AddFile(CSynchroCaisse::NomImage(code), path);
      if (!Journaliser(jlImage, code, Decimal(CImages::imageArticleVignette))) return false;
    }
    if (avecComposants) {
      std::vector<Chaine> notes;
      m_composants.SetKeyRange(0, cleCode.data(), CArticle::kCodeArtSize, nullptr, 0);
      for (long pos = m_composants.GetFirst(0); pos >= 0; pos = m_composants.GetNext()) {
        const auto* k = static_cast<const uint8_t*>(m_composants.GetBuffer());
        const Chaine composant = Champ(k, CComposant::kCodeComposant, CComposant::kCodeSize);
        if (!AEnvoyer(jlComposant, code, composant)) continue;
        if (!Ecrire(element->AddComposant(), m_composants) || !Journaliser(jlComposant, code, composant)) return false;
        notes.push_back(composant);
      }
      for (const Chaine& composant : notes) {
        // Each article once: a cycle of components ends at an article met
        // before.
        if (Contient(m_exportes, composant) || Contient(m_selectionVue, composant)) continue;
        const std::string cle = Cle(composant, CArticle::kCodeArtSize);
        auto lu = std::make_unique<CArticle>();
        if (lu->GetEqual(0, cle.data(), CArticle::kCodeArtSize) < 0) continue;
        // One inside the selection is left to the main walk.
        if (m_filtre) {
          lu->SetSelection(&m_selection);
          const bool dedans = lu->IsInFilter();
          lu->SetSelection(nullptr);
          if (dedans) continue;
        } else {
          continue;
        }
        Ajouter(m_exportes, composant);
        if (!Article(*lu, false)) return false;
      }
    }
    return Journaliser(jlArticle, code);
  }

  // Every record of a table to send, with `garder` choosing among them.
  template <class Ajout, class Garder = bool (*)(const uint8_t*)>
  bool Simples(unsigned section, int table, int type, int offset, int width, Ajout ajout,
               Garder garder = [](const uint8_t*) { return true; }) {
    Section(section);
    GDataTable records(table);
    for (long pos = records.GetFirst(0); pos >= 0; pos = records.GetNext()) {
      const auto* r = static_cast<const uint8_t*>(records.GetBuffer());
      const Chaine code = Champ(r, offset, width);
      if (!garder(r) || !AEnvoyer(type, code)) continue;
      if (!Detail(code) || !Ecrire(ajout(), records) || !Journaliser(type, code)) return false;
    }
    return true;
  }

  // The records of a set of codes that exist and are to send, in key order.
  template <class Ajout>
  bool Codes(unsigned section, int table, int type, int width, const Ensemble& codes, Ajout ajout) {
    Section(section);
    GDataTable records(table);
    for (long pos = records.GetFirst(0); pos >= 0; pos = records.GetNext()) {
      const Chaine code = Champ(records.GetBuffer(), 0, width);
      if (!Contient(codes, code) || !AEnvoyer(type, code)) continue;
      if (!Detail(code) || !Ecrire(ajout(), records) || !Journaliser(type, code)) return false;
    }
    return true;
  }

  bool Familles() {
    Section(kFamillesArticles);
    GDataTable familles(dict::Famille::kTableId);
    GDataTable memos(dict::Memos::kTableId);
    const int width = dict::Famille::Code.width;
    for (long pos = familles.GetFirst(0); pos >= 0; pos = familles.GetNext()) {
      const Chaine code = Champ(familles.GetBuffer(), dict::Famille::Code.offset, width);
      if (!Contient(m_familles, code)) continue;
      // The memo of a family: its code, then the kind 3.
      std::string cle = Cle(code, dict::Memos::CodeProprietaire.width);
      const int32_t typeMemo = 3;
      cle.append(reinterpret_cast<const char*>(&typeMemo), sizeof typeMemo);
      const bool memo = memos.GetEqual(0, cle.data(), static_cast<int>(cle.size())) >= 0 &&
                        AEnvoyer(jlMemo, code, Decimal(typeMemo));
      if (!memo && !AEnvoyer(jlFamille, code)) continue;
      if (!Detail(code)) return false;
      CBO2FOFamArt* element = m_doc.AddFamArt();
      if (!Ecrire(element, familles) || !Journaliser(jlFamille, code)) return false;
      if (memo && (!Ecrire(element->AddMemo(), memos) || !Journaliser(jlMemo, code, Decimal(typeMemo)))) return false;
    }
    return true;
  }

  // Whether an item of a promotion or a price grid names an article of the
  // selection or a family met.
  bool Qualifie(uint8_t type, const Chaine& code) const {
    return (type == 0 && Contient(m_selectionVue, code)) || (type == 1 && Contient(m_familles, code));
  }

  bool Promotions() {
    Section(kPromotions);
    GDataTable promos(dict::Promo::kTableId);
    GDataTable items(dict::PromItem::kTableId);
    EDate today;
    today.Today();
    for (long pos = promos.GetFirst(0); pos >= 0; pos = promos.GetNext()) {
      const auto* p = static_cast<const uint8_t*>(promos.GetBuffer());
      const Chaine code = Champ(p, dict::Promo::CodePromo.offset, dict::Promo::CodePromo.width);
      EDate fin;
      std::memcpy(&fin, p + dict::Promo::DateFin.offset, sizeof fin);
      const bool promoAEnvoyer = AEnvoyer(jlPromo, code);
      if (!(fin >= today) && !promoAEnvoyer) continue;
      const std::string cle = Cle(code, dict::Promo::CodePromo.width);
      items.SetKeyRange(0, cle.data(), dict::Promo::CodePromo.width, nullptr, 0);
      bool qualifie = false, ecrite = false;
      CBO2FOPromo* element = nullptr;
      for (long i = items.GetFirst(0); i >= 0; i = items.GetNext()) {
        const auto* it = static_cast<const uint8_t*>(items.GetBuffer());
        const uint8_t type = it[dict::PromItem::TypeItem.offset];
        const Chaine article = Champ(it, dict::PromItem::CodeItem.offset, dict::PromItem::CodeItem.width);
        if (!Qualifie(type, article)) continue;
        qualifie = true;
        if (!AEnvoyer(jlPromoItem, Decimal(type), code, article)) continue;
        if (!element) {
          if (!Detail(code)) return false;
          element = m_doc.AddPromo();
          if (!Ecrire(element, promos) || !Journaliser(jlPromo, code)) return false;
          ecrite = true;
        }
        if (!Ecrire(element->AddPromoItem(), items) || !Journaliser(jlPromoItem, Decimal(type), code, article))
          return false;
      }
      if (!ecrite && qualifie && promoAEnvoyer) {
        if (!Detail(code) || !Ecrire(m_doc.AddPromo(), promos) || !Journaliser(jlPromo, code)) return false;
      }
    }
    return true;
  }

  bool Grilles() {
    Section(kGrilles);
    GDataTable grilles(dict::GrilleTarifs::kTableId);
    GDataTable lignes(dict::GTArtFam::kTableId);
    for (long pos = grilles.GetFirst(0); pos >= 0; pos = grilles.GetNext()) {
      const Chaine code =
          Champ(grilles.GetBuffer(), dict::GrilleTarifs::CodeGrille.offset, dict::GrilleTarifs::CodeGrille.width);
      if (!Detail(code)) return false;
      const std::string cle = Cle(code, dict::GrilleTarifs::CodeGrille.width);
      lignes.SetKeyRange(0, cle.data(), dict::GrilleTarifs::CodeGrille.width, nullptr, 0);
      CBO2FOGrilleTarif* element = nullptr;
      for (long i = lignes.GetFirst(0); i >= 0; i = lignes.GetNext()) {
        const auto* l = static_cast<const uint8_t*>(lignes.GetBuffer());
        const uint8_t type = l[dict::GTArtFam::TypeLigne.offset];
        const Chaine article = Champ(l, dict::GTArtFam::Code.offset, dict::GTArtFam::Code.width);
        if (!Qualifie(type, article) || !AEnvoyer(jlLigneGrille, Decimal(type), code, article)) continue;
        if (!element) {
          element = m_doc.AddTarif();
          if (!Ecrire(element, grilles)) return false;
        }
        if (!Ecrire(element->AddGTFamArt(), lignes) || !Journaliser(jlLigneGrille, Decimal(type), code, article))
          return false;
      }
    }
    return true;
  }

  bool Fidelites() {
    Section(kFidelite);
    GDataTable programmes(dict::Fidelite::kTableId);
    for (long pos = programmes.GetFirst(0); pos >= 0; pos = programmes.GetNext()) {
      int16_t numero;
      std::memcpy(&numero, static_cast<const uint8_t*>(programmes.GetBuffer()) + dict::Fidelite::CodeFidelite.offset,
                  sizeof numero);
      const Chaine code = Decimal(numero);
      if (!AEnvoyer(jlFidelite, code)) continue;
      if (!Detail(code) || !Ecrire(m_doc.AddFidelite(), programmes) || !Journaliser(jlFidelite, code)) return false;
    }
    return true;
  }

  const SExportBO2FOChoix& m_choix;
  CJlEnvoiCaisse& m_journal;
  CExportBO2FO& m_doc;
  CProgressClient* m_progress;
  const DossierTemporaire& m_dossier;
  EZipCmd& m_archive;
  bool m_annule = false;
  CComposant m_composants;
  CImages m_images;
  CArticle::Selection m_selection;
  bool m_filtre = false;
  // The working sets of the run.
  Ensemble m_remises, m_rayons, m_familles, m_famClis, m_selectionVue, m_exportes;
};

// The header of the document for register `caisse` (its record in
// `caisses`).
BO2FOHeader Entete(const CIDCaisse& caisses, const SExportBO2FOChoix& choix) {
  BO2FOHeader h;
  const auto* c = static_cast<const uint8_t*>(caisses.GetBuffer());
  h.numeroCaisse = Champ(c, CIDCaisse::kNumCaisse, CIDCaisse::kNumCaisseSize);
  h.libelleCaisse = Champ(c, CIDCaisse::kNom, CIDCaisse::kNomSize);
  h.cleStation = Champ(c, CIDCaisse::kCleStation, CIDCaisse::kCleStationSize);
  const EAppServices::Decimals& decimals = EAppServices::CurrentDecimals();
  h.decimalesMontant = static_cast<uint8_t>(decimals.amounts);
  h.decimalesPrix = static_cast<uint8_t>(decimals.unitPrices);
  h.decimalesQuantite = static_cast<uint8_t>(decimals.quantities);
  if (const uint8_t* s = EAppServices::CurrentSocieteRecord()) {
    for (int i = 0; i < BO2FOHeader::kTaxes; ++i) {
      std::memcpy(h.tva[i], s + CSociete::kTableTVA + CSociete::kTailleTaux * i, BO2FOHeader::kTailleTaxe);
      std::memcpy(h.tpf[i], s + CSociete::kTableTPF + CSociete::kTailleTaux * i, BO2FOHeader::kTailleTaxe);
    }
    h.prioriteRemiseTiers = s[dict::Societe::ClientSurArtSur.offset];
    for (int i = 0; i < BO2FOHeader::kCivilites; ++i)
      Champ(s, CSociete::kCivilite + CSociete::kTailleCivilite * i, CSociete::kTailleCivilite)
          .CopyToBuffer(h.civilites[i], BO2FOHeader::kTailleTitre);
    for (int i = 0; i < BO2FOHeader::kIntitulesTarif; ++i)
      Champ(s, CSociete::kNomTarif + CSociete::kTailleNomTarif * i, CSociete::kTailleNomTarif)
          .CopyToBuffer(h.intitulesTarif[i], BO2FOHeader::kTailleTitre);
    Champ(s, CSociete::kCodeDevise, CSociete::kTailleCodeDevise).Left(BO2FOHeader::kTailleDevise - 1)
        .CopyToBuffer(h.devise, BO2FOHeader::kTailleDevise);
  }
  h.resetPromo = choix.promotions && choix.resetPromotions ? 1 : 0;
  h.resetTarif = choix.clients && choix.articles && choix.resetTarifs ? 1 : 0;
  return h;
}

Chaine NomSociete() {
  CInfos infos;
  if (infos.RePos(CInfos::kPosition) < 0) return Chaine();
  return Champ(infos.GetBuffer(), dict::Infos::NomSociete.offset, dict::Infos::NomSociete.width);
}

}  // namespace

bool CSynchroCaisse::IsSynchroEnCours() { return !CJlEnvoiCaisse::GetExportEnCours().IsEmpty(); }

Chaine CSynchroCaisse::GetCaisseSynchro() { return CJlEnvoiCaisse::GetExportEnCours(); }

Chaine CSynchroCaisse::NomImage(const Chaine& codeArticle) {
  static const char kHex[] = "0123456789ABCDEF";
  Chaine name;
  for (int i = 0; i < codeArticle.GetLength(); ++i) {
    const auto byte = static_cast<unsigned char>(codeArticle[i]);
    name += kHex[byte >> 4];
    name += kHex[byte & 0x0F];
  }
  return name + ".img";
}

bool CSynchroCaisse::GetCle(const Chaine& caisse, std::string& cle) {
  return ESecretStore::Read(NomCle(caisse), cle) && !cle.empty();
}

bool CSynchroCaisse::SetCle(const Chaine& caisse, const std::string& cle) {
  return cle.empty() ? ESecretStore::Remove(NomCle(caisse)) || true : ESecretStore::Write(NomCle(caisse), cle);
}

CSynchroCaisse::Resultat CSynchroCaisse::ExportToRegisters(const SExportBO2FOChoix& choix, ZephalManager* manager,
                                                           QWidget* parent) {
  CIDCaisse caisses;
  const std::string numero = Cle(choix.caisse, dict::IDCaisse::Key4.length);
  if (choix.caisse.IsEmpty() || caisses.GetEqual(dict::IDCaisse::Key4.number, numero.data(),
                                                 dict::IDCaisse::Key4.length) < 0)
    return caisseInconnue;
  if (!choix.parMessage && choix.fichier.IsEmpty()) return echecEcriture;
  DossierTemporaire dossier("b2f");
  if (!dossier.IsReady()) return echecEcriture;

  std::unique_ptr<CProgressClient> progress;
  if (parent) {
    progress = std::make_unique<CProgressClient>(::Texte(kTitreExport));
    progress->Create(parent);
    progress->ShowProgress(false, 0);
  }
  // The journal of the run is kept only once the archive went.
  CJlEnvoiCaisse journal;
  if (!journal.StartTransaction()) return echecJournal;
  CJlEnvoiCaisse::SetExportEnCours(choix.caisse);
  struct Fin {
    CJlEnvoiCaisse& journal;
    bool garder = false;
    ~Fin() {
      if (!garder) journal.AbortTransaction();
      CJlEnvoiCaisse::SetExportEnCours(Chaine());
    }
  } fin{journal};

  const Chaine cheminDocument = dossier.Fichier(kNomDocument);
  EZipCmd archive(choix.parMessage ? dossier.Fichier(kNomArchive) : choix.fichier);
  bool annule = false, ecrit = false;
  {
    EInetFileOStream fichier(cheminDocument);
    EInetBase64OStream base64(fichier);
    const bool xmlSimple = (GetZelkOptions() & 0xFFFFFFFFu & (0x101 | 0x202)) != 0;
    EInetOStream& flux = xmlSimple ? static_cast<EInetOStream&>(fichier) : base64;
    {
      CExportBO2FO document(flux);
      document.WriteRecord(Entete(caisses, choix));
      Export run(choix, journal, document, progress.get(), dossier, archive);
      ecrit = run.Run();
      annule = run.IsAnnule();
      ecrit = document.EndDocument() && ecrit;
    }
    if (!xmlSimple) ecrit = base64.Finish() && ecrit;
    ecrit = fichier.Close() && ecrit;
  }
  if (progress) progress->DestroyWindow();
  if (annule) return exportAnnule;
  if (!ecrit) return echecEcriture;
  archive.AddFile(kNomDocument, cheminDocument);

  std::string cle;
  if (GetCle(choix.caisse, cle)) {
    std::string signature;
    const Chaine cheminSignature = dossier.Fichier(kNomSignature);
    std::vector<EZipCmd::Entry> signees = archive.GetEntries();
    SortEntries(signees);
    const bool signe = SignEntries(cle, signees, signature) && EcrireFichier(cheminSignature, signature);
    sodium_memzero(cle.data(), cle.size());
    if (!signe) return echecEcriture;
    archive.AddFile(kNomSignature, cheminSignature);
  }
  if (!archive.dzip()) return echecEcriture;

  if (choix.parMessage) {
    ZephalMsg message = choix.message;
    if (!message.AddFile(dossier.Fichier(kNomArchive), true)) return echecEcriture;
    EDate today;
    today.Today();
    sTime now;
    now.SetCurrent(1);
    message.Data().Format("%04d-%02d-%02d %02d:%02d:%02d", today.GetYear(), today.GetMonth(), today.GetDay(),
                          now.hours, now.minutes, now.seconds);
    message.Reference() = NomSociete();
    message.SetSubject(::Texte(kSujet));
    if (!manager || !manager->SendMessageA(message)) {
      EAppServices::ShowTaskMessage(parent, ::Texte(kErreurEnvoi), EAppServices::kTaskButtonOk, Chaine(),
                                    EAppServices::kTaskIconError, 0);
      return envoiRefuse;
    }
  }
  if (!journal.CloseTransaction()) return echecJournal;
  fin.garder = true;
  return exportFait;
}
