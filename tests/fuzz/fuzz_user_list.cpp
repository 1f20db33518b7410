// A dossier's users list: the file read; every user read carries a hash
// whose costs are bounded, and the users written again read back the same.
#include <cstdlib>
#include <filesystem>

#include "framework/quenti/EPasswordHash.h"
#include "framework/wistral/EUserList.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = InputFile(data, size, EUserList::kFileName);
  EUserList users;
  if (!users.Load(std::filesystem::path(path).parent_path().c_str())) return 0;
  for (const EUser& user : users.Users())
    if (!IsPasswordHash(user.hash)) std::abort();
  const std::string again = WorkFolder() + "/again";
  std::filesystem::create_directories(again);
  EUserList read;
  if (!users.Save(again.c_str()) || !read.Load(again.c_str()) || read.Users().size() != users.Users().size())
    std::abort();
  for (size_t i = 0; i < users.Users().size(); ++i) {
    const EUser& a = users.Users()[i];
    const EUser& b = read.Users()[i];
    if (a.code != b.code || a.admin != b.admin || a.rights != b.rights || a.hash != b.hash) std::abort();
  }
  return 0;
}
