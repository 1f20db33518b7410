#pragma once
// The model library: the report models of a dossier, by family. Models are
// the ".xml" files of the dossier's "Modeles" folder (and of the program's
// "modeles" folder, for the models that come with it; the dossier's own
// win on the same family and name). Each model has a 64-bit id (MUID): the
// one its file gives, else one made from its family and name, so that it
// stays the same over Refresh and between runs of the program.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "base/Chaine.h"

class DEROzideve {
 public:
  virtual ~DEROzideve() = default;

  // The file of a model; empty when the library has none of that name.
  Chaine GetPath(const Chaine& family, const Chaine& model) const;
  // A label model; a model meant only for the preview.
  bool IsEtiquette(const Chaine& family, const Chaine& model) const;
  bool IsForPreview(const Chaine& family, const Chaine& model) const;
  // The id of a model; 0 when none.
  uint64_t GetMUID(const Chaine& family, const Chaine& model) const;
  bool MUIDExist(uint64_t muid) const;
  // The family and name of model `muid`; false when none.
  bool GetModeleInfos(uint64_t muid, Chaine& family, Chaine& model) const;

 protected:
  struct Entry {
    Chaine family;
    Chaine name;
    Chaine path;
    bool label = false;
    bool previewOnly = false;
    uint64_t muid = 0;
  };
  const Entry* Find(const Chaine& family, const Chaine& model) const;
  std::vector<Entry> m_models;
};

class ObjLib : public DEROzideve {
 public:
  // `country`: the dossier's country (ISO code); models made for other
  // countries are left out. `programModels` false: the dossier's models
  // alone. Reads the models at once.
  ObjLib(const Chaine& folder, const Chaine& country, bool programModels = true);
  ~ObjLib() override;

  // The names of the models of a family, sorted; null when it has none.
  std::unique_ptr<std::vector<Chaine>> GetListeModele(const Chaine& family) const;
  // Reads the models again (models added, changed or removed).
  void Refresh();
  const Chaine& GetFolder() const { return m_folder; }

  // The most models read from a folder.
  static constexpr int kMaxModels = 20000;

 private:
  Chaine m_folder;
  Chaine m_country;
  bool m_programModels;
};
