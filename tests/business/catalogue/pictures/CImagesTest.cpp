// Picture decoding within limits, the picture table and the export of
// pictures to files.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QImage>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "business/catalogue/pictures/CImages.h"
#include "business/catalogue/pictures/PictureDecoder.h"
#include "framework/quenti/QuentiFolders.h"
#include "tests/PrivateTmpdir.h"
#include "tests/business/catalogue/CatalogueDossier.h"
#include "tests/business/catalogue/pictures/PicturesFixture.h"

namespace {

const PrivateTmpdir& kTmp = UsePrivateTmpdir("/tmp/tralon-pictures-XXXXXX");

Chaine WriteFile(const std::string& name, const std::string& bytes) {
  const std::string path = kTmp.Path() + "/" + name;
  std::ofstream(path, std::ios::binary) << bytes;
  return path.c_str();
}

uint8_t* R(EDataTable& t) { return static_cast<uint8_t*>(t.GetBuffer()); }

}  // namespace

TEST(PictureDecoder, FormatsAndRefusals) {
  std::string pcxTronque = Pictures::Pcx(4, 3, 3);
  pcxTronque.resize(140);
  std::string tgaTronque = Pictures::Tga(300, 1);
  tgaTronque.resize(tgaTronque.size() - 2);
  const struct {
    const char* nom;
    std::string bytes;
    int format;
    QRgb pixel;
  } cases[] = {
      {"bmp", Pictures::Qt("BMP"), PictureDecoder::formatBMP, qRgb(200, 10, 30)},
      {"jpeg", Pictures::Qt("JPG"), PictureDecoder::formatJPEG, 0},
      {"png", Pictures::Qt("PNG"), PictureDecoder::formatInconnu, qRgb(200, 10, 30)},
      {"pcx", Pictures::Pcx(4, 3, 3), PictureDecoder::formatPCX, qRgb(255, 0, 0)},
      {"tga", Pictures::Tga(300, 2), PictureDecoder::formatTGA, qRgb(0, 255, 0)},
      {"garbage", "not a picture at all", -1, 0},
      {"empty", "", -1, 0},
      // Sizes declared far beyond the data, or beyond the limits.
      {"pcx huge", Pictures::Pcx(16000, 16000, 1), -1, 0},
      {"pcx short", pcxTronque, -1, 0},
      {"tga short", tgaTronque, -1, 0},
      {"tga over limit", Pictures::Tga(16385, 1), -1, 0},
  };
  for (const auto& c : cases) {
    QImage image;
    EXPECT_EQ(PictureDecoder::Decoder(c.bytes.data(), c.bytes.size(), &image), c.format) << c.nom;
    if (c.format >= 0) {
      EXPECT_FALSE(image.isNull()) << c.nom;
      if (c.pixel) {
        EXPECT_EQ(image.pixel(0, image.height() - 1), c.pixel) << c.nom;
      }
    }
  }
}

TEST(CImages, LoadReplaceAndDelete) {
  CatalogueDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  CImages images;
  images.InitBuffer();
  EXPECT_FALSE(images.LoadFromFile(WriteFile("texte.bmp", "not a picture")));
  EXPECT_EQ(R(images)[CImages::kFormat], 0);
  EXPECT_TRUE(images.GetBytes().empty());
  EXPECT_FALSE(images.LoadFromFile(WriteFile("image.png", Pictures::Qt("PNG"))));
  EXPECT_EQ(R(images)[CImages::kFormat], 0);
  EXPECT_FALSE(images.LoadFromFile((kTmp.Path() + "/missing.jpg").c_str()));
  ASSERT_TRUE(images.LoadFromFile(WriteFile("image.pcx", Pictures::Pcx(4, 3, 3))));
  EXPECT_EQ(R(images)[CImages::kFormat], PictureDecoder::formatPCX);
  ASSERT_GE(images.Enregistrer(CImages::imageArticle, "A1"), 0);
  EXPECT_FALSE(images.IsInTransaction());
  ASSERT_TRUE(images.LoadFromFile(WriteFile("image.jpg", Pictures::Qt("JPG"))));
  ASSERT_GE(images.Enregistrer(CImages::imageArticle, "A1"), 0);
  EXPECT_EQ(images.GetNbTotalDatas(true), 1);
  ASSERT_GE(images.Find(CImages::imageArticle, "A1"), 0);
  EXPECT_EQ(R(images)[CImages::kFormat], PictureDecoder::formatJPEG);
  EXPECT_FALSE(images.GetImage().isNull());
  // An empty picture deletes the stored one and inserts nothing.
  images.InitBuffer();
  EXPECT_LT(images.Enregistrer(CImages::imageArticle, "A1"), 0);
  EXPECT_EQ(images.GetNbTotalDatas(true), 0);
  EXPECT_FALSE(images.IsInTransaction());
}

TEST(CImages, FileNamesAndExport) {
  CatalogueDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  CImages images;
  images.InitBuffer();
  const struct {
    const char* code;
    int type, format;
    const char* suffixe;
    const char* nom;
  } cases[] = {{"A1", CImages::imageArticleVignette, 2, "", "ArtA1Vign.jpg"},
               {"A1", CImages::imageArticleVignette, 2, "Small", "ArtA1Small.jpg"},
               {"C1", CImages::imageClient, 1, "", "CliC1.bmp"},
               {"X", CImages::imageGeneriqueWeb, 0, "", "ArtMXVign"},
               {"X", 20, 3, "", "X.pcx"},
               {"/../../etc/x", 20, 4, "", "etcx.tga"},
               {"..hidden", 20, 1, "", "hidden.bmp"}};
  for (const auto& c : cases) {
    std::strcpy(reinterpret_cast<char*>(R(images)), c.code);
    R(images)[CImages::kTypeImage] = c.type;
    R(images)[CImages::kFormat] = c.format;
    const Chaine nom = images.GetNomFichier(c.suffixe);
    EXPECT_EQ(nom.Find("/"), -1) << c.code;
    if (c.code[0] != '/') EXPECT_EQ(nom, Chaine(c.nom)) << c.code;
    else EXPECT_NE(nom[0], '.') << nom.GetString();
  }
  // Export: nothing without a picture; the file is the user's, and a link
  // planted under its name is replaced, never written through.
  std::memset(R(images), 0, CImages::kCodeSize);
  std::strcpy(reinterpret_cast<char*>(R(images)), "A1");
  R(images)[CImages::kTypeImage] = CImages::imageArticleVignette;
  EXPECT_TRUE(images.ExporterFichier("").IsEmpty());
  ASSERT_TRUE(images.LoadFromFile(WriteFile("a.jpg", Pictures::Qt("JPG"))));
  const std::string dossierTemp = GetTempAppDirectory().GetString();
  const std::string cible = kTmp.Path() + "/victime";
  std::ofstream(cible) << "intact";
  ::symlink(cible.c_str(), (dossierTemp + "ArtA1Vign.jpg").c_str());
  const Chaine chemin = images.ExporterFichier("");
  ASSERT_EQ(chemin, Chaine((dossierTemp + "ArtA1Vign.jpg").c_str()));
  struct stat st {};
  ASSERT_EQ(::lstat(chemin.GetString(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(static_cast<size_t>(st.st_size), images.GetBytes().size());
  std::string reste;
  std::ifstream(cible) >> reste;
  EXPECT_EQ(reste, "intact");
  // An empty code: a temporary name.
  std::memset(R(images), 0, CImages::kCodeSize);
  const Chaine temp = images.ExporterFichier("");
  EXPECT_EQ(temp.Find((dossierTemp + "TMP").c_str()), 0);
  // Export mode writes the file of every picture read.
  ASSERT_GE(images.Enregistrer(CImages::imageArticle, "B2"), 0);
  CImages exportation(true);
  ASSERT_GE(exportation.Find(CImages::imageArticle, "B2"), 0);
  EXPECT_EQ(exportation.GetFichier(), Chaine((dossierTemp + "ArtB2Big.jpg").c_str()));
  EXPECT_TRUE(std::filesystem::exists(exportation.GetFichier().GetString()));
}
