/*
 * Checks that a folder lock admits one holder at a time and says why when it cannot be taken. The
 * tests compare the lock's state and reason with the text in the lock file, which names the
 * holder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/storage/FolderLock.h"
#include "support/TempFolder.h"
#include "support/TextFile.h"

namespace {

namespace fs = std::filesystem;
using engine::FolderLock;

// A lock taken twice in one process stands for two games: each open of the lock file holds or
// is refused on its own.
TEST(FolderLock, OneHolderAtATimeAndTheNextOnceItHasGone) {
    TempFolder folder{"arena-lock"};
    // Held by pointer so that the test can release it midway.
    auto first = std::make_unique<FolderLock>(folder.Path(), "process 1: the first game");
    ASSERT_EQ(first->GetState(), FolderLock::State::Held) << first->Reason();
    EXPECT_EQ(ReadText(fs::path{folder.Path()} / FolderLock::FILE_NAME), "process 1: the first game\n");

    const FolderLock second{folder.Path(), "process 2: the second game"};
    EXPECT_EQ(second.GetState(), FolderLock::State::HeldByAnother);
    // The file's text ends in a newline, which Holder leaves out.
    EXPECT_EQ(second.Holder(), "process 1: the first game");
    EXPECT_EQ(ReadText(fs::path{folder.Path()} / FolderLock::FILE_NAME), "process 1: the first game\n")
        << "the refused one wrote";

    // The refused second lock is still alive here, so the third also shows that a refusal holds
    // nothing.
    first.reset();
    const FolderLock third{folder.Path(), "process 3: the third game"};
    EXPECT_EQ(third.GetState(), FolderLock::State::Held);
    EXPECT_EQ(ReadText(fs::path{folder.Path()} / FolderLock::FILE_NAME), "process 3: the third game\n");
}

TEST(FolderLock, AFolderThatCannotBeLockedSaysWhy) {
    TempFolder folder{"arena-lock"};
    struct Case {
        const char* Name;
        std::string Folder;
        std::string Reason;
    };
    // The link's target does not exist, so the expected error about links shows that the lock file
    // is opened without following it.
    fs::create_symlink("/nonexistent", fs::path{folder.Path()} / FolderLock::FILE_NAME);
    const fs::path missing = fs::path{folder.Path()} / "missing";
    for (const Case& c :
         {Case{"missing folder", missing.string(),
               "cannot open " + (missing / FolderLock::FILE_NAME).string() + ": No such file or directory"},
          Case{"lock file is a link", folder.Path(),
               "cannot open " + folder.Path() + "/arena.lock: Too many levels of symbolic links"}}) {
        SCOPED_TRACE(c.Name);
        const FolderLock lock{c.Folder, "process 1"};
        // Unlockable is distinct from HeldByAnother: here no other holder is to blame.
        EXPECT_EQ(lock.GetState(), FolderLock::State::Unlockable);
        EXPECT_EQ(lock.Reason(), c.Reason);
    }
}

}  // namespace
