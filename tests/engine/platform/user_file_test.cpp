/*
 * Saves and loads files by bare name through UserFile and then looks at the same paths from
 * outside, with stat, directory listings and links. The directory behind those names is a shared
 * setting in UserData, which the fixture points into a temporary folder for each test and then
 * puts back. The cases cover a plain save, a missing file, a link at the name and a folder in its
 * place.
 */
#include "engine/platform/user_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "engine/platform/user_data.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using testing_support::slurp;
using testing_support::TempDir;

struct UserFileTest : ::testing::Test {
    TempDir dir;
    // Read while the fixture is constructed, which is before SetUp changes the setting, so
    // TearDown has the old value to restore.
    fs::path previous = engine::UserData::directory();
    // The folder is only named here, not created; the first test depends on save making it.
    void SetUp() override { engine::UserData::setDirectory(dir.path() / "user"); }
    void TearDown() override { engine::UserData::setDirectory(previous); }
};

TEST_F(UserFileTest, SaveCreatesTheFolderAndAPrivateFileWithNothingLeftBeside) {
    std::string error;
    ASSERT_TRUE(engine::UserFile::save("progress.json", "{\"level\": 2}", error)) << error;
    ASSERT_TRUE(engine::UserFile::save("progress.json", "{\"level\": 3}", error)) << error;
    EXPECT_EQ(engine::UserFile::load("progress.json", error), "{\"level\": 3}");
    struct stat info {};
    ASSERT_EQ(::stat(engine::UserFile::pathOf("progress.json").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // One entry is the file itself, so two saves in a row left nothing else.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path() / "user"), {}), 1);
}

TEST_F(UserFileTest, AMissingFileIsNoErrorButOneThatCannotBeReadSaysWhy) {
    // Starts out filled to prove that load clears it: both cases return nothing, and only the
    // empty error tells a missing file from an unreadable one.
    std::string error = "stale";
    EXPECT_FALSE(engine::UserFile::load("progress.json", error));
    EXPECT_EQ(error, "");
    // Makes a directory under the file's own name, so something exists there that cannot be loaded
    // as a file.
    fs::create_directories(engine::UserFile::pathOf("progress.json"));
    EXPECT_FALSE(engine::UserFile::load("progress.json", error));
    EXPECT_EQ(error, "it is not a regular file");
}

TEST_F(UserFileTest, ALinkAtTheNameIsNeverFollowed) {
    const fs::path elsewhere = dir.path() / "elsewhere.txt";
    std::ofstream(elsewhere) << "keep me";
    // Nothing has been saved yet, so the folder must be made before a link can be put in it.
    fs::create_directories(dir.path() / "user");
    fs::create_symlink(elsewhere, engine::UserFile::pathOf("progress.json"));
    std::string error;
    EXPECT_FALSE(engine::UserFile::load("progress.json", error));
    EXPECT_EQ(error, "it is a link");
    // The save puts a file of its own where the link was; what the link pointed to is untouched.
    ASSERT_TRUE(engine::UserFile::save("progress.json", "new", error)) << error;
    EXPECT_FALSE(fs::is_symlink(engine::UserFile::pathOf("progress.json")));
    EXPECT_EQ(slurp(engine::UserFile::pathOf("progress.json")), "new");
    EXPECT_EQ(slurp(elsewhere), "keep me");
}

TEST_F(UserFileTest, ASaveThatCannotTakeThePlaceSaysWhyAndLeavesNoTemporary) {
    // A folder where the file should be: the rename over it fails (root may write anywhere, so
    // permissions would not stop it).
    fs::create_directories(engine::UserFile::pathOf("progress.json") / "inside");
    std::string error;
    EXPECT_FALSE(engine::UserFile::save("progress.json", "new", error));
    EXPECT_FALSE(error.empty());
    // The one entry is the blocking folder itself.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path() / "user"), {}), 1);
    EXPECT_TRUE(fs::is_directory(engine::UserFile::pathOf("progress.json") / "inside"));
}

}  // namespace
