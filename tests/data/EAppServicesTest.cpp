#include "data/EAppServices.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "base/ELockFile.h"
#include "TestAppServices.h"

namespace {

using S = EAppServices;

// An application that counts the messages it shows.
class TestServices : public TestAppServices {
 public:
  int TaskMessageBox(QWidget*, const Chaine&, int, const Chaine&, int, int) override {
    ++shown;
    return kIdYes;
  }
  int shown = 0;
};

}  // namespace

TEST(EAppServices, MessagesAreRecordedAndAnsweredInOrderThenByDefault) {
  TestServices app;
  EAppServices::Register(&app);
  {
    EMessageRecorder recorder;
    recorder.QueueAnswer(S::kIdNo);
    EXPECT_EQ(S::ShowTaskMessage(nullptr, "Question", S::kTaskButtonYes | S::kTaskButtonNo, "", 0, 0), S::kIdNo);
    EXPECT_EQ(S::ShowTaskMessage(nullptr, "Titre", S::kTaskButtonOk, "Texte", S::kTaskIconError, 0), S::kIdOk);
    ASSERT_EQ(recorder.Messages().size(), 2u);
    // Without content the instruction becomes the content.
    EXPECT_EQ(recorder.Messages()[0].content, "Question");
    EXPECT_TRUE(recorder.Messages()[0].instruction.IsEmpty());
    EXPECT_EQ(recorder.Messages()[1].instruction, "Titre");
    EXPECT_EQ(recorder.Messages()[1].icon, S::kTaskIconError);
  }
  EXPECT_EQ(app.shown, 0);
  EXPECT_EQ(S::ShowTaskMessage(nullptr, "Question", S::kTaskButtonYes | S::kTaskButtonNo, "", 0, 0), S::kIdYes);
  EXPECT_EQ(app.shown, 1);
  EAppServices::Register(nullptr);
}

TEST(EAppServices, DefaultAnswers) {
  const struct {
    int buttons, defaultButton, answer;
  } cases[] = {
      {S::kTaskButtonOk, 0, S::kIdOk},
      {S::kTaskButtonYes | S::kTaskButtonNo, 0, S::kIdYes},
      {S::kTaskButtonYes | S::kTaskButtonNo, S::kTaskButtonNo, S::kIdNo},
      {S::kTaskButtonYes | S::kTaskButtonNo | S::kTaskButtonCancel, S::kTaskButtonCancel, S::kIdCancel},
      {S::kTaskButtonNo | S::kTaskButtonCancel, 0, S::kIdNo},
  };
  for (const auto& c : cases)
    EXPECT_EQ(EMessageRecorder::DefaultAnswer(c.buttons, c.defaultButton), c.answer) << c.buttons << "/" << c.defaultButton;
}

TEST(EAppServices, TypeLockFilesLieInTheDossierFolderOneHolderEach) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("appservices-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  TestServices app;
  EXPECT_FALSE(app.OpenTypeLockFile(23, 0));  // no dossier
  app.SetDossierPath(Chaine(folder.c_str()));
  EXPECT_EQ(app.GetDossierFolder(), Chaine(folder.c_str()));
  const struct {
    uint8_t type;
    const char* word;
  } cases[] = {{9, "Ecart"}, {10, "ComFrn"}, {11, "BR"}, {12, "Achat"}, {13, "Entrees"}, {20, "Devis"},
               {21, "ComCli"}, {22, "BL"}, {23, "Vente"}, {24, "Caisse"}, {25, "Sorties"}, {26, "OF"},
               {27, "TransferInterDepot"}};
  for (const auto& c : cases) {
    std::unique_ptr<ELockFile> file = app.OpenTypeLockFile(c.type, 0);
    ASSERT_TRUE(file) << c.word;
    EXPECT_EQ(file->Path(), Chaine(folder.c_str()) + "/" + c.word + ".lck");
    EXPECT_FALSE(app.OpenTypeLockFile(c.type, 0)) << c.word;  // held
  }
  EXPECT_FALSE(app.OpenTypeLockFile(14, 0));
  EXPECT_FALSE(app.OpenTypeLockFile(0, 0));
  // Type 0 names the file by a string of the program.
  std::unique_ptr<ELockFile> named = app.OpenTypeLockFile(0, 5955);
  ASSERT_TRUE(named);
  EXPECT_EQ(named->Path(), Chaine(folder.c_str()) + "/Client-Serveur.lck");
  EXPECT_FALSE(app.OpenTypeLockFile(0, 999999));  // no such string
  std::filesystem::remove_all(folder);
}
