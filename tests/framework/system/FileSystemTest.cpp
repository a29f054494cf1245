/*
 * Checks reading and writing on real files in a scratch folder, from raw bytes up to the asset
 * library and the byte-wise FileInput. The readers report trouble differently: readBytes gives an
 * empty result for a missing file and throws for one it cannot read, readFile and readText turn a
 * missing file into empty content, and FileInput throws when the file is absent.
 */
#include "framework/system/FileInput.h"
#include "framework/system/FileSystem.h"

#include "runtime/ScriptError.h"

#include <fstream>
#include "support/ScratchFolder.h"

#include "framework/assets/AssetLibrary.h"
#include "framework/assets/AssetManifest.h"
#include "runtime/Trace.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace file_system_test {

namespace {

// Folds the outcomes of readBytes into one string, so a single comparison covers them: "read",
// "missing" for an empty result, or the message of the ScriptError. Any other exception passes
// through and fails the test.
std::string readError(const std::string& path) {
    try {
        auto bytes = fw::FileSystem::readBytes(path);
        return bytes ? "read" : "missing";
    } catch (const rt::ScriptError& e) {
        return e.message();
    }
}

// A file that is there but cannot be read says why, naming it; only a
// missing one reads as missing.
TEST(FileSystemTest, UnreadableFilesSayWhyAndOnlyMissingOnesAreMissing) {
    testsupport::ScratchFolder dir;
    dir.write("ok.bin", "abc");
    std::filesystem::create_directories(dir.file("folder.tdx"));
    {
        // Sparse: past the limit without writing 256 MB.
        std::ofstream(dir.file("huge.tdx")).close();
        // The limit is 256 * 1024 * 1024 = 268435456 bytes; one more gives the 268435457 expected
        // in the message.
        std::filesystem::resize_file(dir.file("huge.tdx"), fw::FileSystem::MAX_READ_BYTES + 1);
    }
    EXPECT_EQ(readError(dir.file("ok.bin")), "read");
    EXPECT_EQ(readError(dir.file("missing.tdx")), "missing");
    // A path that goes through a plain file fails with "not a directory" rather than "no such
    // file", yet still has to count as missing.
    EXPECT_EQ(readError(dir.file("ok.bin/below")), "missing");
    EXPECT_EQ(readError(dir.file("folder.tdx")), "Cannot read " + dir.file("folder.tdx") + ": Is a directory");
    EXPECT_EQ(readError(dir.file("huge.tdx")),
              "Cannot read " + dir.file("huge.tdx") + ": 268435457 bytes, more than the limit of 256 MB");
    // A blocking open of a FIFO for reading waits for a writer, and there is none, so a reader
    // that opened it that way would hang here instead of failing.
    ASSERT_EQ(::mkfifo(dir.file("pipe").c_str(), 0644), 0);
    EXPECT_EQ(readError(dir.file("pipe")), "Cannot read " + dir.file("pipe") + ": not a plain file");
    // Root ignores permission bits and would read the file despite mode 0.
    if (::geteuid() != 0) {
        dir.write("locked.tdx", "x");
        ::chmod(dir.file("locked.tdx").c_str(), 0);
        EXPECT_EQ(readError(dir.file("locked.tdx")), "Cannot read " + dir.file("locked.tdx") + ": Permission denied");
    }
    EXPECT_THROW(fw::FileSystem::readText(dir.file("folder.tdx")), rt::ScriptError);

    // Through the asset library: the reason is traced, not "Asset not found".
    fw::AssetManifest m;
    m.name = "default";
    for (const char* id : {"folder.tdx", "huge.tdx", "missing.tdx"}) m.assets.push_back({id, id, fw::AssetType::BINARY, 0, false});
    fw::AssetLibrary library(m, dir.path() + "/");
    rt::TraceCapture traces;
    // No exception leaves getBytes: each failure becomes null plus one trace line, in the order
    // asked, which the indexes below rely on.
    for (const char* id : {"folder.tdx", "huge.tdx", "missing.tdx"}) EXPECT_EQ(library.getBytes(id), nullptr) << id;
    ASSERT_EQ(traces.texts().size(), 3u);
    EXPECT_EQ(traces.texts()[0], "Cannot read asset folder.tdx: Cannot read " + dir.file("folder.tdx") + ": Is a directory");
    EXPECT_NE(traces.texts()[1].find("more than the limit of 256 MB"), std::string::npos) << traces.texts()[1];
    EXPECT_EQ(traces.texts()[2], "Asset not found: missing.tdx");
}

TEST(FileSystemTest, MissingAndEmptyFilesReadAsEmptyNotNull) {
    testsupport::ScratchFolder dir;
    dir.write("empty.txt", "");
    for (const char* name : {"missing.txt", "empty.txt"}) {
        auto b = fw::FileSystem::readFile(dir.file(name));
        // A missing file and an empty one look the same here: a real object of length 0. Code that
        // must tell them apart needs readBytes.
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->length(), 0);
        EXPECT_EQ(fw::FileSystem::readText(dir.file(name)), "");
    }
}

TEST(FileSystemTest, WriteCreatesAndReplacesAndReadsBackBytes) {
    testsupport::ScratchFolder dir;
    std::string path = dir.file("out.bin");
    fw::FileSystem::writeFile(path, fw::ByteArray(std::vector<std::uint8_t>{0, 1, 2, 255}));
    // Shorter than the first write on purpose: without truncation the old tail would survive and
    // read back as 9, 0, 2, 255.
    fw::FileSystem::writeFile(path, fw::ByteArray(std::vector<std::uint8_t>{9, 0}));
    auto b = fw::FileSystem::readFile(path);
    EXPECT_EQ(b->bytes(), (std::vector<std::uint8_t>{9, 0}));
    EXPECT_EQ(b->source(), path);
    // Parent folders are not created on the way; the write throws.
    EXPECT_THROW(fw::FileSystem::writeFile(dir.file("no/such/folder/x"), fw::ByteArray()), rt::ScriptError);
}

TEST(FileSystemTest, AtomicWriteReplacesWholeAndLeavesNoTemporary) {
    testsupport::ScratchFolder dir;
    std::string path = dir.file("a.sol");
    fw::FileSystem::writeFileAtomic(path, "first");
    fw::FileSystem::writeFileAtomic(path, "second");
    EXPECT_EQ(fw::FileSystem::readText(path), "second");
    int files = 0;
    // Counts every entry in the folder, so a temporary left beside the target would make it 2.
    for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir.path())) ++files;
    EXPECT_EQ(files, 1);
}

TEST(FileInputTest, ReadsByteByByteThenRaisesEndOfFile) {
    testsupport::ScratchFolder dir;
    dir.write("short.tdx", std::string("\x01\x02", 2));
    fw::FileInput in(dir.file("short.tdx"));
    EXPECT_EQ(in.readByte(), 1);
    EXPECT_EQ(in.readByte(), 2);
    // The file holds two bytes, so the third read must throw. The try block lets the message be
    // compared, and FAIL covers a read that returns.
    try {
        in.readByte();
        FAIL();
    } catch (const rt::ScriptError& e) {
        EXPECT_EQ(e.message(), "End of file reading " + dir.file("short.tdx"));
    }
    EXPECT_THROW(fw::FileInput(dir.file("absent.tdx")), rt::ScriptError);
}

}  // namespace

}  // namespace file_system_test
