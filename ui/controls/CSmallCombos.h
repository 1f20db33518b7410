#pragma once
// Two combos of the customer and company pages.
//
// CModelesCombo: the print models of one model family, each entry keeping
// whether it is a label model, whether it is meant for preview and the
// model's 64-bit identifier (what the customer record stores). The models
// come from a model library.
//
// CNIIComboPays: the country of an intra-community VAT number: the
// countries of the dossier whose EU flag is set, in two columns, ISO code
// (the entry's text, the prefix of the number) and name.
#include <QComboBox>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/Chaine.h"

class ObjLib;
struct SPaysCache;

// The print models of the application.
class IModelLibrary {
 public:
  virtual ~IModelLibrary() = default;
  virtual void Refresh() = 0;
  // The names of the models of `family`, in the library's order.
  virtual std::vector<Chaine> GetListeModele(const Chaine& family) = 0;
  virtual bool IsEtiquette(const Chaine& family, const Chaine& name) = 0;
  virtual bool IsForPreview(const Chaine& family, const Chaine& name) = 0;
  virtual uint64_t GetMUID(const Chaine& family, const Chaine& name) = 0;
};

// The report engine's model library of the dossier (the application's
// GObjLib) as the combo reads it. A library that is not there lists no
// model.
class CObjLibModels : public IModelLibrary {
 public:
  explicit CObjLibModels(ObjLib* library) : m_library(library) {}
  void Refresh() override;
  std::vector<Chaine> GetListeModele(const Chaine& family) override;
  bool IsEtiquette(const Chaine& family, const Chaine& name) override;
  bool IsForPreview(const Chaine& family, const Chaine& name) override;
  uint64_t GetMUID(const Chaine& family, const Chaine& name) override;

 private:
  ObjLib* m_library;
};

class CModelesCombo : public QComboBox {
 public:
  struct Entry {
    bool label = false;
    bool preview = false;
    uint64_t id = 0;
  };

  CModelesCombo(IModelLibrary* library, QWidget* parent);
  // Over the report engine's model library (the application's GObjLib).
  CModelesCombo(ObjLib* library, QWidget* parent);
  ~CModelesCombo() override;

  // Lists the models of `family`, after an empty entry when asked.
  void Fill(const Chaine& family, bool withEmpty);
  // Selects the entry of the model `id` / named `name`; when none, the
  // empty entry when there is one, else nothing.
  void SelectByModelId(uint64_t id);
  void SelectByName(const Chaine& name);
  // The selected entry, null when none; its id, 0 when none.
  const Entry* GetSelectedModel() const;
  uint64_t GetSelectedModelId() const;

 private:
  void SelectFallback();

  std::unique_ptr<IModelLibrary> m_own;
  IModelLibrary* m_library;
  std::vector<Entry> m_entries;
};

class CNIIComboPays : public QComboBox {
 public:
  explicit CNIIComboPays(QWidget* parent);
  // The countries of `countries`, or of the application's cache for null,
  // whose EU flag is set.
  void Fill(const std::vector<SPaysCache>* countries);
};
