#include "business/documents/CNumTemp.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "business/documents/TypePiece.h"
#include "data/EAppServices.h"
#include "framework/orvasse/ESchema.h"

namespace {

constexpr int32_t kCleCompteur = 1;

Chaine CheminCompteur() {
  const ESchema* schema = ESchema::GetCurrent();
  return (schema ? schema->GetTempFolder() : Chaine::GetTempPath()) + "/" + CNumTemp::kNomFichier;
}

// The types whose working copies take the prefix of their company counter.
bool PrefixeDeSociete(uint8_t type) {
  switch (type) {
    case TypePiece::kCommandeFournisseur: case TypePiece::kFactureFournisseur: case TypePiece::kEntreeStock:
    case TypePiece::kDevis: case TypePiece::kCommandeClient: case TypePiece::kBonLivraison:
    case TypePiece::kFacture: case TypePiece::kSortieStock: case TypePiece::kOrdreFabrication:
      return true;
    default:
      return false;
  }
}

// Which file a path names: its device and inode, and when it was made (a
// file removed and made again often gets the freed inode back; where the
// file system keeps no birth time, its last change stands in, which only
// makes the process look at the file again more often).
struct IdentiteFichier {
  dev_t device = 0;
  ino_t inode = 0;
  int64_t secondes = 0;
  uint32_t nanosecondes = 0;
  bool operator==(const IdentiteFichier&) const = default;
};

// The file of the counter as this process last knew it, and a value the
// counter was at least then: a file made again is not it.
struct CompteurConnu {
  std::string chemin;
  IdentiteFichier fichier;
  int32_t auMoins = 0;
  bool connu = false;
};
std::mutex g_connuMutex;
CompteurConnu g_connu;

bool Fichier(const std::string& chemin, IdentiteFichier& fichier) {
  struct statx st;
  if (::statx(AT_FDCWD, chemin.c_str(), 0, STATX_INO | STATX_BTIME | STATX_CTIME, &st) != 0) return false;
  const struct statx_timestamp& date = (st.stx_mask & STATX_BTIME) ? st.stx_btime : st.stx_ctime;
  fichier = {makedev(st.stx_dev_major, st.stx_dev_minor), static_cast<ino_t>(st.stx_ino), date.tv_sec, date.tv_nsec};
  return true;
}

}  // namespace

void CNumTemp::Connu(int32_t numero) {
  const std::string chemin = CheminCompteur().GetString();
  IdentiteFichier fichier;
  std::lock_guard<std::mutex> lock(g_connuMutex);
  if (!Fichier(chemin, fichier)) {
    g_connu.connu = false;
    return;
  }
  const bool meme = g_connu.connu && g_connu.chemin == chemin && g_connu.fichier == fichier;
  // Compared as the counter is: unsigned.
  const uint32_t valeur = meme ? std::max(static_cast<uint32_t>(g_connu.auMoins), static_cast<uint32_t>(numero))
                               : static_cast<uint32_t>(numero);
  g_connu = {chemin, fichier, static_cast<int32_t>(valeur), true};
}

bool CNumTemp::CompteurAuMoins(int32_t numero) {
  const std::string chemin = CheminCompteur().GetString();
  IdentiteFichier fichier;
  std::lock_guard<std::mutex> lock(g_connuMutex);
  return g_connu.connu && g_connu.chemin == chemin &&
         static_cast<uint32_t>(numero) <= static_cast<uint32_t>(g_connu.auMoins) && Fichier(chemin, fichier) &&
         fichier == g_connu.fichier;
}

bool CNumTemp::ReserverAuMoins(int32_t numero) {
  return CompteurAuMoins(numero) || CNumTemp().Reserver(numero) >= 0;
}

// A file of its own that outlives the table object: the counter lasts as
// long as the workstation's temporary folder.
CNumTemp::CNumTemp() : GDataTable(kTableId, CheminCompteur().GetString(), 0, 0, false) {
  // Another process of the workstation may be making the file this very
  // moment: opening waits for it a little.
  for (int essai = 0; IsError() != 0 && essai < 50; ++essai) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    AttachTable(kTableId, CheminCompteur().GetString(), 0, 0, false, false);
  }
}

long CNumTemp::Reserver(int32_t numero) {
  if (!StartTransaction()) return -1;
  const long pos = ReserverDansTransaction(numero);
  if (pos < 0) {
    AbortTransaction();
    return -1;
  }
  if (!CloseTransaction()) return -1;
  Connu(RecordGet<int32_t>(static_cast<const uint8_t*>(GetBuffer()), kDernierNumero));
  return pos;
}

long CNumTemp::ReserverDansTransaction(int32_t numero) {
  const int32_t cle = kCleCompteur;
  auto* r = static_cast<uint8_t*>(GetBuffer());
  if (GetEqual(0, &cle, sizeof cle) < 0) {
    InitBuffer();
    RecordPut<int32_t>(r, kCle, kCleCompteur);
    RecordPut<int32_t>(r, kDernierNumero, numero);
    return Insert();
  }
  if (static_cast<uint32_t>(numero) > RecordGet<uint32_t>(r, kDernierNumero)) {
    RecordPut<int32_t>(r, kDernierNumero, numero);
    return Update(GetCurrent());
  }
  return GetCurrent();
}

void CNumTemp::GetNumeroSuivant(uint8_t type, char* prefixe, int32_t& numero, int32_t bloc) {
  // Compared as the counter is: unsigned.
  // A block is used while the file it was taken in is the counter's.
  if (bloc > 1 && m_blocSuivant <= m_blocFin && static_cast<uint32_t>(numero) < m_blocSuivant &&
      CompteurAuMoins(static_cast<int32_t>(m_blocFin))) {
    numero = static_cast<int32_t>(m_blocSuivant++);
  } else if (StartTransaction()) {
    // The transaction holds the file's write lock from the first read on.
    long pos = ReserverDansTransaction(numero);
    if (pos >= 0) {
      auto* r = static_cast<uint8_t*>(GetBuffer());
      const uint32_t suivant = RecordGet<uint32_t>(r, kDernierNumero) + 1;
      const uint32_t fin = suivant + static_cast<uint32_t>(std::max(bloc, 1)) - 1;
      RecordPut<uint32_t>(r, kDernierNumero, fin);
      pos = Update(pos);
      if (pos >= 0 && CloseTransaction()) {
        numero = static_cast<int32_t>(suivant);
        m_blocSuivant = suivant + 1;
        m_blocFin = fin;
        Connu(static_cast<int32_t>(fin));
      }
      else if (pos < 0) AbortTransaction();
    } else {
      AbortTransaction();
    }
  }
  if (PrefixeDeSociete(type)) {
    if (const uint8_t* societe = EAppServices::CurrentSocieteRecord()) {
      const int offset = CSociete::GetOffsetCompteur(type);
      std::memset(prefixe, 0, CSociete::kTaillePrefixe);
      std::memcpy(prefixe, societe + offset, strnlen(reinterpret_cast<const char*>(societe + offset),
                                                     CSociete::kTaillePrefixe - 1));
    }
  }
}
