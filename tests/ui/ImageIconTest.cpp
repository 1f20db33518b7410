// The small picture of a variant range: at most 16 × 16, chosen from a
// file in the folder of the last one, removed on request.
#include <gtest/gtest.h>

#include <QMenu>
#include <filesystem>
#include <memory>
#include <stdlib.h>

#include "data/EAppServices.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/ui/CommandPage.h"
#include "tests/fixtures/ScopedEnv.h"
#include "ui/controls/CStaticIcon.h"
#include "ui/controls/ECommandMessage.h"

namespace image_icon_test {

namespace {

using Owner = CommandPage;

class StaticIcon : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQt();
    ASSERT_TRUE(mkdtemp(m_root.data()));
    m_settings = std::make_unique<ScopedEnv>("TRALON_SETTINGS_ROOT", (m_root + "/settings").c_str());
    CStaticIcon::SetFileChooser([this](QWidget*, const Chaine&, const Chaine& folder, const Chaine&) {
      folders.push_back(folder.GetString());
      return m_answer;
    });
  }
  void TearDown() override {
    CStaticIcon::SetFileChooser(nullptr);
    m_settings.reset();
    std::filesystem::remove_all(m_root);
  }
  Chaine Picture(const char* name, int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    const std::string path = m_root + "/" + name;
    image.save(QString::fromStdString(path), "BMP");
    return Chaine(path.c_str());
  }
  std::string m_root = "/tmp/icon-test-XXXXXX";
  std::unique_ptr<ScopedEnv> m_settings;
  Chaine m_answer;
  std::vector<std::string> folders;
};

TEST_F(StaticIcon, APictureOfAtMost16By16IsTaken) {
  Owner owner;
  CStaticIcon icon(1800, &owner);
  EMessageRecorder messages;
  // 17 × 16 is refused: the message, no change, no notification.
  m_answer = Picture("big.bmp", 17, 16);
  icon.OnChooseImage();
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_STREQ(messages.Messages()[0].content.GetString(), "L'image doit faire au maximum 16*16");
  EXPECT_FALSE(icon.HasImage());
  EXPECT_TRUE(icon.GetPath().IsEmpty());
  EXPECT_TRUE(owner.commands.empty());
  EXPECT_FALSE(ERegValue(ERegKey("Répertoire"), "Images").Exist());
  // 16 × 16 is taken; the owner is told, the folder remembered.
  m_answer = Picture("small.bmp", 16, 16);
  icon.OnChooseImage();
  EXPECT_TRUE(icon.HasImage());
  EXPECT_EQ(icon.GetPath(), m_answer);
  ASSERT_EQ(owner.commands.size(), 1u);
  EXPECT_EQ(owner.commands[0], CommandWParam(1800, CStaticIcon::NOTIFY_CHOISI));
  const std::string folder = m_root + "/";
  EXPECT_EQ(ERegValue(ERegKey("Répertoire"), "Images").Get(Chaine()).GetString(), folder);
  // The next choice opens there; cancelling changes nothing.
  m_answer = Chaine();
  icon.OnChooseImage();
  EXPECT_EQ(folders.back(), folder);
  EXPECT_TRUE(icon.HasImage());
  EXPECT_EQ(owner.commands.size(), 1u);
}

TEST_F(StaticIcon, RemovingShowsTheDefaultIconAndTellsTheOwner) {
  Owner owner;
  CStaticIcon icon(1801, &owner);
  std::unique_ptr<QMenu> menu(icon.BuildMenu(nullptr));
  EXPECT_FALSE(menu->actions().at(1)->isEnabled());
  m_answer = Picture("small.bmp", 8, 8);
  icon.OnChooseImage();
  menu.reset(icon.BuildMenu(nullptr));
  EXPECT_TRUE(menu->actions().at(1)->isEnabled());
  icon.OnRemoveImage();
  EXPECT_FALSE(icon.HasImage());
  EXPECT_TRUE(icon.GetBitmap().isNull());
  EXPECT_TRUE(icon.GetPath().IsEmpty());
  ASSERT_EQ(owner.commands.size(), 2u);
  EXPECT_EQ(owner.commands[1], CommandWParam(1801, CStaticIcon::NOTIFY_SUPPRIME));
  EXPECT_FALSE(icon.pixmap().isNull());  // the default icon
}

}  // namespace

}  // namespace image_icon_test
