#include "framework/system/FileInput.h"
#include "framework/system/FileSystem.h"

#include "runtime/ScriptError.h"
#include "support/ScratchFolder.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

TEST(FileSystemTest, MissingAndEmptyFilesReadAsEmptyNotNull) {
    testsupport::ScratchFolder dir;
    dir.write("empty.txt", "");
    for (const char* name : {"missing.txt", "empty.txt"}) {
        auto b = fw::FileSystem::readFile(dir.file(name));
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->length(), 0);
        EXPECT_EQ(fw::FileSystem::readText(dir.file(name)), "");
    }
}

TEST(FileSystemTest, WriteCreatesAndReplacesAndReadsBackBytes) {
    testsupport::ScratchFolder dir;
    std::string path = dir.file("out.bin");
    fw::FileSystem::writeFile(path, fw::ByteArray(std::vector<std::uint8_t>{0, 1, 2, 255}));
    fw::FileSystem::writeFile(path, fw::ByteArray(std::vector<std::uint8_t>{9, 0}));
    auto b = fw::FileSystem::readFile(path);
    EXPECT_EQ(b->bytes(), (std::vector<std::uint8_t>{9, 0}));
    EXPECT_EQ(b->source(), path);
    EXPECT_THROW(fw::FileSystem::writeFile(dir.file("no/such/folder/x"), fw::ByteArray()), rt::ScriptError);
}

TEST(FileSystemTest, AtomicWriteReplacesWholeAndLeavesNoTemporary) {
    testsupport::ScratchFolder dir;
    std::string path = dir.file("a.sol");
    fw::FileSystem::writeFileAtomic(path, "first");
    fw::FileSystem::writeFileAtomic(path, "second");
    EXPECT_EQ(fw::FileSystem::readText(path), "second");
    int files = 0;
    for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir.path())) ++files;
    EXPECT_EQ(files, 1);
}

TEST(FileInputTest, ReadsByteByByteThenRaisesEndOfFile) {
    testsupport::ScratchFolder dir;
    dir.write("short.tdx", std::string("\x01\x02", 2));
    fw::FileInput in(dir.file("short.tdx"));
    EXPECT_EQ(in.readByte(), 1);
    EXPECT_EQ(in.readByte(), 2);
    try {
        in.readByte();
        FAIL();
    } catch (const rt::ScriptError& e) {
        EXPECT_EQ(e.message(), "End of file reading " + dir.file("short.tdx"));
    }
    EXPECT_THROW(fw::FileInput(dir.file("absent.tdx")), rt::ScriptError);
}

}  // namespace
