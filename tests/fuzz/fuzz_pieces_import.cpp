// The import of a received documents file "Pieces.xml": the bytes as the
// file, imported whole into a small dossier, the doubtful matches answered
// in turn by the first candidate and by a new record. Whatever the bytes,
// the import ends, and a document it refuses leaves nothing of its own;
// the lines, components, tax rates and payments go through the save of
// the document model.
#include <cstdlib>
#include <string>
#include <vector>

#include "business/parties/RegisterPartyEffects.h"
#include "exchange/pieces/IImportChoix.h"
#include "exchange/pieces/ImportPieces.h"
#include "framework/quenti/SpecialZelkPath.h"
#include "tests/business/catalogue/CatalogueDossier.h"
#include "tests/fuzz/FuzzInput.h"

namespace {

class FuzzPiecesChoix : public IImportChoix {
 public:
  Chaine Choisir(uint32_t genre, const uint8_t*, const std::vector<Record>& candidats) override {
    if (genre != kClient && genre != kArticle && genre != kArticleSousLigne) std::abort();
    if (candidats.empty()) std::abort();  // only asked with candidates
    m_tour = !m_tour;
    if (m_tour) return Chaine();
    return Chaine(reinterpret_cast<const char*>(candidats.front().data()));
  }

 private:
  bool m_tour = false;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static CatalogueDossier* dossier = [] {
    auto* d = new CatalogueDossier;
    if (!d->IsReady()) std::abort();
    // The documents are saved with their customers' figures, as in the
    // program.
    RegisterPartyEffects();
    return d;
  }();
  SpecialZelkPath::Set(exchange_pieces::kDossierLogs, WorkFolder().c_str());
  const std::string path = InputFile(data, size, "Pieces.xml");
  FuzzPiecesChoix choix;
  ImportPiecesRun run;
  run.choix = &choix;
  EMessageRecorder* messages = &dossier->Messages();
  ImportPiecesXmlFile(path.c_str(), "fuzz", nullptr, run);
  messages->Clear();
  return 0;
}
