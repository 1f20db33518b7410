#pragma once
// IImportChoix: how the import of received documents asks which local
// customer or article stands for a received one: the kind of record (the
// dictionary id of its table), the received record, and the copies of the
// local candidates in the order they are offered. The answer is the code
// of the candidate chosen, or empty for a new record. The program's
// answer is the chooser dialog (CImportCommandeChoixClient); tests and
// batch runs script theirs.
#include <cstdint>
#include <vector>

#include "base/Chaine.h"

class IImportChoix {
 public:
  // The kinds: a customer of a header, the article of a line, the article
  // of a component line.
  enum : uint32_t { kClient = 1190, kArticle = 1116, kArticleSousLigne = 1324 };
  using Record = std::vector<uint8_t>;

  virtual ~IImportChoix() = default;
  virtual Chaine Choisir(uint32_t genre, const uint8_t* recu, const std::vector<Record>& candidats) = 0;
};
