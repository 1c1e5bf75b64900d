// Picture files keep their identity when a new picture replaces them: the
// table of what the name stands for (nothing yet, a picture of its own mode
// or owner, a symbolic link, a second name, a directory the writer may not
// write, a sticky directory, a picture it may not write or may only write),
// written as root and as a user without privileges. Each write runs in a
// child, as nobody where the test runs as root, so the test process keeps
// its own ids; the child has a deadline, so a write that waits shows as a
// failure. Besides: names of things that keep no picture (FIFOs, devices,
// sockets), a full disk on every path, and what watchers of the old picture
// see.
#include <gtest/gtest.h>

#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/inotify.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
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
#include "tests/support/scratch_directory.h"

namespace capture_test {
namespace {

namespace fs = std::filesystem;

constexpr const char* PICTURE = "qcam.pbm";
const std::string OLD_BYTES = "P5\n2 1\n15\n\x01\x02";
const std::string NEW_BYTES = "P5\n4 1\n15\n\x03\x04\x05\x06";
constexpr int COULD_NOT_BECOME_NOBODY = 255;
constexpr int COULD_NOT_REFUSE_FALLOCATE = 254;
constexpr mode_t WRITER_UMASK = 022;
// A write that has not ended by then waits for something, which it never may.
constexpr unsigned WRITE_DEADLINE_SECONDS = 10;

struct Ids {
    uid_t uid;
    gid_t gid;
};

// The scratch tree of one case: pictures/ is the writer's current directory,
// elsewhere/ another directory of the writer's. Removed with everything in
// it afterwards.
class Tree {
public:
    // tmpfs_bytes: the tree is a tmpfs of that size (root only), else a
    // directory of the system's temporary directory.
    Tree(Ids writer, Ids other, std::size_t tmpfs_bytes = 0) : writer(writer), other(other)
    {
        if (tmpfs_bytes != 0 && !scratch.mount_tmpfs(tmpfs_bytes))
            throw std::runtime_error("mount -t tmpfs refused");
        for (const fs::path& dir : {pictures(), elsewhere()}) {
            fs::create_directory(dir);
            give(dir, writer);
        }
    }

    fs::path pictures() const { return root / "pictures"; }
    fs::path elsewhere() const { return root / "elsewhere"; }

    void file(const fs::path& path, mode_t mode, Ids owner, const std::string& bytes = OLD_BYTES) const
    {
        std::ofstream(path, std::ios::binary) << bytes;
        give(path, owner);
        chmod(path.c_str(), mode);
    }
    void file(const fs::path& path, mode_t mode) const { file(path, mode, writer); }

    static void give(const fs::path& path, Ids owner) { (void)lchown(path.c_str(), owner.uid, owner.gid); }

    test_support::ScratchDirectory scratch{"identity"};
    const fs::path& root = scratch.path();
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

// Also a file that its owner may only write, when the test runs as that owner.
std::string read_whatever_its_mode(const fs::path& path)
{
    struct stat status{};
    if (stat(path.c_str(), &status) != 0 || access(path.c_str(), R_OK) == 0)
        return read(path);
    chmod(path.c_str(), status.st_mode | S_IRUSR);
    const std::string bytes = read(path);
    chmod(path.c_str(), status.st_mode);
    return bytes;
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
        {"a writable picture of another user in a sticky directory", true,
         [](const Tree& t) {
             Tree::give(t.pictures(), t.other);
             chmod(t.pictures().c_str(), 01777);
             t.file(picture_here(t), 0666, t.other);
         },
         picture_here, 0666, {0, false, true}, WRITTEN_IN_PLACE, {}},
        {"a write-only picture", false, [](const Tree& t) { t.file(picture_here(t), 0200); }, picture_here, 0200,
         WRITTEN_ANEW, WRITTEN_ANEW, {}},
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

// As a file system that cannot reserve room for a file: fallocate fails
// with EOPNOTSUPP in this process from now on.
bool refuse_fallocate()
{
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_fallocate, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (EOPNOTSUPP & SECCOMP_RET_DATA)),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog program = {static_cast<unsigned short>(std::size(filter)), filter};
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

struct Writer {
    bool as_nobody = false;
    bool no_room_reserved = false;  // on a file system without fallocate
};

// Writes the picture in a child, as nobody when asked; the write's errno,
// or -1 when the child did not end by the deadline.
int write_in_child(const fs::path& dir, Writer writer, const std::string& picture = NEW_BYTES)
{
    return os2_testing::run_in_child([&] {
        alarm(WRITE_DEADLINE_SECONDS);
        if (writer.as_nobody && !os2_testing::become_nobody())
            return COULD_NOT_BECOME_NOBODY;
        if (writer.no_room_reserved && !refuse_fallocate())
            return COULD_NOT_REFUSE_FALLOCATE;
        umask(WRITER_UMASK);
        if (chdir(dir.c_str()) != 0)
            return errno;
        const auto* bytes = reinterpret_cast<const unsigned char*>(picture.data());
        return write_whole_file(PICTURE, bytes, picture.size()).error;
    });
}

int write_in_child(const fs::path& dir, bool as_nobody)
{
    return write_in_child(dir, Writer{as_nobody, false});
}

// No temporary file stays behind, whatever happened.
void expect_nothing_left_behind(const Tree& tree)
{
    for (const fs::path& dir : {tree.pictures(), tree.elsewhere()})
        for (const std::string& name : names_in(dir))
            EXPECT_NE(name[0], '.') << "left behind: " << (dir / name);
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
        EXPECT_EQ(read_whatever_its_mode(file), expected.error == 0 ? NEW_BYTES : OLD_BYTES);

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
        expect_nothing_left_behind(tree);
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

// Names of things that keep no picture, and that a writer could wait on
// for good: each is refused at once with its reason and stays what it was.
TEST(PictureFileTest, FifosDevicesAndSocketsUnderThePictureNameAreRefusedWithoutWaiting)
{
    struct Case {
        const char* what;
        std::function<void(const Tree&)> set_up;
        fs::path (*thing)(const Tree&);  // what the name leads to
        mode_t kind;
    };
    const auto fifo_here = [](const Tree& t) { ASSERT_EQ(mkfifo(picture_here(t).c_str(), 0666), 0); };
    const Case cases[] = {
        {"a FIFO that no one reads", fifo_here, picture_here, S_IFIFO},
        {"a link to a FIFO elsewhere",
         [](const Tree& t) {
             ASSERT_EQ(mkfifo(picture_elsewhere(t).c_str(), 0666), 0);
             fs::create_symlink(picture_elsewhere(t), picture_here(t));
         },
         picture_elsewhere, S_IFIFO},
        {"a socket",
         [](const Tree& t) {
             const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             std::strncpy(address.sun_path, picture_here(t).c_str(), sizeof address.sun_path - 1);
             ASSERT_EQ(bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
             close(listener);
         },
         picture_here, S_IFSOCK},
        {"a link to a device", [](const Tree& t) { fs::create_symlink("/dev/null", picture_here(t)); },
         [](const Tree&) { return fs::path("/dev/null"); }, S_IFCHR},
    };
    const Ids me{geteuid(), getegid()};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Tree tree(me, me);
        c.set_up(tree);
        EXPECT_EQ(write_in_child(tree.pictures(), false), EOPNOTSUPP);
        struct stat after{};
        ASSERT_EQ(stat(c.thing(tree).c_str(), &after), 0);
        EXPECT_EQ(after.st_mode & S_IFMT, c.kind) << "still what it was";
        expect_nothing_left_behind(tree);
    }

    // A FIFO that someone reads gets no picture either.
    Tree tree(me, me);
    fifo_here(tree);
    const int reader = open(picture_here(tree).c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_EQ(write_in_child(tree.pictures(), false), EOPNOTSUPP);
    char byte = 0;
    EXPECT_EQ(::read(reader, &byte, 1), 0) << "the reader got bytes";
    close(reader);
}

std::size_t free_bytes(const fs::path& dir)
{
    struct statvfs file_system{};
    statvfs(dir.c_str(), &file_system);
    return static_cast<std::size_t>(file_system.f_bavail) * file_system.f_frsize;
}

constexpr std::size_t TMPFS_BYTES = 256 * 1024;
constexpr std::size_t PAGE = 4096;
constexpr std::size_t SMALL_PICTURE = 2 * PAGE;
constexpr std::size_t LARGE_PICTURE = 6 * PAGE;
constexpr const char* FILLER = "filler";
constexpr const char* SECOND_NAME = "second.pbm";

std::string picture_of(std::size_t size, char grey)
{
    const std::string header = "P5\n" + std::to_string(size - 16) + " 1\n15\n";
    return header + std::string(size - header.size(), grey);
}

// Which of the two pictures a file holds, in words: the pictures are too
// long to be shown.
std::string which_picture(const std::string& bytes, const std::string& old_picture, const std::string& new_picture)
{
    if (bytes == old_picture)
        return "the old picture";
    if (bytes == new_picture)
        return "the new picture";
    return std::to_string(bytes.size()) + " bytes of neither";
}

// A full disk on every way a picture is written: the old picture stays
// whole, with every name it has. A smaller picture fits in place all the
// same. Once there is room again, the picture is written.
TEST(PictureFileTest, AFullDiskNeverCostsThePreviousPicture)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "mounting a small tmpfs as a full disk needs root";
    struct Case {
        const char* what;
        Writer writer;
        bool second_name;
        bool directory_unwritable;
        std::size_t old_size, new_size;
        bool fits;
    };
    const Case cases[] = {
        {"a picture replaced by a new file", {}, false, false, SMALL_PICTURE, LARGE_PICTURE, false},
        {"a picture with a second name, rewritten in place", {}, true, false, SMALL_PICTURE, LARGE_PICTURE, false},
        {"a picture in a directory the writer may not write", {true, false}, false, true, SMALL_PICTURE,
         LARGE_PICTURE, false},
        {"a picture with a second name on a file system that reserves no room", {false, true}, true, false,
         SMALL_PICTURE, LARGE_PICTURE, false},
        {"a smaller picture over one with a second name", {}, true, false, LARGE_PICTURE, SMALL_PICTURE, true},
        {"a smaller picture over one with a second name, no room reserved", {false, true}, true, false,
         LARGE_PICTURE, SMALL_PICTURE, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Ids writer = c.writer.as_nobody ? Ids{os2_testing::NOBODY, os2_testing::NOBODY} : Ids{0, 0};
        Tree tree(writer, writer, TMPFS_BYTES);
        const std::string old_picture = picture_of(c.old_size, 9);
        const std::string new_picture = picture_of(c.new_size, 3);
        tree.file(picture_here(tree), 0644, writer, old_picture);
        if (c.second_name)
            fs::create_hard_link(picture_here(tree), tree.pictures() / SECOND_NAME);
        if (c.directory_unwritable)
            chmod(tree.pictures().c_str(), 0555);
        // One page left: the new picture gets part of the way, then finds the disk full.
        const fs::path filler = tree.root / FILLER;
        std::ofstream(filler, std::ios::binary) << std::string(free_bytes(tree.root) - PAGE, 'f');
        ASSERT_EQ(free_bytes(tree.root), PAGE);

        const int error = write_in_child(tree.pictures(), c.writer, new_picture);
        ASSERT_NE(error, COULD_NOT_BECOME_NOBODY);
        ASSERT_NE(error, COULD_NOT_REFUSE_FALLOCATE);
        EXPECT_EQ(error, c.fits ? 0 : ENOSPC) << std::strerror(error);
        const auto holds = [&](const fs::path& file) { return which_picture(read(file), old_picture, new_picture); };
        const std::string expected = c.fits ? "the new picture" : "the old picture";
        EXPECT_EQ(holds(picture_here(tree)), expected);
        if (c.second_name) {
            EXPECT_EQ(holds(tree.pictures() / SECOND_NAME), expected) << "its second name";
        }
        expect_nothing_left_behind(tree);

        if (!c.fits) {
            fs::remove(filler);
            EXPECT_EQ(write_in_child(tree.pictures(), c.writer, new_picture), 0) << "room again";
            EXPECT_EQ(holds(picture_here(tree)), "the new picture") << "room again";
        }
    }
}

// Watchers of the old picture see it replaced, never opened or written:
// whether it may be written is asked of the system.
TEST(PictureFileTest, WatchersOfThePreviousPictureSeeNoWriteBeforeItIsReplaced)
{
    const Ids me{geteuid(), getegid()};
    Tree tree(me, me);
    tree.file(picture_here(tree), 0644);
    const int watcher = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watcher, 0);
    ASSERT_GE(inotify_add_watch(watcher, picture_here(tree).c_str(), IN_ALL_EVENTS), 0);
    ASSERT_GE(inotify_add_watch(watcher, tree.pictures().c_str(), IN_ALL_EVENTS), 0);

    ASSERT_EQ(write_in_child(tree.pictures(), false), 0);

    // Events for the old picture: on its own watch, or named in the directory's.
    std::vector<std::uint32_t> seen;
    alignas(inotify_event) char buffer[16 * 1024];
    ssize_t length = 0;
    while ((length = ::read(watcher, buffer, sizeof buffer)) > 0)
        for (char* at = buffer; at < buffer + length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            if (event->len == 0 || std::string(event->name) == PICTURE)
                seen.push_back(event->mask);
            at += sizeof(inotify_event) + event->len;
        }
    close(watcher);
    constexpr std::uint32_t OPENED = IN_OPEN | IN_ACCESS | IN_MODIFY | IN_CLOSE_WRITE | IN_CLOSE_NOWRITE;
    bool replaced = false;
    for (const std::uint32_t mask : seen) {
        EXPECT_EQ(mask & OPENED, 0u) << "the old picture was opened: event 0x" << std::hex << mask;
        replaced = replaced || (mask & IN_MOVED_TO) != 0;
    }
    EXPECT_TRUE(replaced) << "no rename onto the picture";
    EXPECT_EQ(read(picture_here(tree)), NEW_BYTES);
}

}  // namespace
}  // namespace capture_test
