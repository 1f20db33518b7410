#include "base/EInitRegistry.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// Objects that write each call into a shared log.
struct Logged {
  const char* name;
  std::vector<std::string>* log;
  bool result = true;
};

bool LogCall(int level, void* data) {
  auto* object = static_cast<Logged*>(data);
  object->log->push_back(std::string(object->name) + "@" + std::to_string(level));
  return object->result;
}

class InitRegistryTest : public ::testing::Test {
 protected:
  // Registers `name` (identifier = name) depending on `dependencies`.
  bool Add(const char* name, const char* dependencies = nullptr, bool result = true) {
    objects.push_back(std::make_unique<Logged>(Logged{name, &log, result}));
    return registry.Register(EInitInfos(&LogCall, objects.back().get(), name, dependencies, 0));
  }
  std::vector<std::string> Calls(int level) {
    std::vector<std::string> calls;
    calls.swap(log);
    for (std::string& call : calls) EXPECT_EQ(call.substr(call.find('@') + 1), std::to_string(level));
    for (std::string& call : calls) call.erase(call.find('@'));
    return calls;
  }
  using Names = std::vector<std::string>;
  // The registry goes first: its end still calls the objects.
  std::vector<std::string> log;
  std::vector<std::unique_ptr<Logged>> objects;
  EInitRegistry registry;
};

TEST_F(InitRegistryTest, DependenciesComeFirstAndEndLast) {
  Add("B", "A");
  Add("A");
  EXPECT_TRUE(registry.Init(1));
  EXPECT_EQ(Calls(1), (Names{"A", "B"}));
  EXPECT_TRUE(registry.Term(4));
  EXPECT_EQ(Calls(4), (Names{"B", "A"}));
}

TEST_F(InitRegistryTest, AlphabeticalWithoutCase) {
  Add("Z");
  Add("a");
  Add("m");
  EXPECT_TRUE(registry.Term(4));
  EXPECT_EQ(Calls(4), (Names{"Z", "m", "a"}));
}

TEST_F(InitRegistryTest, DepthFirstInDependencyOrder) {
  Add("a", "d;unknown;c");
  Add("b");
  Add("c", "");
  Add("d", "c");
  EXPECT_TRUE(registry.Init(2));
  EXPECT_EQ(Calls(2), (Names{"c", "d", "a", "b"}));
}

TEST_F(InitRegistryTest, FirstRegistrationWins) {
  EXPECT_TRUE(Add("Dossier"));
  EXPECT_FALSE(Add("DOSSIER"));
  EXPECT_EQ(registry.GetSize(), 1);
  registry.Term(4);
  EXPECT_EQ(log, (Names{"Dossier@4"}));
}

TEST_F(InitRegistryTest, Levels) {
  Add("a");
  Add("b", nullptr, false);
  EXPECT_TRUE(registry.Init(0)) << "level 0 is reached from the start";
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(registry.Term(4)) << "one callback failed";
  EXPECT_EQ(Calls(4), (Names{"b", "a"}));
  EXPECT_TRUE(registry.Term(4));
  EXPECT_FALSE(registry.Term(2));
  EXPECT_TRUE(registry.Init(3));
  EXPECT_TRUE(log.empty());
}

TEST_F(InitRegistryTest, LateRegistrationsJoinAtTheNextOrdering) {
  Add("b");
  registry.Init(1);
  EXPECT_EQ(Calls(1), (Names{"b"}));
  Add("a");
  Add("c", "b");
  registry.Init(2);
  EXPECT_EQ(Calls(2), (Names{"b", "a", "c"}));
}

TEST_F(InitRegistryTest, EndsWithTheRegistry) {
  {
    Logged x{"x", &log};
    Logged y{"y", &log};
    EInitRegistry local;
    local.Register(EInitInfos(&LogCall, &x, "x", "y", 0));
    local.Register(EInitInfos(&LogCall, &y, "y", nullptr, 0));
  }
  EXPECT_EQ(Calls(4), (Names{"x", "y"}));
  {
    Logged x{"x", &log};
    EInitRegistry ended;
    ended.Register(EInitInfos(&LogCall, &x, "x", nullptr, 0));
    ended.Term(4);
    log.clear();
  }
  EXPECT_TRUE(log.empty()) << "an ended registry calls nothing more";
}

TEST_F(InitRegistryTest, CycleIsBrokenAndReported) {
  Add("A", "B");
  Add("B", "A");
  Add("C", "C");
  Add("D", "E");
  Add("E", "F");
  Add("F", "D;A");
  testing::internal::CaptureStderr();
  EXPECT_TRUE(registry.Init(1));
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_EQ(Calls(1), (Names{"B", "A", "C", "F", "E", "D"}));
  EXPECT_NE(errors.find("dependency cycle between init objects: A -> B -> A; the dependency of B on A is ignored"),
            std::string::npos)
      << errors;
  EXPECT_NE(errors.find("C -> C;"), std::string::npos) << errors;
  EXPECT_NE(errors.find("D -> E -> F -> D; the dependency of F on D"), std::string::npos) << errors;
  EXPECT_TRUE(registry.Term(4));
  EXPECT_EQ(Calls(4), (Names{"D", "E", "F", "C", "A", "B"}));
}

TEST(EInitObjectID, FromSourcePosition) {
  const std::string longName(70, 'n');
  struct Case {
    std::string file;
    int line;
    std::string id;
  };
  const Case cases[] = {
      {"ETimeZone.cpp", 42, "ETimeZone.cpp(000042)"},
      {"ETimeZone.cpp", 1234567, "ETimeZone.cpp(1234567)"},
      {"ELanguageInfos.cpp", 0, "ELanguageInfos.cpp"},
      {longName, 7, std::string(55, 'n') + "(000007)"},
      {longName, 0, std::string(63, 'n')},
  };
  for (const Case& c : cases)
    EXPECT_EQ(EInitObjectID::FromSource(c.file.c_str(), c.line).GetString(), c.id);
  EXPECT_EQ(EInitObjectID(longName.c_str()).GetString(), std::string(63, 'n'));
  EXPECT_EQ(EInitObjectID("Fuseau"), EInitObjectID("FUSEAU"));
  EXPECT_LT(EInitObjectID("a"), EInitObjectID("B"));
  EXPECT_LT(EInitObjectID("ab"), EInitObjectID("AbC"));
}

// Prints when it is released, so that the exit of a child process shows it.
struct Announced {
  const char* name;
  ~Announced() { std::fprintf(stderr, "released %s\n", name); }
};

TEST(EInitRegistryDeathTest, ProcessEndReleasesInReverseOrder) {
  EXPECT_EXIT(
      {
        RegisterInitObject("Cache.cpp", new Announced{"folders"}, nullptr, 10);
        RegisterInitObject("Cache.cpp", new Announced{"words"}, "cache.CPP(000010)", 20);
        if (!RegisterInitObject("Cache.cpp", new Announced{"twice"}, nullptr, 10))
          std::fprintf(stderr, "refused\n");
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "refused\nreleased words\nreleased folders\n$");
}

}  // namespace
