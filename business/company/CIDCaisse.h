#pragma once
// CIDCaisse: the tills, one record per cash register. A register finds its
// till by the station key of the workstation it runs on, creates the first
// till of an empty dossier, and holds its till locked while the dossier is
// open. The station key only tells which workstation asks: binding a till
// that another station holds needs the restricted access of the user who
// asks. User-interface thread.
#include <vector>

#include "base/Chaine.h"
#include "data/GDataTable.h"
#include "dict/IDCaisse.h"
#include "dict/Societe.h"

class QComboBox;
class QWidget;

class CIDCaisse : public GDataTable {
 public:
  static constexpr int kTableId = dict::IDCaisse::kTableId;

  // Record layout.
  static constexpr int kIDCaisse = dict::IDCaisse::IDCaisse.offset;  // uint16, key 0
  static constexpr int kNom = dict::IDCaisse::Nom.offset;
  static constexpr int kNomSize = dict::IDCaisse::Nom.width;
  static constexpr int kAncienIdentifiant = dict::IDCaisse::AncienIdentifiant.offset;  // key 2
  static constexpr int kAncienIdentifiantSize = dict::IDCaisse::AncienIdentifiant.width;
  static constexpr int kActive = dict::IDCaisse::Active.offset;  // key 3 begins with it
  static constexpr int kNumCaisse = dict::IDCaisse::NumCaisse.offset;
  static constexpr int kNumCaisseSize = dict::IDCaisse::NumCaisse.width;
  static constexpr int kDepot = dict::IDCaisse::Depot.offset;
  static constexpr int kDepotSize = dict::IDCaisse::Depot.width;
  static constexpr int kCleStation = dict::IDCaisse::CleStation.offset;  // key 5
  static constexpr int kCleStationSize = dict::IDCaisse::CleStation.width;
  static constexpr int kAttribuee = dict::IDCaisse::Attribuee.offset;

  // The company record's byte that asks for workstation keys of version 2.
  static constexpr int kSocieteClesPosteV2 = dict::Societe::KeysWorkstationVersion.offset;
  // The restricted access that binding a till held by another station needs.
  static constexpr const char* kAccesReassigner = "FO.ReassignerCaisse";
  // Message: the till is in use by another register program.
  static constexpr unsigned kCaisseDejaUtilisee = 6736;

  CIDCaisse();

  // Attribuee: 1 when the till is bound to a station (new or old form).
  void CalcExtensions() override;

  // A record inserted with the id 0 takes the highest id + 1, in the same
  // transaction as the insertion.
  long Insert() override;

  // The station key of this workstation: the value "PCKEY_CAISSE" of the
  // program's key "Settings" when it is set, else the key of the user on
  // this machine in a remote session, else the machine's key (version 2
  // when the company record asks for it). Never written back.
  static Chaine GetStationKey();

  // Positions the table on this workstation's till and returns its
  // position, or -1 when no till carries the station key. An empty table
  // first gets its first till ("Caisse 1", number "001", active, bound to
  // this station), made in one transaction. Clears IsDepotValide when the
  // till's depot does not exist.
  long GetOrCreatePoste();
  // Locks the till at `position` for as long as the dossier stays open;
  // -1 when another register holds it.
  long LockCaisse(long position);

  // Binds the till at `position` to this workstation: its station key
  // written, its older identifier emptied. Refused (-1, nothing written)
  // for an inactive till, and for a till bound to another station unless
  // the current user enters the restricted access kAccesReassigner (asked
  // over `parent` when needed). The table stays on the till it bound.
  long AttribuerPoste(long position, QWidget* parent);

  // NumCaisse of the current record; empty without one.
  Chaine GetNumCaisse() const;
  // False once GetOrCreatePoste found a till whose depot does not exist.
  bool IsDepotValide() const { return m_depotValide; }

  // Empties `combo` and adds every till's name in id order with its record
  // position as item data; `avecTous` adds "Toutes" (item data -1) and
  // selects it. True when an item was added.
  static bool RemplirComboCaisses(QComboBox* combo, bool avecTous);
  // The numbers of the active tills, in the order of key 3.
  static std::vector<Chaine> ListeNumerosCaisses();

 private:
  // The 14 bytes of a station key as the record holds them.
  static void CleStationBytes(const Chaine& key, char (&bytes)[kCleStationSize]);
  long CreerPremiereCaisse(const Chaine& key);
  bool m_depotValide = true;
};
