#pragma once
// CImages: the pictures of customers, suppliers, representatives,
// families, articles, generic articles, variant axes and values and
// kitchen comments, keyed by kind and owner code, in several sizes. In
// export mode every read also writes the picture to a file of the user's
// private temporary folder, for the reports and exports that need files.
// User-interface thread.
#include <cstdint>
#include <string>

#include "base/Chaine.h"
#include "data/GDataTable.h"
#include "dict/Images.h"

class QImage;

class CImages : public GDataTable {
 public:
  static constexpr int kTableId = dict::Images::kTableId;
  static constexpr int kCode = dict::Images::Code.offset;
  static constexpr int kCodeSize = dict::Images::Code.width;
  static constexpr int kTypeImage = dict::Images::TypeImage.offset;
  static constexpr int kFormat = dict::Images::Format.offset;
  static constexpr int kImage = dict::Images::Image.offset;  // blob holder
  static constexpr int kDate = dict::Images::Date.offset;
  static constexpr int kHeure = dict::Images::Heure.offset;
  static constexpr uint32_t kVarImage = dict::Images::Image.id;
  // Kinds of pictures.
  enum {
    imageClient = 0, imageFournisseur = 1, imageRepresentant = 2, imageFamille = 3, imageArticle = 4,
    imageArticleVignette = 5, imageAxe = 6, imageValeurAxe = 7, imageGenerique = 8, imageGeneriqueVignette = 9,
    imageArticleWeb = 10, imageFamilleWeb = 11, imageGeneriqueWeb = 12, imageCommentaireCuisine = 13
  };

  explicit CImages(bool exportation = false);
  // In export mode, the file of the picture read (ExporterFichier).
  void CalcExtensions() override;

  long Find(int type, const Chaine& code);
  // Replaces the picture of `type` and `code` by the one in the buffer (an
  // empty one only deletes it), in one transaction: the new position, or
  // -1.
  long Enregistrer(int type, const Chaine& code);
  // The picture of the file at `path` into the buffer, with its format,
  // date and time. False, the buffer unchanged, when the file cannot be
  // read, is too large or nothing decodes it; false with Format 0 when it
  // decodes in a format the catalogue does not store.
  bool LoadFromFile(const Chaine& path);
  // The picture bytes of the buffer; empty when none.
  std::string GetBytes();
  // The picture decoded; a null image when it is empty or does not decode.
  QImage GetImage();
  // The file name of the picture: kind prefix, code, size suffix (the
  // kind's without one), extension of the format.
  Chaine GetNomFichier(const Chaine& suffixe) const;
  // Writes the picture into the user's private temporary folder: the path,
  // empty when nothing was written.
  Chaine ExporterFichier(const Chaine& suffixe);
  // The file written by the last read in export mode.
  const Chaine& GetFichier() const { return m_fichier; }
  bool IsExportation() const { return m_exportation; }

 private:
  uint8_t* Record() const { return static_cast<uint8_t*>(GetBuffer()); }
  bool m_exportation;
  Chaine m_fichier;
};
