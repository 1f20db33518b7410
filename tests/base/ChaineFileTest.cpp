#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "base/Chaine.h"

namespace fs = std::filesystem;

namespace {

class ChaineFile : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/chainefile-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_dir = pattern;
  }
  void TearDown() override { fs::remove_all(m_dir); }

  std::string Path(const char* name) const { return (m_dir / name).string(); }
  static std::string Raw(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  static void WriteRaw(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  int EntryCount() const {
    return static_cast<int>(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()));
  }

  fs::path m_dir;
};

TEST_F(ChaineFile, ReadAndWrittenBackByteForByte) {
  // Every byte value, NUL included, and line ends of every kind.
  std::string bytes = "ligne 1\r\nligne 2\nligne 3\r\r\n";
  for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
  bytes += "fin sans fin de ligne";
  WriteRaw(Path("source.txt"), bytes);

  Chaine text;
  ASSERT_TRUE(text.LoadFromFile(Path("source.txt").c_str()));
  EXPECT_EQ(text.GetLength(), static_cast<int>(bytes.size()));
  ASSERT_TRUE(text.SaveToFile(Path("copie.txt").c_str()));
  EXPECT_EQ(Raw(Path("copie.txt")), bytes);
  Chaine again;
  ASSERT_TRUE(again.LoadFromFile(Path("copie.txt").c_str()));
  EXPECT_TRUE(again == text);
}

TEST_F(ChaineFile, SavingReplacesTheWholeContent) {
  WriteRaw(Path("f.txt"), "un texte bien plus long");
  ASSERT_TRUE(Chaine("court").SaveToFile(Path("f.txt").c_str()));
  EXPECT_EQ(Raw(Path("f.txt")), "court");
  ASSERT_TRUE(Chaine().SaveToFile(Path("f.txt").c_str()));
  EXPECT_EQ(Raw(Path("f.txt")), "");
  EXPECT_EQ(EntryCount(), 1);  // nothing left beside it
}

TEST_F(ChaineFile, Failures) {
  Chaine text("gardé");
  EXPECT_FALSE(text.SaveToFile(Path("absent/f.txt").c_str()));
  EXPECT_FALSE(fs::exists(m_dir / "absent"));
  EXPECT_FALSE(text.AppendToFile(Path("absent/f.txt").c_str()));
  EXPECT_FALSE(text.SaveToFile(""));
  EXPECT_FALSE(text.SaveToFile(nullptr));
  EXPECT_FALSE(text.LoadFromFile(Path("missing.txt").c_str()));
  EXPECT_FALSE(text.LoadFromFile(m_dir.c_str()));
  EXPECT_STREQ(text, "gardé");
  EXPECT_EQ(EntryCount(), 0);

  WriteRaw(Path("vide.txt"), "");
  EXPECT_TRUE(text.LoadFromFile(Path("vide.txt").c_str()));
  EXPECT_TRUE(text.IsEmpty());
}

TEST_F(ChaineFile, AppendCreatesThenAppends) {
  ASSERT_TRUE(Chaine("a\r\n").AppendToFile(Path("journal.log").c_str()));
  ASSERT_TRUE(Chaine("b\r\n").AppendToFile(Path("journal.log").c_str()));
  EXPECT_EQ(Raw(Path("journal.log")), "a\r\nb\r\n");
}

TEST_F(ChaineFile, SavingKeepsTheFileModeAndLinks) {
  const std::string target = Path("réglages.ini");
  WriteRaw(target, "ancien");
  chmod(target.c_str(), 0640);
  fs::create_symlink(target, m_dir / "lien.ini");
  ASSERT_TRUE(Chaine("nouveau").SaveToFile(Path("lien.ini").c_str()));
  EXPECT_TRUE(fs::is_symlink(m_dir / "lien.ini"));
  EXPECT_EQ(Raw(target), "nouveau");
  struct stat st;
  ASSERT_EQ(stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(ChaineFile, AFailedSaveKeepsTheFormerContent) {
  const std::string path = Path("f.txt");
  WriteRaw(path, "contenu enregistré");
  // The file-size limit makes the write fail halfway.
  signal(SIGXFSZ, SIG_IGN);
  struct rlimit saved;
  getrlimit(RLIMIT_FSIZE, &saved);
  struct rlimit limit = saved;
  limit.rlim_cur = 1000;
  setrlimit(RLIMIT_FSIZE, &limit);
  const bool saved_ok = Chaine('x', 5000).SaveToFile(path.c_str());
  setrlimit(RLIMIT_FSIZE, &saved);
  EXPECT_FALSE(saved_ok);
  EXPECT_EQ(Raw(path), "contenu enregistré");
  EXPECT_EQ(EntryCount(), 1);
}

TEST_F(ChaineFile, AReaderNeverSeesAHalfWrittenFile) {
  const std::string path = Path("partage.txt");
  const Chaine a('a', 1 << 20), b('b', 1 << 19);
  ASSERT_TRUE(a.SaveToFile(path.c_str()));
  std::atomic<bool> done{false};
  std::thread writer([&] {
    for (int i = 0; i < 40; ++i) (i % 2 ? a : b).SaveToFile(path.c_str());
    done = true;
  });
  int reads = 0, torn = 0;
  while (!done || reads == 0) {
    Chaine seen;
    ASSERT_TRUE(seen.LoadFromFile(path.c_str()));
    ++reads;
    if (!(seen == a) && !(seen == b)) ++torn;
  }
  writer.join();
  EXPECT_EQ(torn, 0) << "of " << reads << " reads";
}

TEST_F(ChaineFile, Handles) {
  const std::string path = Path("h.txt");
  const int fd = open(path.c_str(), O_RDWR | O_CREAT, 0644);
  ASSERT_GE(fd, 0);
  EXPECT_TRUE(Chaine("0123456789").WriteToHandle(fd));
  EXPECT_TRUE(Chaine("abc").WriteToHandle(fd));  // the file ends after the text
  EXPECT_TRUE(Chaine("de").AppendToHandle(fd));
  Chaine text;
  EXPECT_TRUE(text.ReadFromHandle(fd));
  EXPECT_STREQ(text, "abcde");
  close(fd);

  const int writeOnly = open(path.c_str(), O_WRONLY);
  text = "x";
  EXPECT_FALSE(text.ReadFromHandle(writeOnly));  // unreadable: empty text
  EXPECT_TRUE(text.IsEmpty());
  close(writeOnly);
  EXPECT_FALSE(Chaine("x").WriteToHandle(-1));
}

}  // namespace
