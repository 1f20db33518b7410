#include "business/catalogue/CGrilleTarifs.h"
#include "dict/GTArtFam.h"
#include "business/catalogue/CopierPlage.h"
#include "data/GTableClasses.h"

#include <cstring>

#include "business/catalogue/CGTArtFam.h"
#include "business/catalogue/Libelles.h"
#include "business/catalogue/RecordBytes.h"
#include "data/EAppServices.h"
#include "dict/Societe.h"

namespace {
// Company setting: new grids are entered including tax (int16).
constexpr int kSocieteGrilleTTC = dict::Societe::GridsPxNouveauTVA.offset;
}  // namespace

void CGrilleTarifs::InitBuffer() {
  GDataTable::InitBuffer();
  auto* r = static_cast<uint8_t*>(GetBuffer());
  if (!r) return;
  const uint8_t* s = EAppServices::CurrentSocieteRecord();
  r[kGrilleTTC] = s && RecordGet<int16_t>(s, kSocieteGrilleTTC) != 0 ? 1 : 0;
  r[kIndicGrille] = 1;
}

bool CGrilleTarifs::DeleteOne(long position) {
  const long pos = position < 0 ? GetCurrent() : position;
  if (pos < 0 || RePos(pos) < 0) return GDataTable::DeleteOne(position);
  char code[kCodeGrilleSize];
  std::memcpy(code, static_cast<const uint8_t*>(GetBuffer()) + kCodeGrille, kCodeGrilleSize);
  code[kCodeGrilleSize - 1] = 0;
  if (!StartTransaction()) return false;
  GDataTable entrees(CGTArtFam::kTableId);
  entrees.SetKeyRange(0, code, kCodeGrilleSize, nullptr, 0);
  bool ok = entrees.DeleteLoop() >= 0;
  ok = ok && RePos(pos) >= 0 && GDataTable::DeleteOne(pos);
  return FinTransaction(*this, ok);
}

TRALON_TABLE_CLASS(CGrilleTarifs);

long CGrilleTarifs::Dupliquer(const Chaine& source, const Chaine& code) {
  return DupliquerFiche(*this, dict::GrilleTarifs::CodeGrille.offset, dict::GrilleTarifs::CodeGrille.width, source, code, nullptr, [&] {
    return CopierPlageCode(dict::GTArtFam::kTableId, dict::GTArtFam::CodeGrille.width, source, code);
  });
}
