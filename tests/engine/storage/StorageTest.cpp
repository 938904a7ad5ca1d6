/*
 * Exercises whole-file reading, replacing a file through a temporary one, and deleting a folder of
 * the game's own files. Each test sets up real files, links or folders in a temporary folder,
 * calls Storage, and then looks at the disk as well as at the result or the error text. The
 * failure cases also check that existing data survived.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "engine/storage/Storage.h"
#include "support/TempFolder.h"
#include "support/ThrownMessage.h"

namespace {

namespace fs = std::filesystem;
using engine::Storage;

// Put and Get use plain streams, so Storage is not checked against itself. Get returns an empty
// string for a missing file too, so an empty result does not prove that the file exists.
class StorageTest : public ::testing::Test {
protected:
    std::string At(const std::string& name) const { return (fs::path{folder.Path()} / name).string(); }
    void Put(const std::string& name, const std::string& text) const {
        std::ofstream(At(name), std::ios::binary) << text;
    }
    std::string Get(const std::string& name) const {
        std::ifstream in(At(name), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    TempFolder folder{"arena-storage"};
};

TEST_F(StorageTest, ReadsAWholeFileAndFindsNoneWhereNoFileCanBe) {
    // The length of 12 is given because the text holds a zero byte, at which a plain literal would
    // end.
    Put("file", std::string{"line\n\0binary", 12});
    EXPECT_EQ(Storage::ReadAllText(At("file")), (std::string{"line\n\0binary", 12}));
    Put("empty", "");
    EXPECT_EQ(Storage::ReadAllText(At("empty")), std::string{});
    // No file gives nullopt, unlike the empty string of an empty file. The cases below fail for
    // different reasons in the system but all mean the same: nothing can be there.
    EXPECT_EQ(Storage::ReadAllText(At("missing")), std::nullopt);
    EXPECT_EQ(Storage::ReadAllText(At("missing/below")), std::nullopt);
    EXPECT_EQ(Storage::ReadAllText(At("file/below")), std::nullopt) << "a file on the way";
    EXPECT_EQ(Storage::ReadAllText(At(std::string(300, 'x'))), std::nullopt) << "a name too long for any file";
}

// Opening a pipe with no writer can block and /dev/zero has no end, so a reader that did not check
// the file's kind could hang here.
TEST_F(StorageTest, ReadsOnlyRegularFilesAndNeverWaitsOnAPipeOrADevice) {
    struct Case {
        const char* Name;
        void (*Make)(const std::string& path);
        const char* Problem;
    };
    const Case cases[] = {
        {"folder", [](const std::string& path) { fs::create_directory(path); }, "it is a folder"},
        {"pipe", [](const std::string& path) { ::mkfifo(path.c_str(), 0644); }, "it is a pipe"},
        {"link to /dev/zero", [](const std::string& path) { fs::create_symlink("/dev/zero", path); }, "it is a device"},
        {"link to itself", [](const std::string& path) { fs::create_symlink(path, path); },
         "Too many levels of symbolic links"},
        {"too large",
         [](const std::string& path) {
             std::ofstream{path};
             // Growing the file by one byte over the limit gives the smallest size refused,
             // without writing that much text.
             fs::resize_file(path, Storage::MAX_TEXT_BYTES + 1);
         },
         "more than 16777216"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string path = At("case-" + std::to_string(n++));
        c.Make(path);
        const std::string message = ThrownMessage<std::runtime_error>([&] { Storage::ReadAllText(path); });
        // Searching backwards from position 0 can match only at the start, so this tests the
        // prefix.
        EXPECT_EQ(message.rfind("Cannot read " + path + ": ", 0), 0u) << message;
        EXPECT_NE(message.find(c.Problem), std::string::npos) << message;
    }
}

TEST_F(StorageTest, WritesThroughAFreshTemporaryFileAndNeverThroughALinkLeftAtItsName) {
    Put("victim", "precious");
    Put("PlayerData", "old");
    // Writing through this link would overwrite the victim.
    fs::create_symlink(At("victim"), At("PlayerData.tmp"));
    Storage::WriteAllText(At("PlayerData"), "new");
    EXPECT_EQ(Get("PlayerData"), "new");
    EXPECT_EQ(Get("victim"), "precious");
    // symlink_status looks at the link itself; a plain exists would follow it to the victim.
    EXPECT_FALSE(fs::exists(fs::symlink_status(At("PlayerData.tmp"))));

    Put("PlayerData.tmp", "left by a crash");
    Storage::WriteAllText(At("PlayerData"), "newer");
    EXPECT_EQ(Get("PlayerData"), "newer");
    EXPECT_FALSE(fs::exists(At("PlayerData.tmp")));
}

TEST_F(StorageTest, AFailedWriteNamesWhatFailedAndLeavesTheOldFile) {
    Put("PlayerData", "old");
    // A folder at the temporary name blocks the write before the old file is touched.
    fs::create_directory(At("PlayerData.tmp"));
    EXPECT_EQ(ThrownMessage<std::runtime_error>([&] { Storage::WriteAllText(At("PlayerData"), "new"); }),
              "Cannot create " + At("PlayerData.tmp") + ": Is a directory");
    EXPECT_EQ(Get("PlayerData"), "old");

    // A regular file stands where a folder would be needed, so creating the parent folder fails
    // first.
    Put("file", "");
    EXPECT_EQ(ThrownMessage<std::runtime_error>([&] { Storage::WriteAllText(At("file/sub/PlayerData"), "new"); }),
              "Cannot create the folder " + At("file/sub") + ": Not a directory");
    const std::string tooLong = At(std::string(300, 'x'));
    EXPECT_EQ(ThrownMessage<std::runtime_error>([&] { Storage::WriteAllText(tooLong + "/PlayerData", "new"); }),
              "Cannot create the folder " + tooLong + ": File name too long");
}

TEST_F(StorageTest, DeletesAFolderOfItsOwnFilesOnly) {
    // Judges the bare name of an entry; a full path would not start with this prefix.
    const auto own = [](const std::string& name) { return name.starts_with("PlayerData"); };
    const std::string data = At("data");
    fs::create_directory(data);
    Put("data/PlayerData", "{}");
    Put("data/PlayerData.tmp", "");
    // The name passes the filter, so it is the entry's kind that gets it refused.
    fs::create_directory(At("data/PlayerData.damaged-1"));
    EXPECT_EQ(ThrownMessage<std::runtime_error>([&] { Storage::DeleteOwnFolder(data, own); }),
              data + " holds " + At("data/PlayerData.damaged-1") +
                  ", a folder, which is not the game's; nothing was deleted");
    // This file was free to go, yet it is still there: one foreign entry stops the whole deletion.
    EXPECT_TRUE(fs::exists(At("data/PlayerData")));

    fs::remove(At("data/PlayerData.damaged-1"));
    Put("data/letter.txt", "dear");
    EXPECT_EQ(ThrownMessage<std::runtime_error>([&] { Storage::DeleteOwnFolder(data, own); }),
              data + " holds " + At("data/letter.txt") + ", which is not the game's; nothing was deleted");
    EXPECT_EQ(Get("data/letter.txt"), "dear");

    fs::remove(At("data/letter.txt"));
    fs::create_symlink(At("outside"), At("data/PlayerData.damaged-2"));  // a link goes, not what it points to
    Put("outside", "kept");
    // The trailing dot matters because the system refuses to remove a folder by a path that ends
    // in one.
    Storage::DeleteOwnFolder(data + "/.", own);
    EXPECT_FALSE(fs::exists(data));
    EXPECT_EQ(Get("outside"), "kept");
}

}  // namespace
