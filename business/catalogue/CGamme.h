#pragma once
// The variant axes: CGamme1, CGamme2 and CGamme3 hold the values of the
// first, second and third axis (one class body, other constants); the
// axis names are the captions of the dictionary rubrics "Gamme1" to
// "Gamme3". CCombiGammes holds the combinations of values of the generic
// articles; CCollection the collections that group articles across
// families. User-interface thread.
#include <cstdint>
#include <vector>

#include "base/Chaine.h"
#include "data/GDataTable.h"
#include "dict/Collection.h"
#include "dict/CombiGammes.h"
#include "dict/Gamme1.h"
#include "dict/Gamme2.h"
#include "dict/Gamme3.h"

class QWidget;

class CGamme1 : public GDataTable {
 public:
  static constexpr int kTableId = dict::Gamme1::kTableId;
  static constexpr int kCode = dict::Gamme1::Code.offset;
  static constexpr int kCodeSize = dict::Gamme1::Code.width;
  static constexpr int kLibelle = dict::Gamme1::Libelle.offset;
  static constexpr int kLibelleSize = dict::Gamme1::Libelle.width;
  static constexpr int kTypeImage = dict::Gamme1::TypeImage.offset;
  static constexpr int kCodeImage = dict::Gamme1::CodeImage.offset;
  static constexpr int kCodeImageSize = dict::Gamme1::CodeImage.width;
  // Picture kinds of an axis and of a value.
  static constexpr int kImageAxe = 6, kImageValeur = 7;
  // Filter mode whose context is a std::vector<Chaine> of codes.
  static constexpr int kFiltreListe = 2;
  // Selection record: code from (0) and to (10).
  static constexpr int kSelCodeDe = 0, kSelCodeA = 10;
  // Messages.
  static constexpr unsigned kSuppressionImpossible = 6817;
  static constexpr unsigned kRattacheArticle = 6667;
  static constexpr unsigned kRattacheCombinaison = 6684;
  // "le code « %s » dépasse les %d caractères des codes de la gamme"
  static constexpr unsigned kCodeGammeTropLong = 61420;

  CGamme1();
  ~CGamme1() override;

  long Insert() override;
  bool DeleteOne(long position = -1) override;
  void CalcExtensions() override;
  bool IsInFilter() override;
  bool OnImporteFieldsInBuffer(ErFieldComposite& fields, EAuxImport* aux, bool existing) override;

  // Upper case, padded on the right with "0" to the axis code length.
  void NormaliserCode();
  void CalcCodeImage();
  // Whether no article and no combination uses the current value; the
  // reason is shown over `parent` when `show` is set.
  bool CanDelete(QWidget* parent, bool show);
  void SetSelection(const uint8_t* selection) { m_selection = selection; }
  int GetAxe() const { return m_axe; }
  int GetIconId() const { return m_icone; }
  int GetRubriqueCode() const { return m_rubriqueCode; }

  // The company's code length of an axis (1 to 3).
  static int GetLgGamme(int axe);
  // The axis `axe` as the dictionary names it.
  static Chaine GetLibelleGamme(int axe);
  static Chaine GetDescriptionGamme(int axe);
  static int GetAcceleratorGamme(int axe);
  static int GetAcceleratorCodeGamme(int axe);
  // The captions of the axes in use, joined by ", ".
  static Chaine GetLibellesGammes();
  // For each axis in use whose bit (2, 4, 8) the mask sets, a blank and
  // its caption.
  static Chaine GetLibellesGammesMasque(int masque);
  static Chaine GetLibelleCombinaison(int masque);

 protected:
  CGamme1(int id, int axe, int rubriqueCode, int rubrique2, int icone);
  uint8_t* Record() const { return static_cast<uint8_t*>(GetBuffer()); }

 private:
  int m_rubriqueCode = 21372;
  int m_rubrique2 = 21373;
  const uint8_t* m_selection = nullptr;
  int m_axe = 1;
  int m_icone = 7046;
};

class CGamme2 : public CGamme1 {
 public:
  static constexpr int kTableId = dict::Gamme2::kTableId;
  CGamme2() : CGamme1(kTableId, 2, 21364, 21365, 7047) {}
};

class CGamme3 : public CGamme1 {
 public:
  static constexpr int kTableId = dict::Gamme3::kTableId;
  CGamme3() : CGamme1(kTableId, 3, 21357, 21358, 7048) {}
};

class CCombiGammes : public GDataTable {
 public:
  static constexpr int kTableId = dict::CombiGammes::kTableId;
  static constexpr int kCodeProprietaire = dict::CombiGammes::CodeProprietaire.offset;
  static constexpr int kGamme1 = dict::CombiGammes::Gamme1.offset;  // + 10(n - 1)
  CCombiGammes() : GDataTable(kTableId) {}
};

class CCollection : public GDataTable {
 public:
  static constexpr int kTableId = dict::Collection::kTableId;
  static constexpr int kCode = dict::Collection::Code.offset;
  static constexpr int kCodeSize = dict::Collection::Code.width;
  static constexpr int kLibelle = dict::Collection::Libelle.offset;
  static constexpr int kLibelleSize = dict::Collection::Libelle.width;
  // Selection record: code from (0) and to (7), name from (14) and to (47).
  static constexpr int kSelCodeDe = 0, kSelCodeA = 7, kSelLibelleDe = 14, kSelLibelleA = 47;
  static constexpr unsigned kRattacheArticles = 6986;
  static constexpr unsigned kRattacheGeneriques = 6987;

  CCollection() : GDataTable(kTableId) {}
  bool IsInFilter() override;
  bool CanDelete(QWidget* parent, bool show);
  void SetSelection(const uint8_t* selection) { m_selection = selection; }
  // Gives the collection concept another name in the dictionary of the
  // open dossier; nothing when either caption is empty.
  static void Renommer(const Chaine& pluriel, const Chaine& singulier);

 private:
  const uint8_t* m_selection = nullptr;
};
