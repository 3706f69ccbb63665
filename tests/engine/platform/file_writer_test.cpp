/*
 * Runs FileWriter::replace against real files and real processes: links in its way, six writers at
 * once, leftovers of a process that has ended, a write cut short, and a file with permissions of
 * its own. Each test works in its own TempDir and judges the result by what is on disk afterwards,
 * mostly the file's content and the names that still carry the temporary prefix. Forked children
 * answer only through their exit status, because an expectation that failed inside a child would
 * not be recorded in the parent.
 */
#include "engine/platform/file_writer.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using engine::FileWriter;
using testing_support::slurp;
using testing_support::TempDir;

// Everything in `dir` whose name starts with `file`'s temporary prefix.
std::vector<std::string> temporariesOf(const fs::path& file) {
    std::vector<std::string> found;
    for (const auto& e : fs::directory_iterator(file.parent_path())) {
        const std::string name = e.path().filename().string();
        // Searching backwards from position 0 can only match at the very start, so this is a
        // prefix test.
        if (name.rfind(FileWriter::temporaryPrefix(file), 0) == 0) found.push_back(name);
    }
    return found;
}

// Runs `body` in a child process and returns its exit status.
template <class Body>
int inChild(Body body) {
    const pid_t pid = ::fork();
    // _exit skips destructors, exit handlers and stdio flushing, so the child neither removes the
    // parent's TempDir nor prints its buffered output twice.
    if (pid == 0) ::_exit(body());
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A normal exit status lies between 0 and 255, so -1 can only mean that the child did not exit
    // by itself, for example because a signal killed it.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(FileWriterTest, LinksPlantedBesideOrAtTheFileAreNeverWrittenThrough) {
    TempDir dir;
    const fs::path victim = dir.path() / "victim.json", file = dir.path() / "dump.json";
    dir.write("victim.json", std::string("precious"));
    // The fixed names earlier writers used, and the file itself.
    for (const char* name : {"dump.json.tmp", "dump.json.fmt-tmp", "dump.json"})
        fs::create_symlink(victim, dir.path() / name);
    std::string error;
    ASSERT_TRUE(FileWriter::replace(file, "new text", error)) << error;
    EXPECT_EQ(slurp(victim), "precious");
    EXPECT_FALSE(fs::is_symlink(file));
    EXPECT_EQ(slurp(file), "new text");
    EXPECT_TRUE(temporariesOf(file).empty());
}

TEST(FileWriterTest, WritersOfOneFileSideBySideEachLeaveItWhole) {
    TempDir dir;
    const fs::path file = dir.path() / "out.json";
    constexpr int kWriters = 6;
    std::vector<pid_t> children;
    for (int w = 0; w < kWriters; ++w) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            // Each writer fills its text with one letter, 'a' to 'f', so a file pieced together
            // from two writers would hold two different letters.
            const std::string text(200000, static_cast<char>('a' + w));
            std::string error;
            for (int i = 0; i < 20; ++i)
                if (!FileWriter::replace(file, text, error)) ::_exit(1);
            ::_exit(0);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const std::string text = slurp(file);
    // This has to stop the test on failure, since front() below needs a text that is not empty.
    ASSERT_EQ(text.size(), 200000u);
    // No character differs from the first, so the file is one writer's whole text; which writer
    // came last does not matter.
    EXPECT_EQ(text.find_first_not_of(text.front()), std::string::npos);
    EXPECT_TRUE(temporariesOf(file).empty());
}

TEST(FileWriterTest, TemporariesOfKilledWritersGoAndOthersStay) {
    TempDir dir;
    const fs::path file = dir.path() / "progress.json";
    // The child is waited for before its id is used: until then it would linger as a zombie, and
    // its id would still count as existing.
    const pid_t gone = ::fork();
    if (gone == 0) ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    const std::string prefix = FileWriter::temporaryPrefix(file);
    const std::string stale = prefix + std::to_string(gone) + "-1f";
    // The parent of the test process is still running, so its id stands for another writer that is
    // busy right now.
    const std::string live = prefix + std::to_string(::getppid()) + "-2e";
    const std::string foreign = prefix + "notes";
    for (const std::string& name : {stale, live, foreign}) dir.write(name, std::string("x"));
    std::string error;
    ASSERT_TRUE(FileWriter::replace(file, "{}", error)) << error;
    EXPECT_FALSE(fs::exists(dir.path() / stale));
    EXPECT_TRUE(fs::exists(dir.path() / live));
    EXPECT_TRUE(fs::exists(dir.path() / foreign));
}

TEST(FileWriterTest, AWriteThatFailsPartWayLeavesTheOldFileAndNoTemporary) {
    TempDir dir;
    const fs::path file = dir.path() / "dump.json";
    dir.write("dump.json", std::string("previous"));
    // The limit is set in a child because it would otherwise hold for the later tests too, and a
    // lowered hard limit cannot be raised again without privileges. SIGXFSZ is ignored since by
    // default it kills the process; ignored, it lets the write fail with an error that replace can
    // report.
    const int status = inChild([&] {
        // The file size limit stops the write after 4 KB, as a full disk would.
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit small{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &small);
        std::string error;
        return FileWriter::replace(file, std::string(100000, 'x'), error) ? 0 : 1;
    });
    // 1 means that replace returned false; 0 would be a success and -1 a child that was killed.
    EXPECT_EQ(status, 1);
    EXPECT_EQ(slurp(file), "previous");
    EXPECT_TRUE(temporariesOf(file).empty());
}

TEST(FileWriterTest, AReplacedFileKeepsItsPermissions) {
    TempDir dir;
    const fs::path file = dir.path() / "level.json";
    dir.write("level.json", std::string("{}"));
    // Mode 0640 is neither an owner-only 0600 nor the 0644 that a umask of 022 usually gives, so
    // it is unlikely to come about by default.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    std::string error;
    ASSERT_TRUE(FileWriter::replace(file, "{ }", error)) << error;
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

}  // namespace
