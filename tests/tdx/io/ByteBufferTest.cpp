#include "tdx/io/ByteBuffer.h"

#include "runtime/ScriptError.h"
#include "support/ScratchFolder.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace byte_buffer_test {

namespace {

// A data file replaced by a folder names the file and the reason.
TEST(ByteBufferTest, AFolderInPlaceOfADataFileSaysWhy) {
    testsupport::ScratchFolder dir;
    std::filesystem::create_directories(dir.file("folder.tdx"));
    try {
        tdx::io::ByteBuffer::fromFile(dir.file("folder.tdx"));
        ADD_FAILURE();
    } catch (const rt::ScriptError& e) {
        EXPECT_EQ(e.message(), "Cannot read " + dir.file("folder.tdx") + ": Is a directory");
    }
}

}  // namespace

}  // namespace byte_buffer_test
