#pragma once
// CJlEnvoiOxatis: the journal of what the web-shop synchronisation sent,
// one record per object (article, contact, sales representative, discount,
// customer, the web-shop depot setting, article family) with the date and
// time of each aspect sent and, for articles, families and customers, the
// values sent. The synchronisation asks it which objects are stale, stamps
// what it sends into the temporary form, and merges that once the sending
// succeeded. User-interface thread.
#include <cstdint>

#include "base/Chaine.h"
#include "data/GDataTable.h"
#include "dict/DescArt.h"
#include "dict/JlEnvoiOxatis.h"

class CJlEnvoiOxatis : public GDataTable {
 public:
  static constexpr int kTableId = dict::JlEnvoiOxatis::kTableId;
  static constexpr int kType = dict::JlEnvoiOxatis::Type.offset;
  static constexpr int kCode = dict::JlEnvoiOxatis::CodeObjet.offset;
  static constexpr int kCodeSize = dict::JlEnvoiOxatis::CodeObjet.width;
  static constexpr int kCleSize = dict::JlEnvoiOxatis::CodeObjet.End();
  enum { typeArticle = 0, typeContact = 1, typeVendeur = 2, typeRemise = 3, typeClient = 4, typeDepot = 5,
         typeFamille = 6 };
  // Aspects stamped with the date and time their source carries.
  enum Aspect {
    aspectImageArticle, aspectImageWebArticle, aspectImageWebFamille, aspectDescriptionArticle, aspectTexteWebArticle,
    aspectTexte2Famille, aspectTexte1Famille, aspectContact, aspectVendeur, aspectRemise, kNbAspects
  };
  // Snapshot fields.
  static constexpr int kDateEnvoi = dict::JlEnvoiOxatis::EnvoyePrincipal.offset,
                       kHeureEnvoi = dict::JlEnvoiOxatis::EnvoyePrincipal2.offset;
  static constexpr int kTarifs = dict::JlEnvoiOxatis::PxVenteEnvoyeTarifs.offset;
  static constexpr int kDateClient = dict::JlEnvoiOxatis::EnvoyeClient.offset,
                       kHeureClient = dict::JlEnvoiOxatis::Heure404.offset,
                       kCopieClient = dict::JlEnvoiOxatis::PremierClient.offset,
                       kCopieClientSize = dict::JlEnvoiOxatis::PremierClient.width;
  static constexpr int kDepotWeb = dict::JlEnvoiOxatis::CodeDepotWeb.offset;
  static constexpr int kLibelleFamille = dict::JlEnvoiOxatis::NomFam.offset;

  explicit CJlEnvoiOxatis(uint8_t comparaisonEtendue = 0);
  // The temporary or secondary-file form of the table.
  CJlEnvoiOxatis(unsigned id, const char* path, int option1, int option2, bool option3, uint8_t comparaisonEtendue);

  // Deletes every record of a kind; false on failure.
  bool SupprimerType(uint8_t type);
  Chaine GetDepotWeb();
  bool SetDepotWeb(const Chaine& depot);

  // Whether the article's values differ from those sent (true also when
  // never sent); `depot` the web-shop depot, `defaut` the value sent for
  // OptionGroupeValeur 0 with OptionGroupe8 set.
  bool ArticleModifie(const uint8_t* article, const Chaine& depot, int16_t defaut);
  bool NoteEnvoiArticle(const uint8_t* article, const Chaine& depot, int16_t defaut);
  bool FamilleModifiee(const uint8_t* famille);
  bool NoteEnvoiFamille(const uint8_t* famille);
  bool ClientModifie(const uint8_t* client);
  bool NoteEnvoiClient(const uint8_t* client);
  // Whether the article's text of kind 0 or 2 must be sent: it exists in
  // `textes` (the descriptive texts), or it was sent and has gone since
  // (its code is then put in the texts buffer, for the removal).
  bool TexteArticleATraiter(EDataTable& textes, uint8_t typeTexte, const Chaine& article);
  // Whether the aspect of `source` is newer than what was sent; the stamp
  // of a sending (`supprime`: the article text was removed).
  bool IsAEnvoyer(Aspect aspect, const uint8_t* source);
  bool NoteEnvoi(Aspect aspect, const uint8_t* source, bool supprime = false);

  // The record of an object, current; -1 when none.
  long Trouver(uint8_t type, const char* code);
  uint8_t* Record() const { return static_cast<uint8_t*>(GetBuffer()); }

 private:
  void CopierArticle(const uint8_t* article, const Chaine& depot, int16_t defaut);

  uint8_t m_comparaisonEtendue;
};

// CJlEnvoiOxatisTemp: the journal of one synchronisation, a temporary
// file merged into the journal when the sending succeeded.
class CJlEnvoiOxatisTemp : public CJlEnvoiOxatis {
 public:
  CJlEnvoiOxatisTemp();
  // Every record into the journal, the later sending of each aspect kept;
  // all or nothing. False when the journal could not be taken or written.
  bool Fusionner();
};
