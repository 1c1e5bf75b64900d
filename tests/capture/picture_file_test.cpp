// Picture files keep their identity when a new picture replaces them: the
// table of what the name stands for (nothing yet, a picture of its own mode
// or owner, a symbolic link, a second name, a directory the writer may not
// write, a picture it may not write), written as root and as a user without
// privileges. Each write runs in a child, as nobody where the test runs as
// root, so the test process keeps its own ids.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "capture/whole_file_write.h"
#include "tests/platform/os2/child_process.h"

namespace capture_test {
namespace {

namespace fs = std::filesystem;

constexpr const char* PICTURE = "qcam.pbm";
const std::string OLD_BYTES = "P5\n2 1\n15\n\x01\x02";
const std::string NEW_BYTES = "P5\n4 1\n15\n\x03\x04\x05\x06";
constexpr int COULD_NOT_BECOME_NOBODY = 255;
constexpr mode_t WRITER_UMASK = 022;

struct Ids {
    uid_t uid;
    gid_t gid;
};

// The scratch tree of one case: pictures/ is the writer's current directory,
// elsewhere/ another directory of the writer's. Removed with everything in
// it afterwards.
class Tree {
public:
    Tree(Ids writer, Ids other) : writer(writer), other(other)
    {
        std::string pattern = (fs::temp_directory_path() / "marvolin2-identity-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot create a test directory");
        root = pattern;
        chmod(root.c_str(), 0755);
        for (const fs::path& dir : {pictures(), elsewhere()}) {
            fs::create_directory(dir);
            give(dir, writer);
        }
    }
    ~Tree()
    {
        std::error_code ignored;
        fs::permissions(pictures(), fs::perms::owner_all, ignored);
        fs::remove_all(root, ignored);
    }

    fs::path pictures() const { return root / "pictures"; }
    fs::path elsewhere() const { return root / "elsewhere"; }

    void file(const fs::path& path, mode_t mode, Ids owner) const
    {
        std::ofstream(path, std::ios::binary) << OLD_BYTES;
        give(path, owner);
        chmod(path.c_str(), mode);
    }
    void file(const fs::path& path, mode_t mode) const { file(path, mode, writer); }

    static void give(const fs::path& path, Ids owner) { (void)lchown(path.c_str(), owner.uid, owner.gid); }

    fs::path root;
    Ids writer, other;
};

struct Outcome {
    int error;          // errno of the failed write; 0 when written
    bool same_inode;    // the file was rewritten in place (for an existing file)
    bool owner_kept;    // the file still has its old owner
};

struct IdentityCase {
    const char* what;
    bool other_owner;  // set_up makes a file of the other user's
    std::function<void(const Tree&)> set_up;
    fs::path (*file)(const Tree&);  // the file the picture's name stands for
    mode_t mode_after;              // of that file
    Outcome as_root, as_user;
    std::function<void(const Tree&)> also_check;
};

fs::path picture_here(const Tree& t) { return t.pictures() / PICTURE; }
fs::path picture_elsewhere(const Tree& t) { return t.elsewhere() / "target.pbm"; }

std::string read(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

std::set<std::string> names_in(const fs::path& dir)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.insert(entry.path().filename().string());
    return names;
}

const Outcome WRITTEN_ANEW{0, false, true};
const Outcome WRITTEN_IN_PLACE{0, true, true};
const Outcome REFUSED{EACCES, true, true};

std::vector<IdentityCase> identity_cases()
{
    return {
        {"no picture yet", false, [](const Tree&) {}, picture_here, 0644, WRITTEN_ANEW, WRITTEN_ANEW, {}},
        {"a picture only its owner may read", false, [](const Tree& t) { t.file(picture_here(t), 0600); }, picture_here,
         0600, WRITTEN_ANEW, WRITTEN_ANEW, {}},
        {"a picture of another owner that all may write", true,
         [](const Tree& t) { t.file(picture_here(t), 0666, t.other); }, picture_here, 0666, WRITTEN_ANEW,
         {0, false, false}, {}},
        {"a symbolic link to a picture elsewhere", false,
         [](const Tree& t) {
             t.file(picture_elsewhere(t), 0640);
             fs::create_symlink("../elsewhere/target.pbm", picture_here(t));
         },
         picture_elsewhere, 0640, WRITTEN_ANEW, WRITTEN_ANEW,
         [](const Tree& t) { EXPECT_TRUE(fs::is_symlink(fs::symlink_status(picture_here(t)))) << "the link stays"; }},
        {"a symbolic link to no file yet", false,
         [](const Tree& t) { fs::create_symlink(picture_elsewhere(t), picture_here(t)); }, picture_elsewhere, 0644,
         WRITTEN_ANEW, WRITTEN_ANEW,
         [](const Tree& t) { EXPECT_TRUE(fs::is_symlink(fs::symlink_status(picture_here(t)))) << "the link stays"; }},
        {"a picture with a second name", false,
         [](const Tree& t) {
             t.file(picture_here(t), 0644);
             fs::create_hard_link(picture_here(t), t.pictures() / "second.pbm");
         },
         picture_here, 0644, WRITTEN_IN_PLACE, WRITTEN_IN_PLACE,
         [](const Tree& t) { EXPECT_EQ(read(t.pictures() / "second.pbm"), NEW_BYTES) << "the other name"; }},
        {"a writable picture in a directory the writer may not write", false,
         [](const Tree& t) {
             t.file(picture_here(t), 0644);
             chmod(t.pictures().c_str(), 0555);
         },
         picture_here, 0644, WRITTEN_ANEW, WRITTEN_IN_PLACE, {}},
        {"a read-only picture", false, [](const Tree& t) { t.file(picture_here(t), 0444); }, picture_here, 0444,
         WRITTEN_ANEW, REFUSED, {}},
        {"a read-only picture in a read-only directory", false,
         [](const Tree& t) {
             t.file(picture_here(t), 0444);
             chmod(t.pictures().c_str(), 0555);
         },
         picture_here, 0444, WRITTEN_ANEW, REFUSED, {}},
    };
}

// Writes the picture in a child, as nobody when asked; the write's errno.
int write_in_child(const fs::path& dir, bool as_nobody)
{
    return os2_testing::run_in_child([&] {
        if (as_nobody && !os2_testing::become_nobody())
            return COULD_NOT_BECOME_NOBODY;
        umask(WRITER_UMASK);
        if (chdir(dir.c_str()) != 0)
            return errno;
        const auto* bytes = reinterpret_cast<const unsigned char*>(NEW_BYTES.data());
        return write_whole_file(PICTURE, bytes, NEW_BYTES.size()).error;
    });
}

void run_identity_table(bool as_nobody)
{
    const bool root = geteuid() == 0 && !as_nobody;
    const Ids writer = as_nobody ? Ids{os2_testing::NOBODY, os2_testing::NOBODY} : Ids{geteuid(), getegid()};
    const Ids other = as_nobody ? Ids{0, 0} : Ids{os2_testing::NOBODY, os2_testing::NOBODY};
    const bool can_make_others_files = geteuid() == 0;
    for (const IdentityCase& c : identity_cases()) {
        SCOPED_TRACE(c.what);
        const Outcome& expected = root ? c.as_root : c.as_user;
        if (c.other_owner && !can_make_others_files)
            continue;  // only root can make a file of another owner
        Tree tree(writer, other);
        c.set_up(tree);
        const fs::path file = c.file(tree);
        struct stat before{};
        const bool existed = stat(file.c_str(), &before) == 0;

        const int error = write_in_child(tree.pictures(), as_nobody);
        ASSERT_NE(error, COULD_NOT_BECOME_NOBODY);
        EXPECT_EQ(error, expected.error) << std::strerror(error);
        EXPECT_EQ(read(file), expected.error == 0 ? NEW_BYTES : OLD_BYTES);

        struct stat after{};
        ASSERT_EQ(stat(file.c_str(), &after), 0);
        EXPECT_EQ(after.st_mode & 07777, c.mode_after);
        if (existed) {
            EXPECT_EQ(after.st_ino == before.st_ino, expected.same_inode) << "same file or a new one";
            EXPECT_EQ(after.st_uid == before.st_uid && after.st_gid == before.st_gid, expected.owner_kept)
                << "owner " << after.st_uid << ":" << after.st_gid;
        } else {
            EXPECT_EQ(after.st_uid, writer.uid);
        }
        // No temporary file stays behind, whatever happened.
        for (const fs::path& dir : {tree.pictures(), tree.elsewhere()})
            for (const std::string& name : names_in(dir))
                EXPECT_NE(name[0], '.') << "left behind: " << (dir / name);
        if (c.also_check)
            c.also_check(tree);
    }
}

TEST(PictureFileTest, PictureFilesKeepTheirIdentityForTheWriter)
{
    run_identity_table(false);
}

TEST(PictureFileTest, PictureFilesKeepTheirIdentityForAWriterWithoutPrivileges)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "the test runs without privileges already: see the test above";
    run_identity_table(true);
}

// What can only fail: a directory under the picture's name, and a link that
// leads back to itself. Nothing is written and nothing left behind.
TEST(PictureFileTest, NamesThatLeadToNoFileAreReported)
{
    struct Case { const char* what; std::function<void(const fs::path&)> set_up; int error; };
    const Case cases[] = {
        {"a directory", [](const fs::path& dir) { fs::create_directory(dir / PICTURE); }, EISDIR},
        {"a link to itself", [](const fs::path& dir) { fs::create_symlink(PICTURE, dir / PICTURE); }, ELOOP},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Tree tree({geteuid(), getegid()}, {geteuid(), getegid()});
        c.set_up(tree.pictures());
        EXPECT_EQ(write_in_child(tree.pictures(), false), c.error);
        EXPECT_EQ(names_in(tree.pictures()), std::set<std::string>{PICTURE});
    }
}

}  // namespace
}  // namespace capture_test
