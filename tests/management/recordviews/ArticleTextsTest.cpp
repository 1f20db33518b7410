// The article record window's pages of free texts, pictures, link and
// shortcut: what they show and what a save stores or deletes.
#include <gtest/gtest.h>

#include <QImage>
#include <QPushButton>
#include <QFile>
#include <QTemporaryDir>
#include <map>
#include <string>

#include "business/catalogue/CDescArt.h"
#include "business/catalogue/pictures/CImages.h"
#include "business/company/CMemos.h"
#include "business/company/CRaccourcis.h"
#include "framework/qt/QtText.h"
#include "management/referenceviews/CArtImage.h"
#include "management/recordviews/CArtInfos.h"
#include "management/recordviews/CArtTarifs.h"
#include "management/referenceviews/CArtTexteRiche.h"
#include "tests/management/recordviews/ArticleViewFixture.h"
#include "tests/management/recordviews/RecordViewFixture.h"
#include "ui/controls/CWndImage.h"
#include "ui/controls/GControls.h"
#include "ui/views/EPropertySheet.h"

namespace article_texts_test {

namespace {

using ArticleTexts = ArticleView;

TEST_F(ArticleTexts, ALinkOfMoreThan127CharactersIsCutWithAMessage) {
  CArticleView* view = Open(m_position);
  ASSERT_NE(view, nullptr);
  CArtInfos* page = view->GetInfosPage();
  view->GetSheet()->setCurrentWidget(page);
  EXPECT_FALSE(page->GetOuvrir()->isVisibleTo(page));
  EMessageRecorder recorder;
  page->GetLien()->setText(QString(127, u'a'));
  EXPECT_TRUE(recorder.Messages().empty());
  EXPECT_EQ(Chaine(reinterpret_cast<const char*>(view->GetBuffer() + A::Lien.offset)).GetLength(), 127);
  EXPECT_TRUE(view->IsModified());
  EXPECT_TRUE(page->GetOuvrir()->isVisibleTo(page));
  page->GetLien()->setText(QString(128, u'b'));
  ASSERT_EQ(recorder.Messages().size(), 1u);
  EXPECT_EQ(ToQString(recorder.Messages()[0].content),
            ToQString("Lien trop long (128 caractères): il ne doit pas dépasser 127 caractères"));
  EXPECT_EQ(recorder.Messages()[0].icon, EAppServices::kTaskIconInformation);
  EXPECT_EQ(page->GetLien()->text(), QString(127, u'b'));
  EXPECT_EQ(Chaine(reinterpret_cast<const char*>(view->GetBuffer() + A::Lien.offset)), Chaine(std::string(127, 'b').c_str()));
}

// A stored link opens only as a web page or a document, once the user saw
// where it goes; anything else is refused before anything is asked.
TEST_F(ArticleTexts, ALinkOpensOnlyAWebAddressOrADocumentAfterShowingIt) {
  CArticleView* view = Open(m_position);
  ASSERT_NE(view, nullptr);
  CArtInfos* page = view->GetInfosPage();
  view->GetSheet()->setCurrentWidget(page);
  QTemporaryDir folder;
  const QString notice = folder.filePath(QStringLiteral("notice.pdf"));
  {
    QFile file(notice);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("%PDF-1.4");
  }
  const std::string refus = "Ce lien ne peut pas être ouvert : seules les adresses http et https, les fichiers et les dossiers sont acceptés.";
  const std::string document = FromQString(notice).GetString();
  struct Cas {
    std::string lien;
    std::string message;
  } cas[] = {
      {"www.exemple.fr", "Ouvrir le lien « http://www.exemple.fr » ?"},
      {"https://exemple.fr/a", "Ouvrir le lien « https://exemple.fr/a » ?"},
      {document, "Ouvrir le lien « " + document + " » ?"},
      {document + ".absent", refus},
      {"mailto:a@b.fr", refus},
      {"ftp://exemple.fr", refus},
  };
  for (const Cas& c : cas) {
    page->GetLien()->setText(ToQString(c.lien.c_str()));
    EMessageRecorder recorder;
    recorder.QueueAnswer(EAppServices::kIdNo);
    page->OnOuvrir();
    ASSERT_EQ(recorder.Messages().size(), 1u) << c.lien;
    EXPECT_EQ(ToQString(recorder.Messages()[0].content), ToQString(c.message.c_str())) << c.lien;
  }
}

TEST_F(ArticleTexts, NotesPictureAndDescriptionAreStoredAndDeletedWithTheArticle) {
  QTemporaryDir folder;
  const QString file = folder.filePath("photo.bmp");
  QImage image(4, 3, QImage::Format_RGB32);
  image.fill(Qt::red);
  ASSERT_TRUE(image.save(file, "BMP"));
  CArticleView* view = Open(m_position);
  ASSERT_NE(view, nullptr);
  CArtInfos* page = view->GetInfosPage();
  view->GetSheet()->setCurrentWidget(page);
  EXPECT_TRUE(page->GetImage()->GetInserer()->isVisibleTo(page));
  page->GetTexte()->setPlainText(ToQString("Fragile"));
  ASSERT_TRUE(page->GetImage()->ChoisirFichier(FromQString(file)));
  EXPECT_FALSE(page->GetImage()->GetInserer()->isVisibleTo(page));
  view->GetSheet()->setCurrentWidget(view->GetDescPage());
  view->GetDescPage()->GetTexte()->setPlainText(ToQString("Longue"));
  ASSERT_TRUE(view->IsModified());
  view->SaveFiche();
  EXPECT_FALSE(view->IsModified());
  CMemos memos;
  EXPECT_GE(memos.Find(CMemos::memoArticle, "ART"), 0);
  CImages images;
  EXPECT_GE(images.Find(CImages::imageArticle, Chaine("ART")), 0);
  CDescArt textes;
  EXPECT_GE(textes.Find(CDescArt::texteArticle, Chaine("ART")), 0);

  // Shown again from the store; emptied, they go.
  view->GetSheet()->setCurrentWidget(view->GetTarifsPage());
  view->GetSheet()->setCurrentWidget(page);
  EXPECT_TRUE(page->GetTexte()->toPlainText().contains(u"Fragile"));
  EXPECT_TRUE(page->GetImage()->HasBitmap());
  page->GetTexte()->clear();
  page->GetImage()->OnSupprimer();
  view->SaveFiche();
  EXPECT_LT(memos.Find(CMemos::memoArticle, "ART"), 0);
  EXPECT_LT(images.Find(CImages::imageArticle, Chaine("ART")), 0);
  EXPECT_GE(textes.Find(CDescArt::texteArticle, Chaine("ART")), 0);
}

TEST_F(ArticleTexts, ThePicturePropertiesAreOfferedOnlyWithAPicture) {
  QTemporaryDir folder;
  const QString file = BmpFile(folder, 5, 7);
  ASSERT_FALSE(file.isEmpty());
  CArticleView* view = Open(m_position);
  ASSERT_NE(view, nullptr);
  CArtInfos* page = view->GetInfosPage();
  view->GetSheet()->setCurrentWidget(page);
  CArtImage* picture = page->GetImage();
  auto proprietes = [picture] { picture->GetImageWnd()->OnCommand(CWndImage::ID_PROPRIETES); };
  ExpectPictureCommands(page, picture, picture->GetImageWnd(), proprietes, QString());
  ASSERT_TRUE(picture->ChoisirFichier(FromQString(file)));
  view->SetModified(false);
  ExpectPictureCommands(page, picture, picture->GetImageWnd(), proprietes, QStringLiteral("5 x 7 points"));
  // Looking changes nothing.
  EXPECT_TRUE(picture->HasBitmap());
  EXPECT_FALSE(view->IsModified());

  // The menu's delete reaches the page's picture.
  picture->GetImageWnd()->OnCommand(CWndImage::ID_SUPPRIMER);
  EXPECT_FALSE(picture->HasBitmap());
  EXPECT_TRUE(view->IsModified());
  view->SetModified(false);
}

TEST_F(ArticleTexts, TheShortcutIsKeptAcrossPagesAndRemovedBySupprimer) {
  CArticleView* view = Open(m_position);
  ASSERT_NE(view, nullptr);
  CArtVignette* page = view->GetVignettePage();
  view->GetSheet()->setCurrentWidget(page);
  EXPECT_FALSE(page->GetSupprimer()->isEnabled());
  const int32_t f5 = Qt::Key_F5 | (CRaccourcis::kCtrl << 8);
  page->SetRaccourci(f5);
  view->GetSheet()->setCurrentWidget(view->GetTarifsPage());
  view->GetSheet()->setCurrentWidget(page);
  EXPECT_EQ(page->GetRaccourciLabel()->text(), ToQString(CRaccourcis::GetNomCle(f5)));
  EXPECT_TRUE(page->GetSupprimer()->isEnabled());
  view->SaveFiche();
  CRaccourcis raccourcis;
  ASSERT_GE(raccourcis.FindArticle("ART"), 0);
  EXPECT_EQ(RecordGet<int32_t>(static_cast<const uint8_t*>(raccourcis.GetBuffer()), CRaccourcis::kCodeCle), f5);
  view->GetSheet()->setCurrentWidget(view->GetTarifsPage());
  view->GetSheet()->setCurrentWidget(page);
  page->GetSupprimer()->click();
  EXPECT_FALSE(page->GetSupprimer()->isEnabled());
  view->SaveFiche();
  EXPECT_LT(raccourcis.FindArticle("ART"), 0);
}

}  // namespace

}  // namespace article_texts_test
