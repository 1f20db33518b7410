#pragma once
// TralonLoader: the program's loader of a dossier's dictionary. Before the
// dossier's older dictionary is merged into the program's, it remembers the
// labels the user may have given to some items (variant axes, collections
// and the like), which the merge would replace by the program's defaults;
// the dossier opening puts them back once the schema is set. It runs the
// reorganisation of the stored data and notes that one took place.
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/orvasse/EDicoLoader.h"

class TralonLoader : public EDicoLoader {
 public:
  // The dossier's dictionary path, the program's, where the backup of a
  // reorganisation goes and the name of the fiscal year.
  TralonLoader(const Chaine& dossierDictionary, const Chaine& programDictionary, const Chaine& backupInfos,
               const Chaine& exercice);
  ~TralonLoader() override;

  // Remembers the labels of the dossier that differ from `target`'s, then
  // merges (EDicoLoader::MergeOldDicoTo).
  int MergeOldDicoTo(DDicoHandler* target) override;
  // Reorganises the stored data: 0 when it ended normally (the
  // reorganised byte then set), 11 when it could not start, -1 when it
  // failed. In a batch run with the switch "Quiet", option 2 is cleared.
  int RunReorganisation(bool allTables, unsigned long options) override;

  // Writes the remembered labels into the open dictionary and saves it;
  // a second call does nothing.
  void ApplyRememberedLabels();

  // Whether a reorganisation ended normally since the last call; cleared.
  bool TakeReorganised();

 private:
  void RememberLabel(DDicoHandler* target, uint32_t id);
  void RememberAxisLabel(DDicoHandler* target, const char* pattern, int axis, bool isVariable);
  void Remember(DDicoHandler* target, const DDicoBase* mine);

  std::unique_ptr<std::vector<uint32_t>> m_rememberedIds;
  std::unique_ptr<std::vector<Chaine>> m_rememberedLabels;
  std::unique_ptr<std::vector<Chaine>> m_rememberedDescriptions;
  uint8_t m_reorganised = 0;
};
