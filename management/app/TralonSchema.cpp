#include "management/app/TralonSchema.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iterator>

#include "base/NativePath.h"
#include "base/Path.h"
#include "dict/Adresses.h"
#include "dict/ArtFourn.h"
#include "dict/Composant.h"
#include "dict/Contacts.h"
#include "dict/DeptCom.h"
#include "dict/FactPeriode.h"
#include "dict/Formule.h"
#include "dict/GEcheance.h"
#include "dict/GTArtFam.h"
#include "dict/HistDev.h"
#include "dict/JlEnvoiOxatis.h"
#include "dict/LigDesc.h"
#include "dict/Ligne.h"
#include "dict/LigneComp.h"
#include "dict/LigneCompFO.h"
#include "dict/LigneFO.h"
#include "dict/MAJArt.h"
#include "dict/NumTemp.h"
#include "dict/Paiement.h"
#include "dict/Piece.h"
#include "dict/PieceFO.h"
#include "dict/PromItem.h"
#include "dict/TableauBord.h"
#include "dict/TransAna.h"
#include "dict/TransEch.h"
#include "dict/TransReg.h"
#include "dict/Transfert.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/quenti/QuentiFolders.h"
#include "framework/quenti/SpecialZelkPath.h"
#include "management/app/CTralonApp.h"

namespace {

// Tables whose temporary copies are named after them, sorted (15177 has
// no dictionary source yet).
constexpr unsigned kNamedCopies[] = {
    dict::ArtFourn::kTableId,
    dict::Composant::kTableId,
    dict::Formule::kTableId,
    dict::GEcheance::kTableId,
    dict::Ligne::kTableId,
    dict::Paiement::kTableId,
    dict::Piece::kTableId,
    dict::NumTemp::kTableId,
    dict::Transfert::kTableId,
    dict::TransEch::kTableId,
    dict::TableauBord::kTableId,
    dict::TransAna::kTableId,
    dict::LigneComp::kTableId,
    dict::MAJArt::kTableId,
    dict::DeptCom::kTableId,
    dict::TransReg::kTableId,
    dict::HistDev::kTableId,
    dict::JlEnvoiOxatis::kTableId,
    dict::Contacts::kTableId,
    dict::PromItem::kTableId,
    15177,
    dict::LigDesc::kTableId,
    dict::FactPeriode::kTableId,
    dict::GTArtFam::kTableId,
    dict::Adresses::kTableId,
};
static_assert(std::is_sorted(std::begin(kNamedCopies), std::end(kNamedCopies)));
// Rubric flags that shorten a table's name in a temporary copy's name.
constexpr int kFlagName8 = 21;
constexpr int kFlagName7 = 20;
// The special folder of the common lock file.
constexpr int kCommonLockFolder = 4;

bool IsNamedCopy(unsigned id) { return std::binary_search(std::begin(kNamedCopies), std::end(kNamedCopies), id); }

// Creates `path` empty, exclusively, after removing what had that name.
void CreateFresh(const Chaine& path) {
  const std::string native = ToNativePath(path);
  unlink(native.c_str());
  const int fd = open(native.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd >= 0) close(fd);
}

// Removes the lock file `path` unless a program holds a lock on it.
void RemoveUnheldLockFile(const Chaine& path) {
  const std::string native = ToNativePath(path);
  const int fd = open(native.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return;
  struct flock whole {};
  whole.l_type = F_WRLCK;
  whole.l_whence = SEEK_SET;
  if (fcntl(fd, F_OFD_SETLK, &whole) == 0) unlink(native.c_str());
  close(fd);
}

}  // namespace

TralonSchema::~TralonSchema() {
  const Chaine folder = GetPath(pathTempCopy);
  Close();
  if (CTralonApp::GetClientServerMode() != 0 && !folder.IsEmpty()) {
    std::error_code error;
    std::filesystem::remove_all(ToNativePath(CombinePath(folder, "temp")), error);
  }
}

Chaine TralonSchema::GetTempFolder() const {
  const bool clientServer = CTralonApp::GetClientServerMode() != 0;
  Chaine folder = GetTempAppDirectory();
  std::error_code error;
  if (clientServer && !GetPathFile().IsEmpty()) {
    const Chaine shared = GetPathFile() + "/temp/";
    std::filesystem::create_directories(ToNativePath(shared), error);
    if (std::filesystem::is_directory(ToNativePath(shared), error)) folder = shared;
  }
  const CTralonApp* app = CTralonApp::GetApp();
  if (app && app->IsFrontOffice()) {
    const Chaine own = folder + "FO/";
    std::filesystem::create_directory(ToNativePath(own), error);
    if (std::filesystem::is_directory(ToNativePath(own), error)) folder = own;
  }
  return folder;
}

Chaine TralonSchema::BuildPathFile(DRubricTable* rubric, const Chaine& name, int kind) {
  switch (kind) {
    case pathData:
      return rubric ? CombinePath(GetPath(kind), rubric->GetFileName()) : Chaine();
    case pathFilters:
      return CombinePath(GetPath(kind), "FilterAc.btr");
    case pathTempCopy:
    case pathTempFile: {
      const Chaine base = GetTempFolder();
      if (!name.IsEmpty()) return CombinePath(base, name);
      if (kind == pathTempCopy && rubric && IsNamedCopy(rubric->GetAccelerator())) {
        Chaine table = rubric->GetName();
        if (rubric->GetFlag(kFlagName8)) table = table.Left(8);
        if (rubric->GetFlag(kFlagName7)) table = table.Left(7);
        const Chaine path = CombinePath(base, table + ".tmp");
        CreateFresh(path);
        return path;
      }
      return Chaine::GetTempFileNameIn(base, GetTempPrefix());
    }
    case pathRegisterDocuments:
    case pathRegisterLines:
    case pathRegisterComponents:
    case pathRegisterDescriptions: {
      const CTralonApp* app = CTralonApp::GetApp();
      // The descriptions' table (19166) has no dictionary source yet.
      static const int kRegisterTables[] = {dict::PieceFO::kTableId, dict::LigneFO::kTableId,
                                            dict::LigneCompFO::kTableId, 19166};
      DRubricTable* own = app && app->IsFrontOffice() ? GetRubric(kRegisterTables[kind - pathRegisterDocuments])
                                                       : nullptr;
      return own ? CombinePath(GetPath(kind), own->GetFileName()) : Chaine();
    }
    default: {
      if (!rubric || rubric->GetAccelerator() != kLockTable) return Chaine();
      const Chaine folder = kind == pathCommon ? SpecialZelkPath::Get(kCommonLockFolder) : GetPath(kind);
      if (folder.IsEmpty()) return Chaine();
      const Chaine path = CombinePath(folder, name.IsEmpty() ? rubric->GetFileName() : name);
      RemoveUnheldLockFile(path);
      return path;
    }
  }
}
